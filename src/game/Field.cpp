#include "game/MainForm.h"
#include "runtime/Conversions.h"

#include <array>

void MainForm::Label1_MouseMove(std::int16_t index) {
    // The pass runs on a copy of the colours and hands the result over at the end, so that a
    // square the pass paints white and then blue again is not repainted on the screen.
    std::array<VbColor, kSquares> color;
    color.fill(colors::White);

    const auto offsets = pieceKind(state.pieceKind).fieldOffsets();
    std::array<int, 5> squares{};
    bool inside = true;
    bool allClosed = true;
    for (std::size_t n = 0; n < offsets.size(); ++n) {
        const int square = index + offsets[n];
        if (square < 0 || square >= kSquares) {
            inside = false; // no such square: nothing is marked
            break;
        }
        squares[n] = square;
        allClosed = allClosed && state.squareClosed(square);
    }
    if (inside && allClosed)
        for (std::size_t n = 0; n < offsets.size(); ++n)
            color[std::size_t(squares[n])] = colors::Blue;

    // A piece that runs over the right or left edge goes on in the next or previous row, and then
    // always marks the last square of a row together with the first of the next. Clear it.
    for (int last = 9; last <= 89; last += 10) {
        if (color[std::size_t(last)] == colors::Blue &&
            color[std::size_t(last + 1)] == colors::Blue)
            for (VbColor& c : color)
                if (c == colors::Blue)
                    c = colors::White;
    }

    for (int square = 0; square < kSquares; ++square)
        state.setBackColor(Control::Label1, square, color[std::size_t(square)]);
}

void MainForm::Label1_MouseDown(std::int16_t button) {
    if (button == mouse_button::Right) {
        state.pieceKind = turnedKind(state.pieceKind);
    } else if (button == mouse_button::Left) {
        bool placed = false;
        for (int square = 0; square < kSquares; ++square) {
            if (state.squareColor(square) == colors::Blue) {
                state.setVisible(Control::Label1, square, false);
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
