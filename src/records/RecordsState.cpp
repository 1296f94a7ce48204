// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/RecordsState.h"

#include "forms/SetIfChanged.h"

namespace vuklan {

namespace {
// What every cell shows besides its text: the system window colours, always shown.
const VbColor kCellBack = colors::SystemWindow;
// view() hands out the addresses of these constants, so they must outlive the labels that read
// them.
const VbColor kCellFore = colors::SystemWindowText;
const bool kShown = true;
} // namespace

// A row outside 0 to 9 makes at() throw std::out_of_range; -1 turns into a huge index in the cast.
void RecordsState::set(RecordsCell cell, int row, const QString& text) {
    QString& current = cell == RecordsCell::Score ? table_.scores.at(std::size_t(row))
                                                  : table_.names.at(std::size_t(row));
    setIfChanged(current, text, [&] {
        if (observer_)
            observer_->cellChanged(cell, row);
    });
}

void RecordsState::setName(int row, const QString& name) {
    set(RecordsCell::Name, row, name);
}

void RecordsState::setScore(int row, const QString& score) {
    set(RecordsCell::Score, row, score);
}

// Goes cell by cell, since assigning the whole table would bypass the observer. Rows whose texts
// are unchanged cause no call.
void RecordsState::setTable(const RecordsTable& table) {
    for (int row = 0; row < kRecordRows; ++row) {
        setName(row, table.names[std::size_t(row)]);
        setScore(row, table.scores[std::size_t(row)]);
    }
}

// The view points into this state, which must stay in place while a label uses it.
LabelView RecordsState::view(RecordsCell cell, int row) const {
    const QString& text = cell == RecordsCell::Score ? score(row) : name(row);
    return {&kCellBack, &kCellFore, &text, &kShown};
}

} // namespace vuklan
