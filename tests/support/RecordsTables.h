// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The records table the tests start from: ten names, a to j, with the scores 10 to 100; and the
// lines and the file of a table.

#include "FileHelpers.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace vuklan {

inline const QStringList kNames{"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"};
inline const QStringList kTens{"10", "20", "30", "40", "50", "60", "70", "80", "90", "100"};

// The lines of a records file: the names, then the scores.
inline QList<QByteArray> tableLines(const QStringList& names, const QStringList& scores) {
    QList<QByteArray> lines;
    for (const QString& n : names)
        lines << n.toLatin1();
    for (const QString& s : scores)
        lines << s.toLatin1();
    return lines;
}

// The file of the table above, each line ended by CR LF.
inline QByteArray tableFile() {
    return crlfLines(tableLines(kNames, kTens));
}

} // namespace vuklan
