// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A window brought back to the player: out of the task bar, in front of the others, and asked
// for the keyboard (the window manager or compositor may still refuse).

class QWidget;

namespace vuklan {

// Un-minimises the window, shows it where it is hidden, raises it and activates it.
void raiseWindow(QWidget* window);

} // namespace vuklan
