// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFileDevice>
#include <QString>

namespace vuklan {

// Why a file operation failed, in words for the player (Russian), with the system's own words.
QString fileErrorReason(const QFileDevice& file);
// The same for a system call that failed with the error number.
QString systemErrorReason(int error);
// The same for an open that failed with the error number.
QString openErrorReason(int error);

} // namespace vuklan
