// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the records window's cells show: the ten names and ten scores of the records table, held
// once. The cells draw from it, and its setters tell an observer of every real change, as the
// main window's state does.

#include "forms/LabelState.h"
#include "records/RecordsTable.h"

namespace vuklan {

// The cells of the records window, named as in its design.
enum class RecordsCell {
    Score, // Label1: a score cell, the right-hand column
    Name,  // Label2: a name cell, the left-hand column
};

class RecordsObserver {
public:
    virtual ~RecordsObserver() = default;
    virtual void cellChanged(RecordsCell cell, int row) = 0;
};

class RecordsState {
public:
    // Empty cells, as the window stands before the file is read into it.
    RecordsState() = default;
    explicit RecordsState(const RecordsTable& table) : table_(table) {}

    void setObserver(RecordsObserver* observer) { observer_ = observer; }

    const RecordsTable& table() const { return table_; }
    const QString& name(int row) const { return table_.names.at(std::size_t(row)); }
    const QString& score(int row) const { return table_.scores.at(std::size_t(row)); }

    // Each setter tells the observer only when the text really changes.
    void setName(int row, const QString& name);
    void setScore(int row, const QString& score);
    void setTable(const RecordsTable& table);

    // Where a cell's widget reads what it draws.
    LabelView view(RecordsCell cell, int row) const;

private:
    void set(RecordsCell cell, int row, const QString& text);

    // The cells view these strings: they are assigned one by one, never replaced, so each stays
    // where it is for the state's life.
    RecordsTable table_;
    RecordsObserver* observer_ = nullptr;
};

} // namespace vuklan
