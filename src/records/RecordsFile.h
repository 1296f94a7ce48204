// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The records file: 20 lines, the names of rows 0 to 9 and then their scores, in Windows-1251,
// every line ended by CR LF.

#include "files/TextFile.h"
#include "records/RecordsTable.h"

#include <QIODevice>

namespace vuklan {

struct RecordsRead {
    ReadStatus status = ReadStatus::Ok;
    RecordsTable table; // the start table stands in for whatever could not be read
    QString reason;
};

// Longer than any name a player types; a longer line is cut there.
inline constexpr qsizetype kMaxRecordLineBytes = qsizetype(64) * 1024;

// Reads the file at the path.
RecordsRead readRecordsFile(const QString& path);
// Reads a records file's bytes from an open device.
RecordsRead readRecordsFrom(QIODevice& device);

// Replaces the file whole; on failure the old file stays as it was.
WriteOutcome writeRecordsFile(const QString& path, const RecordsTable& table);

// The bytes of the file for a table.
QByteArray recordsFileBytes(const RecordsTable& table);

} // namespace vuklan
