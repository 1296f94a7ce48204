// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Bringing the game's window to the front when a second start asks for it, with the token that
// the desktop's launcher gave that start: on Wayland an xdg-activation token, on X11 a startup
// notification id. Qt 6.4 has no call for either, and a window that asks on its own, without
// the launcher's token, is refused by the compositor.

#include <functional>

class QByteArray;
class QWindow;

namespace vuklan {

// Loads at once what the calls below need on this display: on Wayland the module of the game's
// own (nothing elsewhere). Done at start, so that a game still running when the package is
// updated keeps the module of its own build.
void prepareActivation();

// Asks the Wayland compositor to activate the window with the token. False where nothing could
// be asked: not on Wayland, no token, a window not yet shown, or a compositor without
// xdg-activation. The compositor may still refuse; it never says so.
bool activateWithToken(QWindow* window, const QByteArray& token);

// On X11: asks the window manager to activate the window with the launch time that the
// launcher put at the end of the startup notification id ("..._TIME<n>"), as the toolkits of the
// desktop's own programs do: a window manager that prevents focus stealing gives the front to a
// start the player made after their last input elsewhere. False where nothing was asked (not on
// X11, or no launch time).
bool activateWithLaunchTime(QWindow* window, const QByteArray& startupId);

// Whether the desktop has made the window active: on X11 as the window manager says (Qt counts
// its own request for the front as done), elsewhere as Qt says.
bool activeOnDesktop(QWindow* window);

// Marks the window as wanting attention (urgent), for when the compositor did not activate it:
// on Wayland through xdg-activation with a token of the game's own; on X11 with the ICCCM
// urgency hint and the desktop's "demands attention" state, both gone once the window manager
// makes the window active.
void askForAttention(QWindow* window);

// On Wayland: from now on, calls pressed with the game's window under the pointer at each press
// of one of its buttons, after Qt has seen the press; an empty function stops the calls. The
// presses are watched on a pointer of the game's own, so also those that Qt drops (on a window
// that a box blocks).
void watchPointerPresses(std::function<void(QWindow*)> pressed);

// On Wayland: asks the compositor to activate the window on behalf of the player's last press
// on one of the game's windows (its serial, which a compositor such as GNOME's takes as the
// player's own click, where the release's is refused), or where none was seen, of the last input
// to focused, another window of the game that has the keyboard now. False where nothing could be
// asked.
bool activateAfterInput(QWindow* window, QWindow* focused);

// On X11: tells the desktop that the start with this startup notification id is over (it hands
// over to the running game), so that its busy cursor and "starting" entry go. False where
// nothing was sent.
bool endStartupNotification(QWindow* window, const QByteArray& startupId);

} // namespace vuklan
