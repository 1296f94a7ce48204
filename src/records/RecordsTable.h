// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The ten best results, row 0 at the top and best. Scores are texts: they are only read as numbers
// when a result is entered.

#include <QString>

#include <array>

namespace vuklan {

inline constexpr int kRecordRows = 10;

struct RecordsTable {
    std::array<QString, kRecordRows> names;
    std::array<QString, kRecordRows> scores;

    // The table of a first run: no names, and a score every result reaches.
    static RecordsTable startTable() {
        RecordsTable table;
        table.scores.fill(QStringLiteral("100"));
        return table;
    }

    friend bool operator==(const RecordsTable&, const RecordsTable&) = default;
};

} // namespace vuklan
