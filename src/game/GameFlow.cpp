// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/Conversions.h"
#include "forms/Dialogs.h"
#include "forms/Random.h"
#include "game/Game.h"
#include "texts/Texts.h"

namespace vuklan {

// Starts new games and spends skips on the shared GameState, whose counters are kept as caption
// text and read back as numbers. Each action changes the field or counters first, then deals, then
// repaints the preview, and speaks last, so the announcement describes the finished state.
Game::Game(RandomSource& random, Dialogs& dialogs, GameWindows* windows)
    : random_(random), dialogs_(dialogs), windows_(windows) {}

double Game::captionNumber(Control counter) const {
    return textToNumber(state.label(counter).caption);
}

void Game::setRemainingCaption(const QString& caption) {
    if (state.setCaption(Control::Remaining, 0, caption))
        remainingChanged();
}

// A draw of 0.345 opens square 34. Draws can repeat and opening an open square changes nothing, so
// 21 draws leave at least 79 squares closed.
void Game::openRandomSquares(int draws) {
    for (int n = 0; n < draws; ++n)
        state.openSquare(int(random_.next() * kSquares));
}

void Game::newGame() {
    for (int square = 0; square < kSquares; ++square)
        state.closeSquare(square);
    // Exact comparisons: any other text, however close, opens nothing.
    if (state.levelText == texts::LevelEasy)
        openRandomSquares(21);
    if (state.levelText == texts::LevelHard)
        openRandomSquares(41);
    if (state.levelText == texts::LevelVeryHard)
        openRandomSquares(61);
    // Counted from the field because repeated draws open fewer squares than were drawn.
    setRemainingCaption(numberToText(countClosed()));
    dealPiece();
    showPreview();
    state.setCaption(Control::SkipsLeft, 0, kSkipsPerGame);
    pointerMarks_ = false;
    keysTold_ = false;
    if (announcing())
        announce(texts::NewGameStarted.arg(state.levelText, state.label(Control::Remaining).caption,
                                           dealtPieceWords()));
}

void Game::skipPiece() {
    // Returns before anything changes, so the piece and its preview stay as they were.
    if (!(captionNumber(Control::SkipsLeft) > 0)) {
        if (announcing())
            announce(texts::NoSkipsLeft);
        return;
    }
    state.setCaption(Control::SkipsLeft, 0, numberToText(captionNumber(Control::SkipsLeft) - 1));
    dealPiece();
    showPreview();
    // The piece has changed, so the marks on the field no longer count as the pointer's own.
    pointerMarks_ = false;
    if (announcing())
        announce(
            texts::PieceSkipped.arg(state.label(Control::SkipsLeft).caption, dealtPieceWords()));
}

void Game::remainingChanged() {
    if (captionNumber(Control::Remaining) == 0)
        dialogs_.message(texts::AllOpenMessage);
}

void Game::levelPicked() {
    dialogs_.message(texts::LevelMessage);
}

} // namespace vuklan
