// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/GameState.h"

#include "forms/SetIfChanged.h"
#include "texts/Texts.h"

#include <bit>
#include <stdexcept>

namespace vuklan {

namespace {
// What every square shows besides its colour: no caption, the system text colour.
const VbColor kSquareFore = colors::SystemWindowText;
// Square views hold the address of this string and of kSquareFore, so both must outlive every
// view; a local would leave dangling pointers.
const QString kNoCaption;
} // namespace

// Turns a control and its index into a position in the one label array. Menu index 2 starts from
// 19 and gives slot 21; GiveUp takes slot 23, the last of 24.
int labelSlot(Control control, int index) {
    struct Span {
        int first, count;
    };
    // In the order of Control: Label2, Label3, Label5, Label7, Label8, Label9.
    static constexpr std::array<Span, 6> spans{{
        {0, kPreviewCells},
        {kPreviewCells, 1},
        {kPreviewCells + 1, 1},
        {kPreviewCells + 2, 1},
        {kPreviewCells + 3, kMenuLabels},
        {kPreviewCells + 3 + kMenuLabels, 1},
    }};
    // This checks the total only. A new Control also needs its row at the same position as in the
    // enum, because the enum value is the row number.
    static_assert(spans.back().first + spans.back().count == kLabels);
    const Span span = spans.at(std::size_t(control));
    // Without this test, Skip with index 1 would give slot 17, which belongs to SkipsLeft.
    if (index < 0 || index >= span.count)
        throw std::out_of_range("no such element of the control array");
    return span.first + index;
}

// Writes the labels directly, since no observer can be set yet. noteColor must follow the fill:
// notWhite_ starts empty, and a coloured square missing from it would be passed over by
// markSquares.
GameState::GameState() : levelText(texts::LevelVeryEasy) {
    squareColor_.fill(colors::SystemWindow);
    squareClosed_.fill(true);
    for (int square = 0; square < kSquares; ++square)
        noteColor(square);
    mutableLabel(Control::Skip, 0).caption = texts::Skip;
    LabelState& skipsLeft = mutableLabel(Control::SkipsLeft, 0);
    skipsLeft.caption = kSkipsPerGame;
    skipsLeft.fore = colors::Blue;
    mutableLabel(Control::Remaining, 0).caption = QStringLiteral("100");
    LabelState& giveUp = mutableLabel(Control::GiveUp, 0);
    giveUp.caption = texts::GiveUp;
    giveUp.fore = colors::Red;
    QString menu[kMenuLabels];
    menu[kMenuNewGame] = texts::MenuNewGame;
    menu[kMenuHelp] = texts::MenuHelp;
    menu[kMenuRecords] = texts::MenuRecords;
    menu[kMenuExit] = texts::MenuExit;
    for (int k = 0; k < kMenuLabels; ++k) {
        LabelState& item = mutableLabel(Control::Menu, k);
        item.caption = menu[k];
        item.fore = colors::Blue;
    }
}

// The view points into the arrays, so it shows later changes without being made again, and it must
// not outlive this state.
LabelView GameState::squareView(int square) const {
    return {&squareColor_.at(std::size_t(square)), &kSquareFore, &kNoCaption,
            &squareClosed_.at(std::size_t(square))};
}

// Square 70 is bit 6 of word 1. This reads the stored colour, so call it after the colour is
// written.
void GameState::noteColor(int square) {
    const std::uint64_t bit = std::uint64_t(1) << (square & 63);
    std::uint64_t& word = notWhite_[std::size_t(square >> 6)];
    word = squareColor_[std::size_t(square)] == colors::White ? word & ~bit : word | bit;
}

// Expects squares within the field, as the indexes are not checked here. An empty span turns the
// whole field white.
void GameState::markSquares(std::span<const int> marked) {
    std::array<std::uint64_t, 2> blue{};
    for (int square : marked)
        blue[std::size_t(square >> 6)] |= std::uint64_t(1) << (square & 63);
    // Whatever is not white and not to be blue becomes white.
    for (std::size_t word = 0; word < blue.size(); ++word) {
        // Each turn clears the lowest set bit, so the loop runs once per square to whiten: binary
        // 1100 gives squares 2 and 3 of that word.
        for (std::uint64_t bits = notWhite_[word] & ~blue[word]; bits; bits &= bits - 1) {
            const int square = int(word * 64) + std::countr_zero(bits);
            squareColor_[std::size_t(square)] = colors::White;
            squareChanged(square);
        }
    }
    for (int square : marked) {
        // A square blue before and after the pass is left alone, so an overlap between two marks
        // causes no repaint.
        if (squareColor_[std::size_t(square)] != colors::Blue) {
            squareColor_[std::size_t(square)] = colors::Blue;
            squareChanged(square);
        }
    }
    // Now exactly the marked squares are not white, so the new set replaces the old one whole.
    notWhite_ = blue;
}

bool GameState::setBackColor(Control control, int index, VbColor color) {
    return setLabel(control, index, &LabelState::back, color);
}

bool GameState::setForeColor(Control control, int index, VbColor color) {
    return setLabel(control, index, &LabelState::fore, color);
}

// The new square is stored before the observer is called, so it can read the new place from
// focusMark() while the old one comes as the argument.
void GameState::setFocusMark(int square) {
    if (square == focusMark_)
        return;
    const int from = focusMark_;
    focusMark_ = square;
    if (observer_)
        observer_->focusMarkMoved(from);
}

bool GameState::setCaption(Control control, int index, const QString& caption) {
    return setLabel(control, index, &LabelState::caption, caption);
}

void GameState::setSquareClosed(int index, bool closed) {
    setIfChanged(squareClosed_.at(std::size_t(index)), closed, [&] { squareChanged(index); });
}

} // namespace vuklan
