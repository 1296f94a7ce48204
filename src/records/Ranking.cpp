// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/Ranking.h"

#include "forms/Conversions.h"
#include "records/RecordsFile.h"

namespace vuklan {

std::optional<int> entryRow(const RecordsTable& table, double result) {
    for (int row = 0; row < kRecordRows; ++row)
        if (!(result > textToNumber(table.scores[std::size_t(row)])))
            return row;
    return std::nullopt;
}

void insertResult(RecordsState& state, int row, double result) {
    // Bottom row first, so each row is moved before it is overwritten.
    for (int target = kRecordRows - 1; target > row; --target)
        state.setScore(target, numberToText(textToNumber(state.score(target - 1))));
    state.setScore(row, numberToText(result));
    for (int target = kRecordRows - 1; target > row; --target)
        state.setName(target, state.name(target - 1));
}

QString nameForFile(QString typed) {
    typed.truncate(kMaxRecordLineBytes); // one byte a character in the file
    typed.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    typed.replace(QLatin1Char('\r'), QLatin1Char(' '));
    typed.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return typed;
}

} // namespace vuklan
