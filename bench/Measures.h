// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the bench's programs read of themselves: the steady clock that a parent and its child
// share, and the memory the process holds.

#include <QByteArray>
#include <QFile>

#include <chrono>
#include <cstdint>

namespace vuklan {

inline std::int64_t nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The resident memory of this process, in MiB; 0 where the system does not tell it.
inline double residentMiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

} // namespace vuklan
