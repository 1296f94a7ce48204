// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Files that are not regular files, put where the game expects one of its own, the address of a
// socket by its path, and a watch on a FIFO that tells whether anything opened it.

#include <QFile>
#include <QString>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace vuklan {

enum class NotAFile { Folder, Fifo, Socket, Device };

// The address of the socket at path, to bind or connect to (a path too long for one is cut).
inline sockaddr_un socketAddress(const QString& path) {
    sockaddr_un at{};
    at.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    std::memcpy(at.sun_path, name.constData(),
                std::min(std::size_t(name.size()), sizeof at.sun_path - 1));
    return at;
}

// Makes one at path. A device node (a second /dev/null) needs the right to make one, as root has;
// without it this gives false.
inline bool makeNotAFile(const QString& path, NotAFile kind) {
    const QByteArray name = QFile::encodeName(path);
    switch (kind) {
    case NotAFile::Folder:
        return ::mkdir(name.constData(), 0700) == 0;
    case NotAFile::Fifo:
        return ::mkfifo(name.constData(), 0600) == 0;
    case NotAFile::Device:
        return ::mknod(name.constData(), S_IFCHR | 0600, makedev(1, 3)) == 0;
    case NotAFile::Socket: {
        const sockaddr_un at = socketAddress(path);
        if (std::size_t(name.size()) >= sizeof at.sun_path)
            return false;
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const bool bound =
            fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&at), sizeof at) == 0;
        if (fd >= 0)
            ::close(fd); // the socket's name stays in the folder
        return bound;
    }
    }
    return false;
}

// The kind of file at path (S_IFIFO, S_IFREG ...), 0 when there is none.
inline mode_t fileKind(const QString& path) {
    struct stat info = {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? (info.st_mode & S_IFMT) : 0;
}

// While it lives, it keeps trying to open the FIFO at path for writing without waiting. That
// succeeds only while something has the FIFO open for reading, or waits in open() for a writer,
// which it then lets go (it gets the end of the file at once). So a test of code that would wait
// there fails instead of hanging, and opened() tells whether anything waited there or held the
// FIFO open while the watch looked.
class FifoWatch {
public:
    explicit FifoWatch(const QString& path) : path_(QFile::encodeName(path)) {
        thread_ = std::thread([this] {
            while (!stop_) {
                struct stat info = {};
                const bool fifo = ::stat(path_.constData(), &info) == 0 && S_ISFIFO(info.st_mode);
                const int fd =
                    fifo ? ::open(path_.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC) : -1;
                if (fd >= 0) {
                    opened_ = true;
                    ::close(fd);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
    }
    ~FifoWatch() {
        stop_ = true;
        thread_.join();
    }
    FifoWatch(const FifoWatch&) = delete;
    FifoWatch& operator=(const FifoWatch&) = delete;

    bool opened() const { return opened_; }

private:
    QByteArray path_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> opened_{false};
    std::thread thread_;
};

} // namespace vuklan
