// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The records tables the tests start from: ten names, a to j, with the scores 10 to 100, and ten
// results of 100; and the lines and the file of a table.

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

// Ten results of 100, of "Игрок 0" to "Игрок 9" in Windows-1251: any result enters at the top.
inline QList<QByteArray> allHundredsLines() {
    QList<QByteArray> lines;
    for (int row = 0; row < 10; ++row)
        lines << QByteArray("\xC8\xE3\xF0\xEE\xEA ") + QByteArray::number(row); // "Игрок N"
    for (int row = 0; row < 10; ++row)
        lines << "100";
    return lines;
}
// Their file, each line ended by CR LF.
inline QByteArray allHundreds() {
    return crlfLines(allHundredsLines());
}

} // namespace vuklan
