#include "mainwindow/PointerFeedback.h"

namespace {
// Every menu label plain, except the one under the pointer (-1: none). Each colour is set once,
// to its final value, so an unchanged label is not repainted.
void paintMenu(MainFormState& state, int highlighted) {
    for (int k = 0; k < kMenuLabels; ++k) {
        const bool lit = k == highlighted;
        state.setBackColor(Control::Label8, k, lit ? colors::Blue : colors::White);
        state.setForeColor(Control::Label8, k, lit ? colors::White : colors::Blue);
    }
}
} // namespace

void Label8_MouseMove(MainFormState& state, int index) {
    paintMenu(state, index);
}

void Label3_MouseMove(MainFormState& state) {
    state.setBackColor(Control::Label3, 0, colors::Yellow);
}

void Label9_MouseMove(MainFormState& state) {
    state.setBackColor(Control::Label9, 0, colors::Yellow);
}

void Form_MouseMove(MainFormState& state) {
    state.setBackColor(Control::Label3, 0, colors::White);
    state.setBackColor(Control::Label9, 0, colors::White);
    paintMenu(state, -1);
}
