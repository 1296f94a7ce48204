// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFileDevice>
#include <QString>

namespace vuklan {

// Why a file operation failed, in words for the player (Russian), with the system's own words.
QString fileErrorReason(const QFileDevice& file);

} // namespace vuklan
