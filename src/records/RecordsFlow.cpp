// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/RecordsFlow.h"

#include "forms/Conversions.h"
#include "forms/Dialogs.h"
#include "records/RecordsRules.h"
#include "texts/Texts.h"

namespace vuklan {

RecordsFlow::RecordsFlow(RecordsWindows& windows, Dialogs& dialogs)
    : windows_(windows), dialogs_(dialogs) {}

RecordsRules& RecordsFlow::open() {
    if (RecordsRules* open = windows_.loaded()) {
        open->writeRecords();
        return *open;
    }
    return windows_.load();
}

void RecordsFlow::showRecords() {
    RecordsRules& records = open();
    records.readRecords();
    // A file that cannot be read is told in a box, which may outlive the window.
    if (windows_.isOpen())
        windows_.show();
}

void RecordsFlow::giveUp(double result) {
    RecordsRules& records = open();
    windows_.show();
    records.readRecords();
    // Nothing entered into a table whose file could not be read would be kept: ask no name.
    if (!windows_.isOpen() || !records.fileReadable())
        return;
    // The result is on the disk before the name is asked.
    const std::optional<int> row = records.enterResult(result);
    if (!windows_.isOpen())
        return;
    if (!row) {
        windows_.announce(texts::RecordNotEntered.arg(numberToText(result)));
        return;
    }
    const QString typed = dialogs_.askText(texts::NamePrompt);
    // The window may have been closed while the box was open (the program was ended): then the
    // entry is stored already, and the name comes too late.
    if (windows_.isOpen()) {
        records.nameGiven(*row, typed);
        // The box was asked for while the records window was still on its way to the front, so
        // the main window owns it and gets the focus back: the player goes on in the records.
        windows_.show();
        windows_.announce(texts::RecordEntered.arg(numberToText(result)).arg(*row + 1));
    }
}

} // namespace vuklan
