// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/Conversions.h"
#include "game/Game.h"

#include <array>

namespace vuklan {

std::size_t Game::placeAt(PieceKindValue kind, int index, std::array<int, 5>& squares) const {
    const auto offsets = pieceInfo(kind).fieldOffsets();
    std::size_t marked = offsets.size();
    for (std::size_t n = 0; n < offsets.size(); ++n) {
        const int square = index + offsets[n];
        if (square < 0 || square >= kSquares)
            return 0; // no such square: nothing is marked
        squares[n] = square;
    }
    for (std::size_t n = 0; n < marked; ++n)
        if (!state.squareClosed(squares[n]))
            return 0;

    // A piece that runs over the right or left edge goes on in the next or previous row, and then
    // always marks the last square of a row together with the first of the next. Clear it.
    for (std::size_t n = 0; n < marked; ++n) {
        if (squares[n] % 10 != 9 || squares[n] == 99)
            continue;
        for (std::size_t m = 0; m < marked; ++m)
            if (squares[m] == squares[n] + 1)
                marked = 0;
    }
    return marked;
}

void Game::markAt(std::int16_t index) {
    // The pass paints every square white and then the piece blue where it fits. Nothing can see
    // the field in between, so it first works out which squares end up blue and then paints the
    // field once: only squares whose colour really changes are touched, at every pointer move.
    std::array<int, 5> squares{};
    const std::size_t marked = placeAt(state.pieceKind, index, squares);
    state.markSquares({squares.data(), marked});
}

void Game::pressOnField(std::int16_t button) {
    if (button == mouse_button::Right) {
        state.pieceKind = turnedKind(state.pieceKind);
    } else if (button == mouse_button::Left) {
        bool placed = false;
        for (int square = 0; square < kSquares; ++square) {
            if (state.squareColor(square) == colors::Blue) {
                state.openSquare(square);
                placed = true;
            }
        }
        if (placed) {
            setRemainingCaption(numberToText(countClosed()));
            dealPiece();
        }
    }
    showPreview();
}

int Game::countClosed() const {
    int count = 0;
    for (int square = 0; square < kSquares; ++square)
        if (state.squareClosed(square))
            ++count;
    return count;
}

bool Game::fitsAt(PieceKindValue kind, int square) const {
    std::array<int, 5> squares{};
    return state.squareClosed(square) && placeAt(kind, square, squares) > 0;
}

int Game::placesFor(PieceKindValue kind) const {
    int places = 0;
    for (int square = 0; square < kSquares; ++square)
        places += fitsAt(kind, square) ? 1 : 0;
    return places;
}

bool Game::fitsSomewhere(PieceKindValue kind) const {
    const PieceKindValue first = kind;
    do {
        for (int square = 0; square < kSquares; ++square)
            if (fitsAt(kind, square))
                return true;
        kind = turnedKind(kind);
    } while (kind != first);
    return false;
}

} // namespace vuklan
