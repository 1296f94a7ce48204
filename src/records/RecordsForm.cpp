// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/RecordsForm.h"

#include "records/Ranking.h"
#include "records/RecordsFile.h"
#include "runtime/Dialogs.h"
#include "runtime/Texts.h"

namespace vuklan {

RecordsForm::RecordsForm(Dialogs& dialogs) : dialogs_(dialogs) {}

void RecordsForm::ReadRecords() {
    const RecordsRead read = readRecordsFile(texts::RecordsFileName);
    state.setTable(read.table);
    // Set before the box opens, so a write attempted while it is showing is already refused.
    fileReadable_ = read.status != RecordsRead::Status::Unreadable;
    if (!fileReadable_)
        dialogs_.rtcMsgBox(texts::RecordsUnreadable.arg(texts::RecordsFileName, read.reason));
}

void RecordsForm::WriteRecords() {
    if (!fileReadable_)
        return; // what is stored there was never read: keep it
    // The name is blanked in a copy; the cells on show stay as they are.
    RecordsTable table = state.table();
    if (awaitingName_)
        table.names[std::size_t(*awaitingName_)].clear();
    const RecordsWrite written = writeRecordsFile(texts::RecordsFileName, table);
    if (!written.ok)
        dialogs_.rtcMsgBox(texts::RecordsUnwritable.arg(texts::RecordsFileName, written.reason));
}

void RecordsForm::Unload() {
    if (awaitingName_)
        nameGiven(*awaitingName_, QString()); // writes the table
    else
        WriteRecords();
}

// A tie goes above the older entry: with scores 5, 8, 12 a result of 8 passes 5, does not exceed
// 8, and takes row 1.
std::optional<int> RecordsForm::enterResult(double result) {
    const std::optional<int> row = entryRow(state.table(), result);
    if (row) {
        vuklan::enterResult(state, *row, result);
        awaitingName_ = row;
    }
    return row;
}

void RecordsForm::nameGiven(int row, const QString& typed) {
    // An empty awaitingName_ equals no row, so a second call for the same row does nothing.
    if (awaitingName_ != row)
        return;
    // Cleared before writing, or WriteRecords would blank the name just given.
    awaitingName_.reset();
    state.setName(row, nameForFile(typed));
    WriteRecords();
}

} // namespace vuklan
