// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a label of a form holds at run time: the properties the game reads and sets.

#include "forms/Colors.h"

#include <QString>

namespace vuklan {

struct LabelState;

// Where a label's widget finds the properties it draws; they may be kept elsewhere than in one
// LabelState (the field keeps its squares' colours side by side, for the pointer-move path). A
// view owns nothing: what it points into is its window's state, made before the window's
// controls and gone after them, or a fixed label's own properties.
struct LabelView {
    const VbColor* back;
    const VbColor* fore;
    const QString* caption;
    const bool* visible;
};

struct LabelState {
    VbColor back = colors::SystemWindow;
    VbColor fore = colors::SystemWindowText;
    QString caption;
    bool visible = true;

    LabelView view() const { return {&back, &fore, &caption, &visible}; }
};

} // namespace vuklan
