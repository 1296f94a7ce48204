// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the game needs of the application before its first window: fonts, icon, the Russian texts
// of the standard boxes, the generator and the boxes, and an orderly end when the program is
// ended from outside.

#include "forms/Random.h"
#include "forms/widgets/QtDialogs.h"
#include "records/window/RecordsWindow.h"
#include "session/QuitSignals.h"

#include <QObject>

class QTranslator;

namespace vuklan {

class GameApplication : public QObject {
public:
    GameApplication();

    RandomSource& random() { return random_; }
    Dialogs& dialogs() { return dialogs_; }
    // The records window: it outlives the main window, until the program ends.
    RecordsWindowHolder& records() { return records_; }

    // A second start in the game folder: the game's windows come to the front, with the
    // launcher's activation token and startup id where it gave them.
    static void bringToFront(const QString& activationToken, const QString& startupId);

private:
    EngineRandom random_;
    QtDialogs dialogs_;
    RecordsWindowHolder records_{dialogs_};
    QuitSignals signals_;
    QTranslator* translator_ = nullptr;
};

} // namespace vuklan
