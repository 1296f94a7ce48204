// SPDX-License-Identifier: GPL-3.0-or-later
// One start to its first frame, then the process ends at once (no teardown), so that a count of
// its instructions (valgrind --tool=callgrind) covers the start alone. Built twice:
//   vuklan_first_frame_game    the game, started as main() starts it
//   vuklan_first_frame_floor   the floor: the same frame, the least program that draws it
// Run in a folder with fonvuk.jpg:  vuklan_first_frame_{game,floor} [START_NS]
// Prints the milliseconds since START_NS (the parent's steady clock) and the resident MiB.

#include "Measures.h"

#include <QApplication>
#include <QWindow>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#ifdef VUKLAN_FLOOR
#include "texts/Texts.h"

#include <QComboBox>
#include <QImageReader>
#include <QPainter>
#include <QTextEdit>
#else
#include "app/GameApplication.h"
#include "mainwindow/MainWindow.h"
#include "session/SingleCopy.h"
#endif

#ifdef VUKLAN_FLOOR
namespace {
namespace texts = vuklan::texts;

// The floor: the least program that draws the game's first frame with real boxes. One widget
// paints the picture, the 100 squares, the 16 preview cells and every caption in the game's fonts
// at the game's places; the difficulty box and the credits box are Qt's own editable combo box
// and text box. No game stands behind them.
class FloorWindow final : public QWidget {
public:
    FloorWindow() {
        resize(5070 / 15, 4725 / 15);
        QImageReader reader(QStringLiteral("fonvuk.jpg"), "jpg");
        reader.setAutoDetectImageFormat(false); // the JPEG plugin alone, as the game reads it
        picture_ = QPixmap::fromImage(reader.read());
        const QFont sans = font("Liberation Sans", 8.25, false);
        auto* level = new QComboBox(this);
        level->setEditable(true);
        level->setFont(sans);
        level->addItems(
            {texts::LevelVeryEasy, texts::LevelEasy, texts::LevelHard, texts::LevelVeryHard});
        level->setGeometry(twips(3570, 2310, 1275, 315));
        auto* credits = new QTextEdit(this);
        credits->setReadOnly(true);
        credits->setFont(sans);
        credits->setPlainText(texts::Credits);
        credits->setGeometry(twips(210, 3990, 4635, 705));
        credits->setFocus();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawPixmap(0, 0, picture_);
        painter.setPen(Qt::black);
        for (int i = 0; i < 100 + 16; ++i) {
            const QRect r = i < 100 ? square(i) : previewCell(i - 100);
            painter.fillRect(r, i == 100 || i == 100 + 1 ? Qt::blue : Qt::white);
            painter.drawRect(r.adjusted(0, 0, -1, -1));
        }
        struct Caption {
            const QString& text;
            QRect place;
            const char* family;
            double points;
            bool bold;
        };
        static const QString skipsLeft = QStringLiteral("3");
        static const QString remaining = QStringLiteral("100");
        const Caption captions[] = {
            {texts::PreviewCaption, twips(3570, 210, 1275, 435), "Liberation Sans", 8.25, true},
            {texts::Skip, twips(3570, 1890, 960, 435), "Liberation Sans", 8.25, false},
            {skipsLeft, twips(4515, 1890, 330, 435), "Liberation Serif", 15.75, true},
            {texts::MenuNewGame, twips(3570, 2625, 1275, 330), "Liberation Sans", 8.25, true},
            {texts::MenuHelp, twips(3570, 2940, 1275, 330), "Liberation Sans", 8.25, true},
            {texts::MenuRecords, twips(3570, 3255, 1275, 330), "Liberation Sans", 8.25, true},
            {texts::MenuExit, twips(3570, 3570, 1275, 330), "Liberation Sans", 8.25, true},
            {texts::Remaining, twips(210, 3570, 1590, 330), "Liberation Sans", 8.25, false},
            {remaining, twips(1785, 3570, 645, 330), "Liberation Serif", 12, true},
            {texts::GiveUp, twips(2415, 3570, 960, 330), "Liberation Serif", 12, true},
        };
        for (const Caption& c : captions) {
            painter.fillRect(c.place, Qt::lightGray);
            painter.drawRect(c.place.adjusted(0, 0, -1, -1));
            painter.setFont(font(c.family, c.points, c.bold));
            painter.drawText(c.place, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, c.text);
        }
    }

private:
    static QFont font(const char* family, double points, bool bold) {
        QFont f(QString::fromLatin1(family));
        f.setPointSizeF(points);
        f.setBold(bold);
        return f;
    }
    static QRect twips(int left, int top, int width, int height) {
        return {left / 15, top / 15, width / 15, height / 15};
    }
    static QRect square(int i) {
        return twips(210 + 315 * (i % 10), 210 + 315 * (i / 10), 330, 330);
    }
    static QRect previewCell(int j) {
        return twips(3570 + 315 * (j % 4), 630 + 315 * (j / 4), 330, 330);
    }

    QPixmap picture_;
};
} // namespace
#endif

using vuklan::nowNs;
using vuklan::residentMiB;

int main(int argc, char** argv) {
    const std::int64_t startNs = argc > 1 ? std::stoll(argv[1]) : nowNs();
#ifdef VUKLAN_FLOOR
    QApplication app(argc, argv);
    // The frame's own face for the whole program, as the game sets it: no other face is read.
    QFont face(QStringLiteral("Liberation Sans"));
    face.setPointSizeF(8.25);
    QApplication::setFont(face);
    FloorWindow window;
#else
    vuklan::SingleCopy copy(QStringLiteral("."));
    if (copy.outcome() != vuklan::SingleCopy::Outcome::Own)
        return 1;
    QApplication app(argc, argv);
    vuklan::GameApplication game;
    copy.startListening();
    vuklan::MainWindow window(game.random(), game.dialogs(), game.records());
    window.setAttribute(Qt::WA_DeleteOnClose, false);
#endif
    window.show();
    while (!window.windowHandle() || !window.windowHandle()->isExposed())
        QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    std::printf("%f %f\n", double(nowNs() - startNs) / 1e6, residentMiB());
    std::fflush(stdout);
    std::_Exit(0);
}
