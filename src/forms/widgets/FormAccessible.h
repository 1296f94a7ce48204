// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What assistive technology (AT-SPI on Linux, through Qt's accessibility) is told of a form:
// every label with a role and a name, a button's press doing its Click, and each grid as a table
// whose cells carry their row and column. Its cells stand in the table alone, not again among
// the window's own children.

namespace vuklan {

// Lets Qt's accessibility ask for the interfaces of the forms' windows, labels and grids. Called
// by every window of the game; the first call does it.
void installFormAccessibility();

} // namespace vuklan
