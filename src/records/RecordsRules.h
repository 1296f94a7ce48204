// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rules of the records window: reading the records file into its cells, writing them back,
// and entering a result after a give-up. They need no widgets, so tests drive them directly; the
// window shows the state and runs these at its events.

#include "records/RecordsState.h"

#include <optional>

namespace vuklan {

class Dialogs;

// Where the records window stands in its life. It is opened and closed while modal boxes run
// inside its handlers, so each step says what it may still do.
//
// One give-up: Closed -> the window is loaded -> Open (the file read) -> the result ranks:
// WaitingForName (the row is on the disk at once, with an empty name) -> the name box returns:
// Open (the row with the name goes to the disk) -> OK or the close box: Unloading (the table
// goes to the disk) -> the window is destroyed: Closed.
//
// One quit while the name is asked: WaitingForName -> the program is ended (the session, a
// signal, the last window closed): the window is closed, Unloading, and the row is stored with
// an empty name, as a Cancel would leave it -> the name box returns late and changes nothing ->
// Closed.
//
// A second opening while Open or WaitingForName stores the table first (so an entry is kept),
// then reads the file into it again: Open.
enum class RecordsStage {
    Closed,         // no window
    Open,           // the table from the file is shown
    WaitingForName, // a result was entered, and its row waits for the player's name
    Unloading,      // closed: the table has gone to the file, and nothing more changes it
};

class RecordsRules {
public:
    explicit RecordsRules(Dialogs& dialogs);

    RecordsState state;

    RecordsStage stage() const { return stage_; }

    // Sets the 20 cells from the records file. A file that cannot be read is reported, and then
    // its table is never written over.
    void readRecords();
    // Stores the 20 cells in the records file, unless it could not be read. A row whose name is
    // still being asked for is stored with an empty name, as if the box were cancelled: never
    // with the name that was copied down from it. A failure is reported once, until a write
    // succeeds again or the file is read anew.
    void writeRecords();
    // The Unload event of the window: an entry still waiting for its name is taken as cancelled,
    // and the table goes to the file. Nothing changes the table afterwards.
    void windowClosing();
    // Whether the last reading found the file readable (or missing): what is entered can be kept.
    bool fileReadable() const { return fileReadable_; }

    // Puts a result into the first row whose score it does not exceed, moving the rows below one
    // down, and stores the table at once with that row's name empty, so that the result survives
    // whatever happens while the name is asked. Gives that row, or none when the result ranks
    // nowhere (or the file could not be read).
    std::optional<int> enterResult(double result);
    // The name typed for the row that waits for it (empty on Cancel). The entry is complete, and
    // the table goes to the file at once. A name that comes after the window was unloaded is too
    // late and changes nothing.
    void nameGiven(int row, const QString& typed);

private:
    Dialogs& dialogs_;
    RecordsStage stage_ = RecordsStage::Closed;
    bool fileReadable_ = true;
    bool failureShown_ = false;
    int entryRow_ = -1; // the row waiting for its name
};

} // namespace vuklan
