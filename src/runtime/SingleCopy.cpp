// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/SingleCopy.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

namespace vuklan {

namespace {
constexpr QByteArrayView kFront = "front\n";
constexpr int kWaitMs = 2000;

// Asks the game that holds the folder's lock to come to the front. It may have taken the lock a
// moment ago and not yet listen: try for a while.
bool askForFront(const QString& name) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < kWaitMs) {
        QLocalSocket socket;
        socket.connectToServer(name);
        if (socket.waitForConnected(200)) {
            socket.write(kFront.data(), kFront.size());
            return socket.waitForBytesWritten(kWaitMs);
        }
        QThread::msleep(50);
    }
    return false;
}
} // namespace

QString SingleCopy::lockPath(const QString& folder) {
    return QDir(folder).filePath(QStringLiteral(".vuklan.lock"));
}

QString SingleCopy::serverName(const QString& folder) {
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
    handedOver_ = askForFront(serverName(folder));
    if (!handedOver_ && lock_->tryLock(0))
        listen(); // the other game ended meanwhile
}

SingleCopy::~SingleCopy() = default;

void SingleCopy::listen() {
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    const QString name = serverName(folder_);
    // A socket left by a killed game: we hold the lock, so it is nobody's.
    QLocalServer::removeServer(name);
    if (!server_->listen(name))
        return; // the game runs all the same; a second start then waits and opens its own
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            auto read = [this, socket] {
                if (socket->readAll().contains(kFront))
                    Q_EMIT frontRequested();
            };
            connect(socket, &QLocalSocket::readyRead, this, read);
            if (socket->bytesAvailable() > 0)
                read();
        }
    });
}

} // namespace vuklan
