// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a failed file operation means to the player: the reason in Russian words, with the
// system's own words where it has them.

#include <QFileDevice>
#include <QString>

namespace vuklan {

// Why a file operation failed, in words for the player (Russian), with the system's own words.
QString fileErrorReason(const QFileDevice& file);
// The same for a system call that failed with the error number; otherwise is the words for a
// cause the player can do nothing about (a write error, a file that does not open).
QString systemErrorReason(int error, const QString& otherwise);

} // namespace vuklan
