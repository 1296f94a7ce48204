// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/MainForm.h"
#include "runtime/Conversions.h"

#include <array>

namespace vuklan {

void MainForm::Label1_MouseMove(std::int16_t index) {
    // The pass paints every square white and then the piece blue where it fits. Nothing can see
    // the field in between, so it first works out which squares end up blue and then paints the
    // field once: only squares whose colour really changes are touched, at every pointer move.
    const auto offsets = pieceInfo(state.PieceKind).fieldOffsets();
    std::array<int, 5> squares{};
    std::size_t marked = offsets.size();
    for (std::size_t n = 0; n < offsets.size(); ++n) {
        const int square = index + offsets[n];
        if (square < 0 || square >= kSquares) {
            marked = 0; // no such square: nothing is marked
            break;
        }
        squares[n] = square;
    }
    for (std::size_t n = 0; n < marked; ++n)
        if (!state.squareClosed(squares[n]))
            marked = 0;

    // A piece that runs over the right or left edge goes on in the next or previous row, and then
    // always marks the last square of a row together with the first of the next. Clear it.
    for (std::size_t n = 0; n < marked; ++n) {
        if (squares[n] % 10 != 9 || squares[n] == 99)
            continue;
        for (std::size_t m = 0; m < marked; ++m)
            if (squares[m] == squares[n] + 1)
                marked = 0;
    }

    state.markSquares({squares.data(), marked});
}

void MainForm::Label1_MouseDown(std::int16_t button) {
    if (button == mouse_button::Right) {
        state.PieceKind = turnedKind(state.PieceKind);
    } else if (button == mouse_button::Left) {
        bool placed = false;
        for (int square = 0; square < kSquares; ++square) {
            if (state.squareColor(square) == colors::Blue) {
                state.openSquare(square);
                placed = true;
            }
        }
        if (placed) {
            setLabel7Caption(numberToText(CountClosed()));
            DealPiece();
        }
    }
    Tecdet();
}

int MainForm::CountClosed() const {
    int count = 0;
    for (int square = 0; square < kSquares; ++square)
        if (state.squareClosed(square))
            ++count;
    return count;
}

} // namespace vuklan
