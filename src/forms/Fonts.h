// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The fonts of both windows as designed, with the metric-compatible fonts that stand in for them
// where they are missing.

#include <QFont>

namespace vuklan {

// MS Sans Serif 8.25 regular (the windows' own) and bold; Times New Roman bold at 15.75, 12 and
// 11.25 points (the records cells).
enum class FontId { Window, SansBold, Times15, Times12, Times11 };

// Names the stand-ins for the designed families; call once, before any window is made.
void installFontSubstitutes();

QFont designFont(FontId id);

} // namespace vuklan
