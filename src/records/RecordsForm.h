// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rules of the records window: reading the records file into its cells, writing them back,
// and entering a result after a give-up. They need no widgets, so tests drive them directly; the
// window shows the state and runs these at its events.

#include "records/RecordsState.h"

#include <optional>

namespace vuklan {

class Dialogs;

class RecordsForm {
public:
    explicit RecordsForm(Dialogs& dialogs);

    RecordsState state;

    // Sets the 20 cells from the records file. A file that cannot be read is reported, and then
    // its table is never written over.
    void ReadRecords();
    // Stores the 20 cells in the records file, unless it could not be read. A row whose name is
    // still being asked for is stored with an empty name, as if the box were cancelled: never
    // with the name that was copied down from it.
    void WriteRecords();
    // The Unload event of the window: an entry still waiting for its name is taken as cancelled,
    // and the table goes to the file.
    void Unload();
    // Whether the last reading found the file readable (or missing): what is entered can be kept.
    bool fileReadable() const { return fileReadable_; }

    // Puts a result into the first row whose score it does not exceed, moving the rows below one
    // down; gives that row, or none when the result ranks nowhere. The row then waits for its
    // name.
    std::optional<int> enterResult(double result);
    // The name typed for the row that waits for it (empty on Cancel). The entry is complete, and
    // the table goes to the file at once, so that no crash can lose it. A name that comes after
    // the window was unloaded is too late and changes nothing.
    void nameGiven(int row, const QString& typed);

private:
    Dialogs& dialogs_;
    bool fileReadable_ = true;
    std::optional<int> awaitingName_;
};

} // namespace vuklan
