// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/MainForm.h"
#include "runtime/Texts.h"

namespace vuklan {

// The marks are the only input of a placement. The pointer can press only where it has just
// marked (reaching a closed square runs a pass), and after its own turn the old marks stay, as
// the field's rules have it. The keys and the commands change the field and the piece without a
// pass of the pointer, so a press that follows one of them marks first.

void MainForm::pointerMove(std::int16_t square) {
    Label1_MouseMove(square);
    state.setFocusMark(square);
    pointerMarks_ = true;
}

void MainForm::pointerDown(std::int16_t square, std::int16_t button) {
    if (!pointerMarks_)
        pointerMove(square);
    press(button);
}

void MainForm::markMove(int square) {
    state.setFocusMark(square);
    // Over an open square the pointer reaches the window, and so does the mark.
    if (state.squareClosed(square))
        Label1_MouseMove(std::int16_t(square));
    else
        Form_MouseMove();
    pointerMarks_ = false;
}

void MainForm::keyDown(std::int16_t button) {
    const auto square = std::int16_t(state.focusMark());
    pointerMarks_ = false;
    if (!state.squareClosed(square)) {
        Form_MouseMove(); // a press there reaches the window, which does nothing with it
        if (announcing())
            announce(texts::SquareAlreadyOpen);
        return;
    }
    Label1_MouseMove(square);
    if (button != mouse_button::Right) {
        press(button);
        return;
    }
    Label1_MouseDown(button);
    Label1_MouseMove(square);
    if (announcing())
        announce(
            texts::PieceTurned.arg(pieceWords()) + u' ' +
            (state.squareColor(square) == colors::Blue ? texts::FitsHere : texts::DoesNotFitHere));
}

void MainForm::press(std::int16_t button) {
    const bool heard = announcing();
    const int closedBefore = heard ? CountClosed() : 0;
    Label1_MouseDown(button);
    if (!heard)
        return;
    if (button == mouse_button::Left)
        announcePlacement(closedBefore - CountClosed());
    else if (button == mouse_button::Right)
        announce(texts::PieceTurned.arg(pieceWords()));
}

} // namespace vuklan
