// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/Log.h"

namespace vuklan {

// Warnings and worse would show by default; the game logs only information, so nothing does.
Q_LOGGING_CATEGORY(lcGame, "vuklan", QtWarningMsg)

} // namespace vuklan
