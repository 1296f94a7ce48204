// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The records window's two sequences, "Рекорды" and "Сдаюсь", as rules: which window is opened,
// when the file is read, the result entered, the name asked and the window shown. Modal boxes run
// in the middle of them, and the window may be gone when one returns (the program was ended from
// outside): each step after a box first asks whether it is still there. The sequences see the
// window through RecordsWindows, which the records window puts in and tests fake.

#include <QString>

namespace vuklan {

class Dialogs;
class RecordsRules;

// The one records window, as the sequences use it.
class RecordsWindows {
public:
    virtual ~RecordsWindows() = default;
    // The rules of the window that is loaded, or none (a closed window counts as unloaded).
    virtual RecordsRules* loaded() = 0;
    // Loads a new window, when none is loaded, and gives its rules.
    virtual RecordsRules& load() = 0;
    // Whether the window that loaded() or load() gave last is still there.
    virtual bool isOpen() const = 0;
    // Brings that window to the front: un-minimised, shown, raised and active.
    virtual void show() = 0;
    // Tells a screen reader what that window shows.
    virtual void announce(const QString& text) = 0;
};

class RecordsFlow {
public:
    RecordsFlow(RecordsWindows& windows, Dialogs& dialogs);

    // "Рекорды": opens the window with the table from the file.
    void showRecords();
    // "Сдаюсь": opens the window, and enters the result with the player's name if it ranks.
    void giveUp(double result);

private:
    // Loads the window. One that is open already keeps what was entered into it: its table is
    // stored before the file is read into it again.
    RecordsRules& open();

    RecordsWindows& windows_;
    Dialogs& dialogs_;
};

} // namespace vuklan
