// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "runtime/Dialogs.h"

namespace vuklan {

// The message and input boxes as the player sees them: modal, under the title "Vuklan".
class QtDialogs final : public Dialogs {
public:
    void rtcMsgBox(const QString& prompt) override;
    QString rtcInputBox(const QString& prompt) override;
};

} // namespace vuklan
