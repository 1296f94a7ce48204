// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's fonts as designed, with the metric-compatible fonts that stand in for them where
// they are missing.

#include <QFont>

namespace vuklan {

enum class FontId { Window, SansBold, Times15, Times12 };

// Names the stand-ins for the designed families; call once, before any window is made.
void installFontSubstitutes();

QFont designFont(FontId id);

} // namespace vuklan
