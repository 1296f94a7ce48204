// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Text files of the game hold one byte per character in Windows-1251.

#include <QByteArray>
#include <QString>

namespace vuklan {

QString decodeCp1251(QByteArrayView bytes);
// A character that Windows-1251 cannot hold becomes "?".
QByteArray encodeCp1251(QStringView text);

} // namespace vuklan
