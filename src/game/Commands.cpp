// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/Dialogs.h"
#include "game/MainForm.h"
#include "texts/Texts.h"

namespace vuklan {

void MainForm::Label8_Click(std::int16_t index) {
    // Four separate tests, each on the same index.
    if (index == 0)
        NewGame();
    if (index == 2 && windows_)
        windows_->showRecordsWindow();
    if (index == 1)
        dialogs_.rtcMsgBox(texts::HelpText);
    if (index == 3 && windows_)
        windows_->Unload();
}

void MainForm::Label9_Click() {
    if (windows_)
        windows_->enterResultOf(state.label(Control::Label7).caption);
}

} // namespace vuklan
