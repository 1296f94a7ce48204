// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/SingleCopy.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QThread>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace vuklan {

namespace {
constexpr int kWaitMs = 2000;

// The socket's address; false when the path is too long for one.
bool address(const QString& path, sockaddr_un& to) {
    const QByteArray name = QFile::encodeName(path);
    if (name.size() >= qsizetype(sizeof to.sun_path))
        return false;
    std::memset(&to, 0, sizeof to);
    to.sun_family = AF_UNIX;
    std::memcpy(to.sun_path, name.constData(), std::size_t(name.size()));
    return true;
}

// Connecting is the whole request: the running game comes to the front. It may have taken the
// lock a moment ago and not yet listen, so this tries for a while.
bool askForFront(const QString& path) {
    sockaddr_un to{};
    if (!address(path, to))
        return false;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < kWaitMs) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return false;
        const bool connected =
            ::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0;
        ::close(fd);
        if (connected)
            return true;
        QThread::msleep(50);
    }
    return false;
}
} // namespace

QString SingleCopy::lockPath(const QString& folder) {
    return QDir(folder).filePath(QStringLiteral(".vuklan.lock"));
}

QString SingleCopy::socketPath(const QString& folder) {
    // In the user's own runtime folder (not the shared temporary one), named after the folder.
    const QByteArray key = QFileInfo(folder).canonicalFilePath().toUtf8();
    const QString hash = QString::fromLatin1(
        QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(24));
    QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        runtime = QDir::tempPath();
    return QDir(runtime).filePath(QStringLiteral("vuklan-") + hash);
}

SingleCopy::SingleCopy(const QString& folder) : folder_(folder) {
    lock_ = std::make_unique<QLockFile>(lockPath(folder));
    lock_->setStaleLockTime(0); // stale only when the game that made it is gone
    if (lock_->tryLock(0)) {
        listen();
        return;
    }
    if (lock_->error() != QLockFile::LockFailedError) {
        lock_.reset(); // no lock can be made here (a read-only folder): a game of its own
        return;
    }
    handedOver_ = askForFront(socketPath(folder));
    if (!handedOver_ && lock_->tryLock(0))
        listen(); // the other game ended meanwhile
}

SingleCopy::~SingleCopy() {
    if (listening_ < 0)
        return;
    ::close(listening_);
    QFile::remove(socketPath(folder_));
}

void SingleCopy::listen() {
    sockaddr_un at{};
    const QString path = socketPath(folder_);
    if (!address(path, at))
        return; // the game runs all the same; a second start then waits and opens its own
    // A socket left by a killed game: we hold the lock, so it is nobody's.
    QFile::remove(path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&at), sizeof at) != 0 ||
        ::listen(fd, 8) != 0) {
        ::close(fd);
        return;
    }
    listening_ = fd;
    notifier_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &SingleCopy::accept);
}

void SingleCopy::accept() {
    bool asked = false;
    for (int fd; (fd = ::accept4(listening_, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
        ::close(fd);
        asked = true;
    }
    if (asked)
        Q_EMIT frontRequested();
}

} // namespace vuklan
