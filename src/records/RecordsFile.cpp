// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/RecordsFile.h"

#include "files/Cp1251.h"
#include "files/TextFile.h"

namespace vuklan {

namespace {
QList<QByteArray> fileLines(const RecordsTable& table) {
    QList<QByteArray> lines;
    lines.reserve(qsizetype(2) * kRecordRows);
    for (const QString& name : table.names)
        lines.append(encodeCp1251(name));
    for (const QString& score : table.scores)
        lines.append(encodeCp1251(score));
    return lines;
}

// Starts from the start table and overwrites only what was read. A file of 12 lines gives ten
// names and the scores of rows 0 and 1; rows 2 to 9 keep their starting scores.
RecordsRead recordsFromLines(const LinesRead& read) {
    RecordsRead result;
    result.table = RecordsTable::startTable();
    switch (read.status) {
    case ReadStatus::Missing:
        result.status = ReadStatus::Missing;
        return result;
    case ReadStatus::Unreadable:
        result.status = ReadStatus::Unreadable;
        result.reason = read.reason;
        return result;
    case ReadStatus::Ok:
        break;
    }
    // Both callers ask for at most 2 * kRecordRows lines, which keeps line - kRecordRows inside
    // the scores.
    for (qsizetype line = 0; line < read.lines.size(); ++line) {
        QString text = decodeCp1251(read.lines[line]);
        if (line < kRecordRows)
            result.table.names[std::size_t(line)] = std::move(text);
        else
            result.table.scores[std::size_t(line - kRecordRows)] = std::move(text);
    }
    return result;
}
} // namespace

RecordsRead readRecordsFile(const QString& path) {
    return recordsFromLines(readLines(path, 2 * kRecordRows, kMaxRecordLineBytes));
}

RecordsRead readRecordsFrom(QIODevice& device) {
    return recordsFromLines(readLines(device, 2 * kRecordRows, kMaxRecordLineBytes));
}

QByteArray recordsFileBytes(const RecordsTable& table) {
    return linesWithCrLf(fileLines(table));
}

WriteOutcome writeRecordsFile(const QString& path, const RecordsTable& table) {
    return writeLines(path, fileLines(table));
}

} // namespace vuklan
