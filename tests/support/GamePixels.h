// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the real game's controls stand in its window, and what their pixels look like, for the
// tests that read screenshots (under X11 and under Wayland).

#include <QColor>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <cstdlib>
#include <functional>

namespace vuklan {

// The design's pixel places, from the client area's top-left corner, written out here as the
// design gives them (and not taken from the game's own table, which they check).
inline const QSize kClientSize(338, 315);
inline const QSize kRecordsClientSize(287, 262);

inline QPoint squareCentre(int square) {
    return {14 + 21 * (square % 10) + 11, 14 + 21 * (square / 10) + 11};
}
inline QPoint previewCentre(int cell) {
    return {238 + 21 * (cell % 4) + 11, 42 + 21 * (cell / 4) + 11};
}
// The menu labels, 0 to 3: "Новая игра", "Пропуск", "Рекорды", "Выход".
inline QPoint menuCentre(int k) {
    return {238 + 42, 175 + 21 * k + 11};
}
inline const QPoint kSkip(238 + 32, 126 + 14);
inline const QRect kSkipsCounter(302, 127, 20, 27);
inline const QPoint kLevelBox(238 + 30, 154 + 10);
inline const QPoint kGiveUp(161 + 32, 238 + 11);
inline const QRect kCredits(15, 267, 307, 45);

// Pixels of the frame as it starts: the picture in the margins, the field's border lines at its
// top-left and bottom-right corners and the credits box's at its bottom-right one, white behind
// "Осталось открыть", light grey behind the preview's caption and inside the credits box (low
// in it, and above where its focus ring runs).
inline const QPoint kMargin(5, 5);
inline const QPoint kMarginBesideField(230, 100);
inline const QPoint kFieldTopLeftLine(14, 14);
inline const QPoint kFieldBottomRightLine(224, 224);
inline const QPoint kCreditsBottomRightLine(322, 312);
inline const QPoint kBehindRemainingCaption(16, 257);
inline const QPoint kBehindPreviewCaption(240, 16);
inline const QPoint kCreditsLowInside(20, 310);
inline const QPoint kCreditsInsideFocusRing(20, 300);

// The records window: its OK button, and its first row (name and score cells).
inline const QRect kRecordsOkButton(91, 224, 120, 29);
inline const QPoint kRecordsOk(91 + 60, 224 + 14);
inline const QRect kRecordsFirstRow(7, 7, 197, 22);
inline const QPoint kRecordsCell(100, 60);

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
