// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rules of a game as a screen reader's user has them: scripted deals and boxes, and a reader
// that keeps every text it was told.

#include "GameFixture.h"
#include "RecordingAnnouncer.h"

namespace vuklan {

struct HeardGame : GameFixture {
    RecordingAnnouncer reader;
    HeardGame() { form.setAnnouncer(&reader); }
};

} // namespace vuklan
