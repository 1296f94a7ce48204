#pragma once
// What a label of a form holds at run time: the properties the game reads and sets.

#include "runtime/Colors.h"

#include <QString>

struct LabelState {
    VbColor back = colors::SystemWindow;
    VbColor fore = colors::SystemWindowText;
    QString caption;
    bool visible = true;
};
