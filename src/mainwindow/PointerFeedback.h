#pragma once
// The clickable labels light up under the pointer and go back when it crosses the window's own
// background. The labels' colours are the only record of what is lit.

#include "game/MainFormState.h"

void Label8_MouseMove(MainFormState& state, int index);
void Label3_MouseMove(MainFormState& state);
void Label9_MouseMove(MainFormState& state);
void Form_MouseMove(MainFormState& state);
