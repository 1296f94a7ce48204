// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the windows' states change a property: only to a value it does not hold yet, and then
// whoever draws it is told.

namespace vuklan {

// Sets the property to the value and calls changed() when that is a change; says whether it was.
template <typename T, typename Changed>
bool setIfChanged(T& property, const T& value, Changed&& changed) {
    if (property == value)
        return false;
    property = value;
    changed();
    return true;
}

} // namespace vuklan
