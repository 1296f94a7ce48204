// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/widgets/RaiseWindow.h"

#include <QWidget>

namespace vuklan {

// Clears only the minimised bit, so a maximised window returns maximised; shows it before raising
// and activating.
void raiseWindow(QWidget* window) {
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace vuklan
