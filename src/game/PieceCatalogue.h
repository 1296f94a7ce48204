// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The 21 piece kinds. A kind is one shape in one orientation; a turn replaces the kind by its
// successor. Offsets are differences of square indexes (index = row * 10 + column) from the
// pointed square, in the order the field reads and marks them.

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

namespace vuklan {

using PieceKindValue = std::int16_t;

struct PieceInfo {
    std::array<std::int8_t, 5> offsets;
    std::array<std::int8_t, 5> previewCells; // cells of the 4 x 4 preview grid, painting order
    std::uint8_t size;                       // how many of the entries above are used
    std::int8_t successor;                   // -1: a turn leaves the kind as it is
    bool dealt;                              // whether DealPiece gives it

    std::span<const std::int8_t> fieldOffsets() const { return {offsets.data(), size}; }
    std::span<const std::int8_t> preview() const { return {previewCells.data(), size}; }
};

inline constexpr int kPieceKinds = 21;
inline constexpr int kNoSuccessor = -1;

// clang-format off
inline constexpr std::array<PieceInfo, kPieceKinds> kPieceCatalogue{{
    /*  0 OXXX              */ {{0, 1, 2, 3, 0},      {0, 1, 2, 3, 0}, 4,  9, true},
    /*  1 X.. / OXX         */ {{0, 1, 2, -10, 0},    {4, 5, 6, 0, 0}, 4, 12, true},
    /*  2 OX / XX           */ {{0, 1, 10, 11, 0},    {0, 1, 4, 5, 0}, 4, kNoSuccessor, true},
    /*  3 .XX / OX.         */ {{0, 1, -9, -8, 0},    {1, 2, 4, 5, 0}, 4,  8, true},
    /*  4 O                 */ {{0, 0, 0, 0, 0},      {0, 0, 0, 0, 0}, 1, kNoSuccessor, true},
    /*  5 ..X / OXX         */ {{0, 1, 2, -8, 0},     {4, 5, 6, 2, 0}, 4, 14, true},
    /*  6 OXX / ..X         */ {{0, 1, 2, 12, 0},     {0, 1, 2, 6, 0}, 4, 13, false},
    /*  7 OXX / X..         */ {{0, 1, 2, 10, 0},     {0, 1, 2, 4, 0}, 4, 15, false},
    /*  8 O. / XX / .X      */ {{0, 10, 11, 21, 0},   {0, 4, 5, 9, 0}, 4,  3, false},
    /*  9 O / X / X / X     */ {{0, 10, 20, 30, 0},   {0, 4, 8, 12, 0}, 4, 0, false},
    /* 10 OX                */ {{0, 1, 0, 0, 0},      {0, 1, 0, 0, 0}, 2, 11, false},
    /* 11 O / X             */ {{0, 10, 0, 0, 0},     {0, 4, 0, 0, 0}, 2, 10, true},
    /* 12 .X / .X / OX      */ {{0, 1, -9, -19, 0},   {8, 9, 5, 1, 0}, 4,  6, false},
    /* 13 OX / X. / X.      */ {{0, 1, 10, 20, 0},    {0, 1, 4, 8, 0}, 4,  1, false},
    /* 14 O. / X. / XX      */ {{0, 10, 20, 21, 0},   {8, 9, 4, 0, 0}, 4,  7, false},
    /* 15 OX / .X / .X      */ {{0, 1, 11, 21, 0},    {0, 1, 5, 9, 0}, 4,  5, false},
    /* 16 O. / XX / X.      */ {{0, 10, 20, 11, 0},   {0, 4, 8, 5, 0}, 4, 19, false},
    /* 17 OXX / .X.         */ {{0, 1, 2, 11, 0},     {0, 1, 2, 5, 0}, 4, 16, false},
    /* 18 .O / XX / .X      */ {{0, 10, 20, 9, 0},    {4, 1, 5, 9, 0}, 4, 17, false},
    /* 19 .X. / OXX         */ {{0, 1, 2, -9, 0},     {4, 5, 6, 1, 0}, 4, 18, true},
    /* 20 .X. / OXX / .X.   */ {{0, 1, 2, -9, 11},    {1, 5, 9, 4, 6}, 5, kNoSuccessor, true},
}};
// clang-format on

// The catalogue's entry for a kind.
inline const PieceInfo& pieceInfo(PieceKindValue kind) {
    return kPieceCatalogue[std::size_t(kind)];
}

// A field offset as a step of rows and one of columns: the row is the nearest multiple of ten.
constexpr int offsetRow(int offset) {
    return (offset + (offset >= 0 ? 5 : -5)) / 10;
}
constexpr int offsetColumn(int offset) {
    return offset - 10 * offsetRow(offset);
}

// The cell of the preview grid that shows the pointed square: the piece's cell that stands on
// the square the pointer or the focus mark points at. The preview draws the shape in the grid's
// top-left corner, so the pointed square lies as far down and right as the shape reaches above
// and to the left of it.
constexpr int anchorCell(const PieceInfo& info) {
    int top = 0;
    int left = 0;
    for (std::size_t n = 0; n < info.size; ++n) {
        top = std::max(top, -offsetRow(info.offsets[n]));
        left = std::max(left, -offsetColumn(info.offsets[n]));
    }
    return top * 4 + left;
}

// The kind a right click turns this one into.
inline PieceKindValue turnedKind(PieceKindValue kind) {
    const int next = pieceInfo(kind).successor;
    return next == kNoSuccessor ? kind : PieceKindValue(next);
}

} // namespace vuklan
