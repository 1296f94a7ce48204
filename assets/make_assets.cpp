// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the game's background picture and its icon:
//   make_assets OUTDIR  ->  OUTDIR/fonvuk.jpg, OUTDIR/vuklan.png (32 x 32) and OUTDIR/icons/*.png
// The pictures are committed; run it again only to change them.

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <cstdio>

namespace {
// Dusk over still water: a soft sky, distant hills, a pale sun and its reflection.
QImage background(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient sky(0, 0, 0, height * 0.62);
    sky.setColorAt(0.0, QColor(0x9c, 0xb8, 0xd9));
    sky.setColorAt(0.6, QColor(0xd6, 0xc8, 0xe0));
    sky.setColorAt(1.0, QColor(0xf3, 0xd9, 0xc4));
    p.fillRect(QRectF(0, 0, width, height * 0.62), sky);

    QRadialGradient sun(QPointF(width * 0.78, height * 0.46), height * 0.16);
    sun.setColorAt(0.0, QColor(255, 246, 226, 235));
    sun.setColorAt(0.45, QColor(255, 236, 205, 150));
    sun.setColorAt(1.0, QColor(255, 230, 200, 0));
    p.fillRect(QRectF(0, 0, width, height * 0.62), sun);

    const double horizon = height * 0.62;
    auto hills = [&](double base, double amplitude, double phase, QColor color) {
        QPainterPath path(QPointF(0, horizon));
        for (int x = 0; x <= width; x += 4) {
            const double y = base - amplitude * (0.6 * std::sin(x * 0.013 + phase) +
                                                 0.4 * std::sin(x * 0.031 + phase * 2.1));
            path.lineTo(x, y);
        }
        path.lineTo(width, horizon);
        path.closeSubpath();
        p.fillPath(path, color);
    };
    hills(horizon - height * 0.07, height * 0.05, 0.8, QColor(0x9d, 0x9c, 0xc0));
    hills(horizon - height * 0.02, height * 0.035, 2.4, QColor(0x7f, 0x8c, 0xb0));

    QLinearGradient water(0, horizon, 0, height);
    water.setColorAt(0.0, QColor(0xc9, 0xc3, 0xd8));
    water.setColorAt(1.0, QColor(0x6f, 0x8f, 0xb4));
    p.fillRect(QRectF(0, horizon, width, height - horizon), water);

    // The sun's path on the water and a few long, quiet ripples.
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 14; ++i) {
        const double y = horizon + 4 + i * (height - horizon) / 15.0;
        const double half = width * (0.05 + 0.012 * i);
        p.setBrush(QColor(255, 240, 220, 90 - 5 * i));
        p.drawRoundedRect(QRectF(width * 0.78 - half, y, 2 * half, 2.2), 1, 1);
    }
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 9; ++i) {
        const double y = horizon + 10 + i * (height - horizon) / 9.5;
        p.setPen(QPen(QColor(255, 255, 255, 40), 1));
        const double x = std::fmod(i * 97.0, width * 0.6);
        p.drawLine(QPointF(x, y), QPointF(x + width * 0.35, y));
    }
    return image;
}

// A small field with a blue tee piece on it, as the preview shows pieces.
QImage icon(int size) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, size > 32);
    const double cell = size / 4.0;
    const double border = std::max(1.0, size / 32.0);
    const bool blue[4][4] = {{false, false, false, false},
                             {false, true, false, false},
                             {true, true, true, false},
                             {false, false, false, false}};
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            const QRectF r(col * cell, row * cell, cell, cell);
            p.fillRect(r, QColor(0, 0, 0));
            const QRectF inner = r.adjusted(border, border, -border, -border);
            p.fillRect(inner, blue[row][col] ? QColor(0, 0, 255) : QColor(255, 255, 255));
        }
    return image;
}
} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_assets OUTDIR\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    out.mkpath(QStringLiteral("icons"));
    // The main window's client area; the records window is smaller.
    bool ok = background(338, 315).save(out.filePath(QStringLiteral("fonvuk.jpg")), "JPG", 90);
    ok = icon(32).save(out.filePath(QStringLiteral("vuklan.png"))) && ok;
    for (int size : {16, 48, 64, 128, 256})
        ok = icon(size).save(out.filePath(QStringLiteral("icons/vuklan-%1.png").arg(size))) && ok;
    return ok ? 0 : 1;
}
