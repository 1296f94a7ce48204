// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/Game.h"

namespace vuklan {

// The labels' colours are the only record of what is lit. Each colour is set once, to its final
// value, so a label whose colours hold already is not repainted.

void Game::paintMenu(int highlighted) {
    // Every menu label plain, except the one under the pointer (-1: none).
    for (int k = 0; k < kMenuLabels; ++k) {
        const bool lit = k == highlighted;
        state.setBackColor(Control::Menu, k, lit ? colors::Blue : colors::White);
        state.setForeColor(Control::Menu, k, lit ? colors::White : colors::Blue);
    }
}

void Game::hoverMenu(std::int16_t index) {
    paintMenu(index);
}

void Game::hoverSkip() {
    state.setBackColor(Control::Skip, 0, colors::Yellow);
}

void Game::hoverGiveUp() {
    state.setBackColor(Control::GiveUp, 0, colors::Yellow);
}

void Game::hoverBackground() {
    state.setBackColor(Control::Skip, 0, colors::White);
    state.setBackColor(Control::GiveUp, 0, colors::White);
    paintMenu(-1);
}

} // namespace vuklan
