// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/Game.h"
#include "texts/Texts.h"

namespace vuklan {

// The marks are the only input of a placement. The pointer can press only where it has just
// marked (reaching a closed square runs a pass), and after its own turn the old marks stay, as
// the field's rules have it. The keys and the commands change the field and the piece without a
// pass of the pointer, so a press that follows one of them marks first.

void Game::pointerMove(std::int16_t square) {
    markAt(square);
    state.setFocusMark(square);
    pointerMarks_ = true;
}

void Game::pointerDown(std::int16_t square, std::int16_t button) {
    if (!pointerMarks_)
        pointerMove(square);
    press(button);
}

void Game::markMove(int square) {
    state.setFocusMark(square);
    // Over an open square the pointer reaches the window, and so does the mark.
    if (state.squareClosed(square))
        markAt(std::int16_t(square));
    else
        hoverBackground();
    pointerMarks_ = false;
}

void Game::keyDown(std::int16_t button) {
    const auto square = std::int16_t(state.focusMark());
    pointerMarks_ = false;
    if (!state.squareClosed(square)) {
        hoverBackground(); // a press there reaches the window, which does nothing with it
        if (announcing())
            announce(texts::SquareAlreadyOpen);
        return;
    }
    markAt(square);
    if (button != mouse_button::Right) {
        press(button);
        return;
    }
    pressOnField(button);
    markAt(square);
    if (announcing())
        announce(
            texts::PieceTurned.arg(pieceWords()) + u' ' +
            (state.squareColor(square) == colors::Blue ? texts::FitsHere : texts::DoesNotFitHere));
}

int Game::nextPlace(PieceKindValue kind, bool backwards) const {
    const int step = backwards ? kSquares - 1 : 1;
    for (int n = 1; n <= kSquares; ++n) {
        const int square = (state.focusMark() + n * step) % kSquares;
        if (fitsAt(kind, square))
            return square;
    }
    return -1;
}

void Game::nextPlaceKey(bool backwards) {
    const PieceKindValue kind = state.pieceKind;
    if (const int square = nextPlace(kind, backwards); square >= 0) {
        markMove(square);
        if (announcing())
            announce(
                texts::NextPlace.arg(square / 10 + 1).arg(square % 10 + 1).arg(placesFor(kind)));
        return;
    }
    // None in this turn: the mark goes where the nearest turn that has a place fits, so that the
    // turns show the piece there (a turn over an open square would do nothing).
    int elsewhere = 0;
    for (PieceKindValue turned = turnedKind(kind); turned != kind; turned = turnedKind(turned)) {
        if (const int square = nextPlace(turned, backwards); elsewhere == 0 && square >= 0)
            markMove(square);
        elsewhere += placesFor(turned);
    }
    if (announcing())
        announce(elsewhere > 0 ? texts::NoPlaceThisTurn.arg(elsewhere) : texts::FitsNowhere);
}

void Game::fieldFocused() {
    if (!keysTold_)
        keysKey();
}

void Game::keysKey() {
    if (!announcing())
        return;
    keysTold_ = true;
    announce(texts::KeysSentence);
}

void Game::press(std::int16_t button) {
    const bool heard = announcing();
    const int closedBefore = heard ? countClosed() : 0;
    pressOnField(button);
    if (!heard)
        return;
    if (button == mouse_button::Left)
        announcePlacement(closedBefore - countClosed());
    else if (button == mouse_button::Right)
        announce(texts::PieceTurned.arg(pieceWords()));
}

} // namespace vuklan
