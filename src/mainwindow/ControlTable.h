// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every control of the main window at its designed place, one row each. Labels whose properties
// the game changes are bound to its state; the others carry their design values here.

#include "forms/Fonts.h"
#include "game/GameState.h"

#include <QString>

#include <optional>
#include <span>

namespace vuklan {

enum class ControlKind { Label, ComboBox, TextBox };

struct ControlSpec {
    const char* name;
    ControlKind kind;
    std::optional<Control> bound; // the state's label it shows
    int index;                    // element of a control array
    int left, top, width, height; // twips
    FontId font;
    QString caption; // labels that the game never changes
    VbColor fore;
    VbColor back;
    QString toolTip;
};

std::span<const ControlSpec> mainWindowControls();

// The object name of a control's widget: its name, and for an element of the menu array its
// index after it ("Label80" .. "Label83").
QString controlObjectName(const char* name, int index);

// The field squares and preview cells, which stand in grids.
QRect squareRect(int square);
QRect previewCellRect(int cell);

// The designed client area of the main window, in pixels.
inline constexpr int kClientWidth = 5070 / 15;
inline constexpr int kClientHeight = 4725 / 15;

} // namespace vuklan
