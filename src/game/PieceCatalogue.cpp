// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/PieceCatalogue.h"

namespace vuklan {

// The table is checked where it is written: each successor is a kind and every kind leads back to
// itself; the field offsets begin with the pointed square, and the preview shows the same shape
// as the offsets, the pointed square at its anchor cell.
namespace {
constexpr bool previewShowsTheOffsets(const PieceInfo& info) {
    const int anchor = anchorCell(info);
    for (std::size_t n = 0; n < info.size; ++n) {
        const int cell = anchor + 4 * offsetRow(info.offsets[n]) + offsetColumn(info.offsets[n]);
        bool shown = false;
        for (std::size_t m = 0; m < info.size; ++m)
            shown = shown || info.previewCells[m] == cell;
        if (!shown)
            return false;
    }
    return true;
}

constexpr bool catalogueIsConsistent() {
    for (int kind = 0; kind < kPieceKinds; ++kind) {
        const PieceInfo& info = kPieceCatalogue[std::size_t(kind)];
        if (info.offsets[0] != 0 || info.size < 1 || info.size > 5 || !previewShowsTheOffsets(info))
            return false;
        int current = kind;
        for (int step = 0; step < 4; ++step) {
            const int next = kPieceCatalogue[std::size_t(current)].successor;
            if (next == kNoSuccessor)
                break;
            if (next < 0 || next >= kPieceKinds)
                return false;
            current = next;
            if (current == kind)
                break;
        }
        if (current != kind)
            return false;
    }
    return true;
}
static_assert(catalogueIsConsistent());
} // namespace

} // namespace vuklan
