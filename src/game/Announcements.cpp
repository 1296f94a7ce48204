// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/Announcer.h"
#include "game/Game.h"
#include "texts/Texts.h"

#include <QStringList>

#include <algorithm>

namespace vuklan {

// A screen reader hears after each action what the window shows of it: the squares opened, the
// counters, the next piece in words, and when that piece has no place left. The window shows
// nothing new.

bool Game::announcing() const {
    return announcer_ && announcer_->listening();
}

void Game::announce(const QString& text) {
    announcer_->announce(text);
}

QString Game::pieceWords() const {
    // Its size, then its rows as the preview shows them, each by the preview's cells it covers.
    const auto cells = pieceInfo(state.pieceKind).preview();
    QStringList rows;
    for (int row = 0; row < 4; ++row) {
        QStringList columns;
        for (int column = 0; column < 4; ++column)
            if (std::find(cells.begin(), cells.end(), row * 4 + column) != cells.end())
                columns << QString::number(column + 1);
        if (!columns.isEmpty())
            rows << (columns.size() == 1 ? texts::PieceRowOne : texts::PieceRowMany)
                        .arg(row + 1)
                        .arg(columns.join(QStringLiteral(", ")));
    }
    const int anchor = anchorCell(pieceInfo(state.pieceKind));
    rows << texts::PieceOnMark.arg(anchor / 4 + 1).arg(anchor % 4 + 1);
    return texts::PieceSizes[cells.size() - 1] + QStringLiteral("; ") +
           rows.join(QStringLiteral("; "));
}

QString Game::dealtPieceWords() const {
    QString words = pieceWords() + u'.';
    if (countClosed() > 0 && !fitsSomewhere(state.pieceKind))
        words += u' ' + texts::FitsNowhere;
    return words;
}

void Game::announcePlacement(int opened) {
    if (opened <= 0) {
        announce(texts::NothingPlaced);
        return;
    }
    announce(texts::PiecePlaced.arg(opened).arg(state.label(Control::Remaining).caption,
                                                dealtPieceWords()));
}

} // namespace vuklan
