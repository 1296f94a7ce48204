// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One game per game folder, so that two games never overwrite each other's records. A lock file
// in the folder tells whether a game runs there; a second start in that folder connects to the
// running game's socket (in the user's own runtime folder), which brings that game to the front,
// and ends. A lock left by a game that was killed is taken over; a folder where no lock can be
// made still gets its game.

#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

class QSocketNotifier;

namespace vuklan {

class SingleCopy final : public QObject {
    Q_OBJECT

public:
    explicit SingleCopy(const QString& folder);
    ~SingleCopy() override;

    // A game ran in the folder already: it has been asked to come to the front, and this start
    // has nothing more to do.
    bool handedOver() const { return handedOver_; }

    // The lock file and the socket for a folder.
    static QString lockPath(const QString& folder);
    static QString socketPath(const QString& folder);

Q_SIGNALS:
    // In the running game: a second start in its folder wants it in front.
    void frontRequested();

private:
    void listen();
    void accept();

    QString folder_;
    std::unique_ptr<QLockFile> lock_;
    int listening_ = -1;
    QSocketNotifier* notifier_ = nullptr;
    bool handedOver_ = false;
};

} // namespace vuklan
