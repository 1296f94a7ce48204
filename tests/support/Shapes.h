// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The piece shapes as drawn in the game's design, rows from top to bottom separated by "/": O is
// the pointed square, X a further square, a dot an empty place. Tests check the catalogue and the
// field against these pictures rather than against the catalogue's own numbers.

#include <QList>
#include <QPoint>
#include <QString>

#include <algorithm>
#include <array>
#include <set>
#include <utility>

namespace vuklan {

inline const std::array<const char*, 21> kShapePictures = {
    "OXXX",
    "X.. / OXX",
    "OX / XX",
    ".XX / OX.",
    "O",
    "..X / OXX",
    "OXX / ..X",
    "OXX / X..",
    "O. / XX / .X",
    "O / X / X / X",
    "OX",
    "O / X",
    ".X / .X / OX",
    "OX / X. / X.",
    "O. / X. / XX",
    "OX / .X / .X",
    "O. / XX / X.",
    "OXX / .X.",
    ".O / XX / .X",
    ".X. / OXX",
    ".X. / OXX / .X.",
};

// The squares of a shape as (column, row) steps from the pointed square.
inline QList<QPoint> shapeSteps(int kind) {
    const QStringList rows =
        QString::fromLatin1(kShapePictures[std::size_t(kind)]).split(QStringLiteral(" / "));
    QPoint origin;
    QList<QPoint> cells;
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c) {
            if (rows[r][c] == u'O')
                origin = QPoint(c, r);
            if (rows[r][c] != u'.')
                cells << QPoint(c, r);
        }
    for (QPoint& cell : cells)
        cell -= origin;
    return cells;
}

// Cells in reading order: by rows, then by columns.
inline QList<QPoint> sorted(QList<QPoint> cells) {
    std::sort(cells.begin(), cells.end(),
              [](QPoint a, QPoint b) { return std::pair(a.y(), a.x()) < std::pair(b.y(), b.x()); });
    return cells;
}

// A shape moved so that its top-left corner is at 0, 0, in reading order: two drawings of one
// shape, wherever they stand, compare equal.
inline QList<QPoint> normalised(QList<QPoint> cells) {
    int left = 99, top = 99;
    for (QPoint p : cells) {
        left = std::min(left, p.x());
        top = std::min(top, p.y());
    }
    for (QPoint& p : cells)
        p -= QPoint(left, top);
    return sorted(cells);
}

// The kinds the deal gives, as the design lists them.
inline const std::set<int> kDealableKinds = {0, 1, 2, 3, 4, 5, 11, 19, 20};

// Where a piece of this kind pointed at this square would lie, by rows and columns, sorted;
// empty when any of its squares is off the field or not closed.
template <typename Closed> QList<int> fittingSquares(int kind, int pointed, Closed closed) {
    QList<int> squares;
    for (QPoint step : shapeSteps(kind)) {
        const int column = pointed % 10 + step.x();
        const int row = pointed / 10 + step.y();
        if (column < 0 || column > 9 || row < 0 || row > 9 || !closed(row * 10 + column))
            return {};
        squares << row * 10 + column;
    }
    std::sort(squares.begin(), squares.end());
    return squares;
}

} // namespace vuklan
