// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Places and sizes are designed in twips; 15 twips make one device-independent pixel.

#include <QRect>

namespace vuklan {

constexpr int twips(int t) {
    return t / 15;
}

constexpr QRect twipsRect(int left, int top, int width, int height) {
    return QRect(twips(left), twips(top), twips(width), twips(height));
}

} // namespace vuklan
