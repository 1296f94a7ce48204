// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/MainForm.h"

namespace vuklan {

// The labels' colours are the only record of what is lit. Each colour is set once, to its final
// value, so a label whose colours hold already is not repainted.

void MainForm::paintMenu(int highlighted) {
    // Every menu label plain, except the one under the pointer (-1: none).
    for (int k = 0; k < kMenuLabels; ++k) {
        const bool lit = k == highlighted;
        state.setBackColor(Control::Label8, k, lit ? colors::Blue : colors::White);
        state.setForeColor(Control::Label8, k, lit ? colors::White : colors::Blue);
    }
}

void MainForm::Label8_MouseMove(std::int16_t index) {
    paintMenu(index);
}

void MainForm::Label3_MouseMove() {
    state.setBackColor(Control::Label3, 0, colors::Yellow);
}

void MainForm::Label9_MouseMove() {
    state.setBackColor(Control::Label9, 0, colors::Yellow);
}

void MainForm::Form_MouseMove() {
    state.setBackColor(Control::Label3, 0, colors::White);
    state.setBackColor(Control::Label9, 0, colors::White);
    paintMenu(-1);
}

} // namespace vuklan
