// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rules of one game as the tests drive them: scripted deals and boxes, optionally the windows
// the commands reach, and the field read back square by square.

#include "game/Game.h"
#include "ScriptedDialogs.h"
#include "ScriptedRandom.h"

#include <QList>
#include <QString>

#include <deque>
#include <initializer_list>
#include <utility>

namespace vuklan {

// The squares shown in blue: where the piece would go.
inline QList<int> blueSquares(const GameState& state) {
    QList<int> blue;
    for (int square = 0; square < kSquares; ++square)
        if (state.squareColor(square) == colors::Blue)
            blue << square;
    return blue;
}

struct GameFixture {
    ScriptedRandom random;
    ScriptedDialogs dialogs;
    Game form;

    // The windows are only kept, never called, while the game is made.
    explicit GameFixture(GameWindows* windows = nullptr, std::deque<double> draws = {})
        : random(std::move(draws)), form(random, dialogs, windows) {}

    // The next deal gives this kind.
    void deals(int kind) { random.push((kind + 0.5) / kPieceKinds); }

    void open(std::initializer_list<int> squares) {
        for (int square : squares)
            form.state.openSquare(square);
    }
    // Only these squares stay closed.
    void closedOnly(const QList<int>& squares) {
        for (int square = 0; square < kSquares; ++square)
            form.state.openSquare(square);
        for (int square : squares)
            form.state.closeSquare(square);
    }

    QString caption(Control control) const { return form.state.label(control).caption; }
    QList<int> openSquares() const {
        QList<int> open;
        for (int square = 0; square < kSquares; ++square)
            if (!form.state.squareClosed(square))
                open << square;
        return open;
    }
    QList<int> marked() const { return blueSquares(form.state); }
};

} // namespace vuklan
