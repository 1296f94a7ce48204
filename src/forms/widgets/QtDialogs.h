// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "forms/Dialogs.h"

namespace vuklan {

// The message and input boxes as the player sees them: modal, under the title "Vuklan", owned by
// the game's window that is active, so that the window manager keeps them with it, and with no
// button to minimise or maximise them. While one is open, a click or a key on a window it blocks
// brings it back to the front, should it have been minimised or gone behind.
class QtDialogs final : public Dialogs {
public:
    void message(const QString& prompt) override;
    QString askText(const QString& prompt) override;

    // The open box, if any, un-minimised, in front and active.
    static void bringOpenBoxToFront();
};

} // namespace vuklan
