// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's own log: what it quietly does without (a handover socket that cannot be made, a
// signal pipe that fails, a picture that does not load), and what its boxes told the player.
// Off by default; a player or a developer turns it on with QT_LOGGING_RULES="vuklan.info=true".

#include <QLoggingCategory>

namespace vuklan {

Q_DECLARE_LOGGING_CATEGORY(lcGame)

} // namespace vuklan
