// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/Dialogs.h"
#include "game/Game.h"
#include "texts/Texts.h"

namespace vuklan {

void Game::menuCommand(std::int16_t index) {
    // Four separate tests, each on the same index.
    if (index == kMenuNewGame)
        newGame();
    if (index == kMenuRecords && windows_)
        windows_->showRecordsWindow();
    if (index == kMenuHelp)
        dialogs_.message(texts::HelpText);
    if (index == kMenuExit && windows_)
        windows_->closeMainWindow();
}

void Game::giveUp() {
    if (windows_)
        windows_->enterResultOf(captionNumber(Control::Remaining));
}

} // namespace vuklan
