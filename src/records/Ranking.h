// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a result goes in the records table: fewer squares left closed is better.

#include "records/RecordsState.h"

#include <optional>

namespace vuklan {

// The first row from the top whose score (as a number) is not smaller than the result.
std::optional<int> entryRow(const RecordsTable& table, double result);

// Moves rows row..8 one down (the last row drops out) and puts the result in the row, its name
// left as the row had it. The moved scores are rewritten as the text of their numeric value.
void insertResult(RecordsState& state, int row, double result);

// A name as it may stand in the file: one line (a line break becomes a blank), no longer than a
// line the file is read with.
QString nameForFile(QString typed);

} // namespace vuklan
