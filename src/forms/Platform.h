// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which display the game runs on, as Qt's platform plugin says (its variants included, such as
// "wayland-egl" or "xcb_egl"). Asked once the application exists.

namespace vuklan {

bool onWayland();
bool onX11();

} // namespace vuklan
