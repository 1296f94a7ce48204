// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/Random.h"
#include "game/Game.h"

namespace vuklan {

void Game::dealPiece() {
    random_.reseed();
    // Draw until a dealable kind comes. PieceKind takes every draw; nothing runs in between, so
    // no one sees a rejected kind.
    do {
        state.pieceKind = PieceKindValue(random_.next() * kPieceKinds);
    } while (!pieceInfo(state.pieceKind).dealt);
}

void Game::showPreview() {
    for (int cell = 0; cell < kPreviewCells; ++cell)
        state.setBackColor(Control::PreviewCell, cell, colors::White);
    for (int cell : pieceInfo(state.pieceKind).preview())
        state.setBackColor(Control::PreviewCell, cell, colors::Blue);
}

} // namespace vuklan
