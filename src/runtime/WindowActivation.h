// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Bringing the game's window to the front when a second start asks for it, with the token that
// the desktop's launcher gave that start: on Wayland an xdg-activation token, on X11 a startup
// notification id. Qt 6.4 has no call for either, and a window that asks on its own, without
// the launcher's token, is refused by the compositor.

class QByteArray;
class QWindow;

namespace vuklan {

// Asks the Wayland compositor to activate the window with the token. False where nothing could
// be asked: not on Wayland, no token, a window not yet shown, or a compositor without
// xdg-activation. The compositor may still refuse; it never says so.
bool activateWithToken(QWindow* window, const QByteArray& token);

// Marks the window as wanting attention (urgent), for when the compositor did not activate it:
// on Wayland through xdg-activation with a token of the game's own, elsewhere through Qt.
void askForAttention(QWindow* window);

// On Wayland: asks the compositor to activate the window on behalf of the player's last input
// to focused, another window of the game that has the keyboard now. False where nothing could be
// asked.
bool activateAfterInput(QWindow* window, QWindow* focused);

// On X11: tells the desktop that the start with this startup notification id is over (it hands
// over to the running game), so that its busy cursor and "starting" entry go. False where
// nothing was sent.
bool endStartupNotification(QWindow* window, const QByteArray& startupId);

} // namespace vuklan
