// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/MainFormState.h"

#include "runtime/Texts.h"

#include <bit>

namespace vuklan {

namespace {
// What every square shows besides its colour: no caption, the system text colour.
const VbColor kSquareFore = colors::SystemWindowText;
// Views of squares carry this string's address, so it lives as long as the program.
const QString kNoCaption;
} // namespace

// Sets up the labels without telling an observer. The colours are filled before noteColor reads
// them; otherwise the non-white bits would not match the field, and the first marking pass would
// skip squares that need whitening.
MainFormState::MainFormState() : combo1Text(texts::LevelVeryEasy) {
    squareColor_.fill(colors::SystemWindow);
    squareClosed_.fill(true);
    for (int square = 0; square < kSquares; ++square)
        noteColor(square);
    label3_.caption = texts::Skip;
    label5_.caption = QStringLiteral("3");
    label5_.fore = colors::Blue;
    label7_.caption = QStringLiteral("100");
    label9_.caption = texts::GiveUp;
    label9_.fore = colors::Red;
    const QString menu[kMenuLabels] = {texts::MenuNewGame, texts::MenuHelp, texts::MenuRecords,
                                       texts::MenuExit};
    for (int k = 0; k < kMenuLabels; ++k) {
        label8_[std::size_t(k)].caption = menu[k];
        label8_[std::size_t(k)].fore = colors::Blue;
    }
}

// Finds the storage behind a control. Only Label2 and Label8 are arrays and use the index, which
// at() checks; the single labels ignore it. Label1 must be handled by the caller before coming
// here, since a square has no LabelState.
LabelState& MainFormState::mutableLabel(Control control, int index) {
    switch (control) {
    case Control::Label2:
        return label2_.at(std::size_t(index));
    case Control::Label8:
        return label8_.at(std::size_t(index));
    case Control::Label3:
        return label3_;
    case Control::Label5:
        return label5_;
    case Control::Label7:
        return label7_;
    case Control::Label1: // kept apart: see squareColor_
        Q_ASSERT(false);
        break;
    case Control::Label9:
        break;
    }
    return label9_;
}

// The cast lets reading share the lookup above; nothing is written, and the result is const again.
const LabelState& MainFormState::label(Control control, int index) const {
    return const_cast<MainFormState*>(this)->mutableLabel(control, index);
}

// Squares are answered first because their properties lie in separate arrays. The view holds
// addresses, so it follows later changes and must not outlive this object.
LabelView MainFormState::view(Control control, int index) const {
    if (control == Control::Label1)
        return {&squareColor_.at(std::size_t(index)), &kSquareFore, &kNoCaption,
                &squareClosed_.at(std::size_t(index))};
    return label(control, index).view();
}

// Keeps one bit per square, set while its colour is not white. Square 64 is bit 0 of word 1.
void MainFormState::noteColor(int square) {
    const std::uint64_t bit = std::uint64_t(1) << (square & 63);
    std::uint64_t& word = notWhite_[std::size_t(square >> 6)];
    word = squareColor_[std::size_t(square)] == colors::White ? word & ~bit : word | bit;
}

// Leaves the given squares blue and the rest white, visiting only squares that may change. If 5
// and 6 were blue and 6 and 7 are given, 5 turns white, 7 turns blue and 6 is not reported.
void MainFormState::markSquares(std::span<const int> marked) {
    std::array<std::uint64_t, 2> blue{};
    for (int square : marked)
        blue[std::size_t(square >> 6)] |= std::uint64_t(1) << (square & 63);
    // Whatever is not white and not to be blue becomes white.
    for (std::size_t word = 0; word < blue.size(); ++word) {
        // Subtracting one and masking drops the lowest set bit, so the loop ends after as many
        // turns as there are squares to whiten.
        for (std::uint64_t bits = notWhite_[word] & ~blue[word]; bits; bits &= bits - 1) {
            const int square = int(word * 64) + std::countr_zero(bits);
            squareColor_[std::size_t(square)] = colors::White;
            changed(Control::Label1, square);
        }
    }
    for (int square : marked) {
        if (squareColor_[std::size_t(square)] != colors::Blue) {
            squareColor_[std::size_t(square)] = colors::Blue;
            changed(Control::Label1, square);
        }
    }
    // Stored after both loops, because the first one still needs the old set to find what to
    // whiten.
    notWhite_ = blue;
}

// One reference stands for either a square's colour or a label's, so both share the same
// comparison and write.
bool MainFormState::setBackColor(Control control, int index, VbColor color) {
    VbColor& back = control == Control::Label1 ? squareColor_.at(std::size_t(index))
                                               : mutableLabel(control, index).back;
    if (back == color)
        return false;
    back = color;
    // A square's bit must follow its colour, or a later marking pass would leave this square
    // unwhitened. It is updated before the observer is told.
    if (control == Control::Label1)
        noteColor(index);
    changed(control, index);
    return true;
}

bool MainFormState::setForeColor(Control control, int index, VbColor color) {
    LabelState& l = mutableLabel(control, index);
    if (l.fore == color)
        return false;
    l.fore = color;
    changed(control, index);
    return true;
}

// Leaves the colour and its bit alone: a square keeps its colour while open. Setting the value it
// already has tells the observer nothing.
void MainFormState::setSquareClosed(int index, bool closed) {
    bool& shown = squareClosed_.at(std::size_t(index));
    if (shown == closed)
        return;
    shown = closed;
    changed(Control::Label1, index);
}

// The result tells the caller whether the text really changed; an equal caption is neither stored
// nor reported.
bool MainFormState::setCaption(Control control, int index, const QString& caption) {
    LabelState& l = mutableLabel(control, index);
    if (l.caption == caption)
        return false;
    l.caption = caption;
    changed(control, index);
    return true;
}

} // namespace vuklan
