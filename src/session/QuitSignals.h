// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Turns SIGTERM, SIGINT and SIGHUP into a Qt signal on the user-interface thread, so that ending
// the program from outside runs the same orderly close as the player's own. Once this object is
// gone, on the program's way out, the three signals are ignored: a late one cannot cut short the
// writing of the records or the release of the folder's lock.

#include <QObject>

class QSocketNotifier;

namespace vuklan {

class QuitSignals : public QObject {
    Q_OBJECT
public:
    explicit QuitSignals(QObject* parent = nullptr);
    ~QuitSignals() override;

Q_SIGNALS:
    // Once for each batch of signals that came while the event loop was busy.
    void quitRequested(int signalNumber);

private:
    void readSignals();
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace vuklan
