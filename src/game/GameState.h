// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the controls of the main window hold: the whole state of a game. The window draws from it
// and is told of every change; it keeps no copy of its own.

#include "forms/LabelState.h"
#include "forms/SetIfChanged.h"
#include "game/PieceCatalogue.h"

#include <QString>

#include <array>
#include <cstdint>
#include <span>

namespace vuklan {

// The labels whose properties the game changes, named as in the window's design. The squares of
// the field (Label1) are not among them: they have properties of their own, below, so that no
// label setter can reach them.
enum class Control {
    PreviewCell, // Label2: a cell of the preview grid of the current piece, 0..15
    Skip,        // Label3: the skip label "Пропустить деталь"
    SkipsLeft,   // Label5: the skips-left counter
    Remaining,   // Label7: the remaining counter, the number of closed squares
    Menu,        // Label8: a menu label, kMenuNewGame..kMenuExit
    GiveUp,      // Label9: the give-up label "Сдаюсь"
};

class StateObserver {
public:
    virtual ~StateObserver() = default;
    virtual void squareChanged(int square) = 0;
    virtual void labelChanged(Control control, int index) = 0;
    // The keyboard's focus mark on the field left this square for the one in focusMark().
    virtual void focusMarkMoved(int from) { (void)from; }
};

inline constexpr int kSquares = 100;
inline constexpr int kPreviewCells = 16;
inline constexpr int kMenuLabels = 4;
// The menu labels, top to bottom.
inline constexpr int kMenuNewGame = 0;
inline constexpr int kMenuHelp = 1;
inline constexpr int kMenuRecords = 2;
inline constexpr int kMenuExit = 3;
// The skips a game allows, as the skips-left counter shows them at every start. Written as the
// caption it is: a number turned into text at start would page in the conversion's tables.
inline const QString kSkipsPerGame = QStringLiteral("3");
// Every label but the squares, the elements of a control array side by side.
inline constexpr int kLabels = kPreviewCells + 1 + 1 + 1 + kMenuLabels + 1;

// Where a label stands among all kLabels; an index outside its control array throws.
int labelSlot(Control control, int index);

class GameState {
public:
    GameState(); // the designed state

    void setObserver(StateObserver* observer) { observer_ = observer; }

    // Every label but the field squares, whose properties stand side by side below.
    const LabelState& label(Control control, int index = 0) const {
        return labels_[std::size_t(labelSlot(control, index))];
    }
    // Where a label's widget reads what it draws.
    LabelView view(Control control, int index = 0) const { return label(control, index).view(); }
    LabelView squareView(int square) const;

    // Each setter tells the observer only when the value really changes, and says whether it did.
    bool setBackColor(Control control, int index, VbColor color);
    bool setForeColor(Control control, int index, VbColor color);
    bool setCaption(Control control, int index, const QString& caption);

    // Field squares: closed (shown) or open (hidden), and their colour. Opening or closing a
    // square leaves its colour as it is.
    bool squareClosed(int index) const { return squareClosed_[std::size_t(index)]; }
    void openSquare(int index) { setSquareClosed(index, false); }
    void closeSquare(int index) { setSquareClosed(index, true); }
    VbColor squareColor(int index) const { return squareColor_[std::size_t(index)]; }
    // Paints every square white but the given ones, which it paints blue: what a marking pass
    // leaves. The observer hears only of the squares whose colour changed.
    void markSquares(std::span<const int> marked);

    // The square of the field where the keyboard's focus mark stands: where the pointer last
    // marked, or where the keys moved it. It changes nothing the game's rules read.
    const int& focusMark() const { return focusMark_; }
    void setFocusMark(int square);

    // The kind of the current piece.
    PieceKindValue pieceKind = 0;

    // The text of the difficulty box, as the player left it.
    QString levelText;

private:
    LabelState& mutableLabel(Control control, int index) {
        return labels_[std::size_t(labelSlot(control, index))];
    }
    void labelChanged(Control control, int index) {
        if (observer_)
            observer_->labelChanged(control, index);
    }
    void squareChanged(int square) {
        if (observer_)
            observer_->squareChanged(square);
    }

    // Sets one property of a label and tells the observer, if it really changes.
    template <typename T> using LabelProperty = T LabelState::*;
    template <typename T>
    bool setLabel(Control control, int index, LabelProperty<T> property, const T& value) {
        return setIfChanged(mutableLabel(control, index).*property, value,
                            [&] { labelChanged(control, index); });
    }
    void noteColor(int square);
    void setSquareClosed(int index, bool closed);

    std::array<VbColor, kSquares> squareColor_;
    std::array<bool, kSquares> squareClosed_;
    // The squares whose colour is not white, as bits: a pass need not look at the others.
    std::array<std::uint64_t, 2> notWhite_{};
    std::array<LabelState, kLabels> labels_;
    int focusMark_ = 0;
    StateObserver* observer_ = nullptr;
};

} // namespace vuklan
