// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Colours in the game's own values: blue-green-red from the high byte down, and a value with the
// high bit set names a system colour. Keeping them as numbers makes "marked" an exact comparison.

#include <cstdint>

class QColor;
class QPalette;

namespace vuklan {

using VbColor = std::uint32_t;

namespace colors {
inline constexpr VbColor White = 0x00FFFFFF;
inline constexpr VbColor Blue = 0x00FF0000;
inline constexpr VbColor Yellow = 0x0000FFFF;
inline constexpr VbColor Red = 0x000000FF;
inline constexpr VbColor DarkBlue = 0x00800000;
inline constexpr VbColor LightGrey = 0x00E0E0E0;
inline constexpr VbColor SystemWindow = 0x80000005;
inline constexpr VbColor SystemWindowText = 0x80000008;
} // namespace colors

// Turns a colour value into a Qt colour; system colours come from the palette.
QColor toQColor(VbColor value, const QPalette& palette);

// The standard light colour scheme that the windows were designed on: their system colours come
// from it, never from the desktop's palette, so that they look as designed under any theme.
QPalette designPalette();

} // namespace vuklan
