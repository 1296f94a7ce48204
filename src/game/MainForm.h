#pragma once
// The rules of the game as the handlers of the main window's events. They work on the window's
// state alone and need no widgets, so tests drive them directly.

#include "game/MainFormState.h"

class Dialogs;
class RandomSource;

// Buttons as the MouseDown event numbers them.
namespace mouse_button {
inline constexpr std::int16_t Left = 1;
inline constexpr std::int16_t Right = 2;
inline constexpr std::int16_t Middle = 4;
} // namespace mouse_button

class MainForm {
public:
    MainForm(RandomSource& random, Dialogs& dialogs);

    MainFormState state;

    // The current piece.
    void DealPiece();
    void Tecdet();

    // The field.
    void Label1_MouseMove(std::int16_t index);
    void Label1_MouseDown(std::int16_t button);
    int CountClosed() const;

    // The game flow.
    void NewGame();
    void Label3_Click();
    void Label7_Change();
    void Combo1_Click();

    // The remaining counter; a new text raises its Change event before this returns.
    void setLabel7Caption(const QString& caption);

private:
    void openRandomSquares(int draws);

    RandomSource& random_;
    Dialogs& dialogs_;
};
