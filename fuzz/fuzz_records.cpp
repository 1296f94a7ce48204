// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a records file of any bytes: never a crash or a hang, always ten names and ten scores,
// and what was read, written and read again gives the same 20 texts.

#include "records/RecordsFile.h"

#include <QBuffer>

#include <cstdint>
#include <cstdlib>

using namespace vuklan;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer input(&bytes);
    input.open(QIODevice::ReadOnly);
    const RecordsRead read = readRecordsFrom(input);
    if (read.status != ReadStatus::Ok)
        std::abort();

    for (const QString& text : read.table.names)
        if (text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')) ||
            text.size() > kMaxRecordLineBytes)
            std::abort();

    QByteArray written = recordsFileBytes(read.table);
    if (written.count("\r\n") < 20)
        std::abort();
    QBuffer again(&written);
    again.open(QIODevice::ReadOnly);
    const RecordsRead reread = readRecordsFrom(again);
    if (!(reread.table == read.table))
        std::abort();
    return 0;
}
