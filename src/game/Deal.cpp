// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/Random.h"
#include "game/MainForm.h"

namespace vuklan {

void MainForm::DealPiece() {
    random_.rtcRandomize();
    // Draw until a dealable kind comes. PieceKind takes every draw; nothing runs in between, so
    // no one sees a rejected kind.
    do {
        state.PieceKind = PieceKindValue(random_.rtcRandomNext() * kPieceKinds);
    } while (!pieceInfo(state.PieceKind).dealt);
}

void MainForm::Tecdet() {
    for (int cell = 0; cell < kPreviewCells; ++cell)
        state.setBackColor(Control::Label2, cell, colors::White);
    for (int cell : pieceInfo(state.PieceKind).preview())
        state.setBackColor(Control::Label2, cell, colors::Blue);
}

} // namespace vuklan
