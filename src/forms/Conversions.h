// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Numbers pass through captions as decimal text.

#include <QString>

namespace vuklan {

// The leading decimal number of a text (blanks before it skipped, a sign, digits, a fraction and an
// exponent), 0 when the text does not begin with one: what the game reads back from a caption.
double textToNumber(QStringView text);

// The shortest decimal text of a number, with no leading blank: "3", "42", "0.5".
QString numberToText(double value);

} // namespace vuklan
