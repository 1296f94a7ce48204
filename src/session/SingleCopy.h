// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One game per game folder, so that two games never overwrite each other's records.
//
// The folder itself is the key, never a path to it: a lock on the file ".vuklan.lock" in the
// folder (held by the system for as long as the game runs, and let go when it ends in any way),
// and a socket ".vuklan.socket" beside it, only the user's own. Another path to the same folder
// (a symlink, a bind mount, a name in another encoding) meets the same lock and socket. Where no
// socket can be made in the folder (a read-only mount), the socket is an abstract one named for
// the user and the folder's device and inode. The running game watches both names: a lock or a
// socket removed under it is put back.
//
// A second start in the folder connects to the running game, passes on the launcher's
// activation token and startup id, and ends once the game has answered. When the running game
// cannot be reached (it is stopped, or runs on another computer over a shared folder), or the
// lock file is not one the game can use, the second start opens no game and says why. A folder
// where no lock can be made at all (read-only, say) still gets its game, which cannot write
// there either.
//
// This is decided before the application starts, with plain system calls, so that a second
// start costs little and still finds its tokens in the environment.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <sys/types.h>

class QSocketNotifier;
class QTimer;

namespace vuklan {

class SingleCopy final : public QObject {
    Q_OBJECT

public:
    enum class Outcome {
        Own,        // this start runs the folder's game
        HandedOver, // a game ran in the folder already: it has been asked to the front
        Refused,    // a game runs there that cannot be asked, or the lock is broken: why()
    };

    // Takes the folder for this start, or hands over to the game that has it. The tokens are
    // what a second start passes on (by default the environment's).
    explicit SingleCopy(const QString& folder);
    SingleCopy(const QString& folder, const QByteArray& activationToken,
               const QByteArray& startupId);
    ~SingleCopy() override;

    Outcome outcome() const { return outcome_; }
    bool handedOver() const { return outcome_ == Outcome::HandedOver; }
    // For a refused start: what the player is told, in Russian.
    const QString& why() const { return why_; }

    // Starts answering second starts, once the application's event loop exists.
    void startListening();

    // The names of the lock and the socket in the game folder.
    static QString lockName();
    static QString socketName();

Q_SIGNALS:
    // In the running game: a second start in its folder wants it in front. The tokens are the
    // launcher's (empty where it gave none).
    void frontRequested(const QString& activationToken, const QString& startupId);

private:
    struct Request;

    void claim(const QByteArray& activationToken, const QByteArray& startupId);
    // The steps of the claim. Opens the folder and its lock file; false where the claim ends
    // there (no lock can be had: a game of its own; or the lock file is broken: refused).
    bool openLock();
    // Takes the lock or hands the request over to the game that holds it; false where that
    // game cannot be asked.
    bool takeOrHandOver(const QByteArray& request);
    // Says why a start whose game cannot be asked opens none.
    void refuseUnanswered();
    void refuse(const QString& why);
    // Holds the lock now open: writes who holds it and remembers which file it is.
    void hold(int lock);
    bool listen();
    int listenBeside();
    void acceptSome();
    // Reads what a connection sent so far; true once it is complete (ended, or too long).
    static bool readRequest(Request& request);
    void finish(Request& request);
    void finishPending(Request* request);
    void dropExpired();
    void serveFront();
    void watchOwnFiles();
    void readWatch();
    // Puts back the lock and the socket where they are gone from their names.
    void checkOwnFiles();

    QByteArray folderName_; // as the system spells it
    int folder_ = -1;       // the folder, open (for its names only, so also without read access)
    int lock_ = -1;         // the lock file, locked
    int listening_ = -1;
    bool inFolder_ = false; // listening at the socket's name in the folder
    struct Inode {
        dev_t device = 0;
        ino_t number = 0;
    };
    Inode lockFile_;   // the lock file held
    Inode socketFile_; // the socket made in the folder
    QSocketNotifier* notifier_ = nullptr;
    QList<Request*> pending_;  // connections that have not said everything yet
    QTimer* expiry_ = nullptr; // runs while some are pending
    // Front requests that come while one is served are served as one, the newest.
    QTimer* serving_ = nullptr;
    bool frontWaiting_ = false;
    QString waitingToken_;
    QString waitingStartupId_;
    int watch_ = -1; // inotify on the folder
    QSocketNotifier* watchNotifier_ = nullptr;
    QTimer* recheck_ = nullptr; // while the lock cannot be taken back, or nothing watches
    QTimer* settle_ = nullptr;  // from a change at the names until the folder is quiet
    Outcome outcome_ = Outcome::Own;
    QString why_;
};

} // namespace vuklan
