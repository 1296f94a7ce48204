// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a screen reader is told after an action: squares opened, the next piece and the like. The
// window shows nothing of it. The windows put in one that speaks through assistive technology;
// tests put in one that records.

#include <QString>

namespace vuklan {

class Announcer {
public:
    virtual ~Announcer() = default;
    // Whether anyone listens; when no one does, the texts need not be made at all.
    virtual bool listening() const = 0;
    virtual void announce(const QString& text) = 0;
};

} // namespace vuklan
