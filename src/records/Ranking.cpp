#include "records/Ranking.h"

#include "records/RecordsFile.h"
#include "runtime/Conversions.h"

std::optional<int> entryRow(const RecordsTable& table, double result) {
    for (int row = 0; row < kRecordRows; ++row)
        if (!(result > rtcR8ValFromBstr(table.scores[std::size_t(row)])))
            return row;
    return std::nullopt;
}

void enterResult(RecordsTable& table, int row, double result) {
    for (int target = kRecordRows - 1; target > row; --target) {
        table.scores[std::size_t(target)] =
            numberToText(rtcR8ValFromBstr(table.scores[std::size_t(target - 1)]));
    }
    table.scores[std::size_t(row)] = numberToText(result);
    for (int target = kRecordRows - 1; target > row; --target)
        table.names[std::size_t(target)] = table.names[std::size_t(target - 1)];
}

QString nameForFile(QString typed) {
    typed.truncate(kMaxRecordLineBytes); // one byte a character in the file
    typed.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    typed.replace(QLatin1Char('\r'), QLatin1Char(' '));
    typed.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return typed;
}
