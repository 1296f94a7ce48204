// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A screen reader for tests: it listens and keeps every text it was told.

#include "forms/Announcer.h"

#include <QStringList>

namespace vuklan {

class RecordingAnnouncer final : public Announcer {
public:
    QStringList heard;
    bool on = true;

    bool listening() const override { return on; }
    void announce(const QString& text) override { heard << text; }
    // The last text heard, and forget all.
    QString take() {
        const QString last = heard.isEmpty() ? QString() : heard.last();
        heard.clear();
        return last;
    }
};

} // namespace vuklan
