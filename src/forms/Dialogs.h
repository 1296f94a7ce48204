// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The modal boxes of the run time. The windows use the Qt boxes; tests put in a scripted pair.

#include <QString>

namespace vuklan {

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // A message with one OK button under the application title.
    virtual void message(const QString& prompt) = 0;
    // Asks for a text under the application title; gives an empty text on Cancel.
    virtual QString askText(const QString& prompt) = 0;
};

} // namespace vuklan
