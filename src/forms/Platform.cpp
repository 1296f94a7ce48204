// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/Platform.h"

#include <QGuiApplication>

namespace vuklan {

// Both tests match the start of Qt's platform name, so both are false on "offscreen".
bool onWayland() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

bool onX11() {
    return QGuiApplication::platformName().startsWith(QLatin1String("xcb"));
}

} // namespace vuklan
