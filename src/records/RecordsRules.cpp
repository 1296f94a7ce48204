// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/RecordsRules.h"

#include "forms/Dialogs.h"
#include "records/Ranking.h"
#include "records/RecordsFile.h"
#include "texts/Texts.h"

namespace vuklan {

// Takes the records table through one window's life, with stage_ deciding what may still change
// it. Reading opens the table, entering a result stores it unnamed and waits, the name completes
// the row, and closing writes the table and locks it. A result or a name that arrives at the wrong
// stage is dropped.
RecordsRules::RecordsRules(Dialogs& dialogs) : dialogs_(dialogs) {}

void RecordsRules::readRecords() {
    if (stage_ == RecordsStage::Unloading)
        return;
    const RecordsRead read = readRecordsFile(texts::RecordsFileName);
    state.setTable(read.table);
    // The stage and flags are settled before the message below, because the window can be closed
    // while its box is up, which runs windowClosing inside this call.
    stage_ = RecordsStage::Open;
    entryRow_ = -1;
    failureShown_ = false;
    fileReadable_ = read.status != ReadStatus::Unreadable;
    if (!fileReadable_)
        dialogs_.message(texts::RecordsUnreadable.arg(texts::RecordsFileName, read.reason));
}

void RecordsRules::writeRecords() {
    if (!fileReadable_ || stage_ == RecordsStage::Closed)
        return; // what is stored there was never read: keep it
    RecordsTable table = state.table();
    // Only the copy is blanked; the cell goes on showing what it held.
    if (stage_ == RecordsStage::WaitingForName)
        table.names[std::size_t(entryRow_)].clear();
    const WriteOutcome written = writeRecordsFile(texts::RecordsFileName, table);
    if (written.ok) {
        failureShown_ = false;
        return;
    }
    if (failureShown_)
        return; // the player knows already, and nothing has been stored since
    // Set before the box opens, so that another failed write while it is up does not open a second
    // one.
    failureShown_ = true;
    dialogs_.message(texts::RecordsUnwritable.arg(texts::RecordsFileName, written.reason));
}

void RecordsRules::windowClosing() {
    if (stage_ == RecordsStage::Unloading || stage_ == RecordsStage::Closed)
        return;
    if (stage_ == RecordsStage::WaitingForName)
        state.setName(entryRow_, QString()); // as a Cancel leaves it
    stage_ = RecordsStage::Open;
    writeRecords();
    stage_ = RecordsStage::Unloading;
}

std::optional<int> RecordsRules::enterResult(double result) {
    if (stage_ != RecordsStage::Open || !fileReadable_)
        return std::nullopt;
    const std::optional<int> row = entryRow(state.table(), result);
    if (!row)
        return row;
    insertResult(state, *row, result);
    // Both are set before the write, which blanks the name in entryRow_ only at this stage.
    stage_ = RecordsStage::WaitingForName;
    entryRow_ = *row;
    writeRecords();
    return row;
}

void RecordsRules::nameGiven(int row, const QString& typed) {
    if (stage_ != RecordsStage::WaitingForName || entryRow_ != row)
        return;
    // The stage changes first: still at WaitingForName, writeRecords would store the row without
    // the name set here.
    stage_ = RecordsStage::Open;
    entryRow_ = -1;
    state.setName(row, nameForFile(typed));
    writeRecords();
}

} // namespace vuklan
