// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rules of a game as a screen reader's user has them: scripted deals and boxes, and a reader
// that keeps every text it was told.

#include "game/Game.h"
#include "RecordingAnnouncer.h"
#include "ScriptedDialogs.h"
#include "ScriptedRandom.h"

namespace vuklan {

struct HeardGame {
    ScriptedRandom random;
    ScriptedDialogs dialogs;
    RecordingAnnouncer reader;
    Game form{random, dialogs};
    HeardGame() { form.setAnnouncer(&reader); }

    // The next deal gives this kind.
    void deals(int kind) { random.push((kind + 0.5) / kPieceKinds); }
};

} // namespace vuklan
