// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rules of the game as the handlers of the main window's events: every handler of the
// window's controls is here. They work on the window's state alone and need no widgets, so tests
// drive them directly; the window makes the controls and forwards their events to these.

#include "game/MainFormState.h"

namespace vuklan {

class Dialogs;
class RandomSource;

// Buttons as the MouseDown event numbers them.
namespace mouse_button {
inline constexpr std::int16_t Left = 1;
inline constexpr std::int16_t Right = 2;
inline constexpr std::int16_t Middle = 4;
inline constexpr std::int16_t Other = 8; // any further button: it neither turns nor places
} // namespace mouse_button

// The windows that the main window's commands open and close: the records window, and the main
// window itself. The main window puts itself in; tests put in one that records the calls.
class MainFormWindows {
public:
    virtual ~MainFormWindows() = default;
    // "Рекорды": loads the records window, reads the file into it and shows it (ShowRecords).
    virtual void showRecordsWindow() = 0;
    // "Сдаюсь": opens the records window and enters the result there, if it ranks (GiveUp).
    virtual void enterResultOf(const QString& remainingCaption) = 0;
    // "Выход": unloads the main window.
    virtual void Unload() = 0;
};

class MainForm {
public:
    MainForm(RandomSource& random, Dialogs& dialogs, MainFormWindows* windows = nullptr);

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

    // The menu and the give-up.
    void Label8_Click(std::int16_t index);
    void Label9_Click();

    // Pointer feedback: the clickable labels light up under the pointer and go back when it
    // crosses the window's own background.
    void Label8_MouseMove(std::int16_t index);
    void Label3_MouseMove();
    void Label9_MouseMove();
    void Form_MouseMove();

    // The remaining counter; a new text raises its Change event before this returns.
    void setLabel7Caption(const QString& caption);

private:
    void openRandomSquares(int draws);
    // A counter's caption read as a number.
    double captionNumber(Control counter) const;
    void paintMenu(int highlighted);

    RandomSource& random_;
    Dialogs& dialogs_;
    MainFormWindows* windows_;
};

} // namespace vuklan
