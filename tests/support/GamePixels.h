// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the real game's controls stand in its window, and what their pixels look like, for the
// tests that read screenshots (under X11 and under Wayland).

#include <QColor>
#include <QImage>
#include <QList>
#include <QPoint>

#include <cstdlib>
#include <functional>

namespace vuklan {

// The design's pixel places, from the client area's top-left corner.
inline QPoint squareCentre(int square) {
    return {14 + 21 * (square % 10) + 11, 14 + 21 * (square / 10) + 11};
}
inline const QPoint kGiveUp(161 + 32, 238 + 11);
inline const QPoint kMargin(5, 5);
inline const QPoint kRecordsOk(91 + 60, 224 + 14);

// The plain picture the tests put in the game folder as its background.
inline const QColor kPictureColour(40, 140, 60);

inline bool isBlue(QColor c) {
    return c.blue() > 200 && c.red() < 60 && c.green() < 60;
}
inline bool isWhite(QColor c) {
    return c.red() > 235 && c.green() > 235 && c.blue() > 235;
}
inline bool isPicture(QColor c) {
    return std::abs(c.red() - kPictureColour.red()) < 25 &&
           std::abs(c.green() - kPictureColour.green()) < 25 &&
           std::abs(c.blue() - kPictureColour.blue()) < 25;
}

// The cells of the field (or of the preview) that show blue in a screenshot, as (column, row);
// place gives where a cell's pixel is read, from the client area's top-left corner.
inline QList<QPoint> blueCellsIn(const QImage& image, QPoint client, bool preview,
                                 const std::function<QPoint(int)>& place) {
    QList<QPoint> cells;
    const int count = preview ? 16 : 100;
    const int columns = preview ? 4 : 10;
    for (int i = 0; i < count; ++i)
        if (isBlue(image.pixelColor(client + place(i))))
            cells << QPoint(i % columns, i / columns);
    return cells;
}

} // namespace vuklan
