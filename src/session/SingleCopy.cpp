// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/SingleCopy.h"

#include "session/Log.h"
#include "texts/Texts.h"

#include <QFile>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

namespace vuklan {

namespace {
constexpr char kLock[] = ".vuklan.lock";
constexpr char kSocket[] = ".vuklan.socket";
// A game that has just taken the lock listens a moment later: a second start tries that long.
constexpr int kConnectMs = 2000;
// A game that has not answered by then is stopped or hangs.
constexpr int kAnswerMs = 3000;
// The running game waits that long for a second start to say everything.
constexpr int kRequestMs = 1000;
constexpr qsizetype kMaxRequest = 2048;
constexpr qsizetype kMaxValue = 512;
constexpr int kMaxPending = 16;
// Connections taken per turn of the event loop, so that a flood leaves room for the player.
constexpr int kAcceptPerTurn = 8;
// Front requests closer together than this are served as one.
constexpr int kServeMs = 250;
// How often the lock and the socket are looked at where nothing watches them, and how often a
// lock that another game took meanwhile is asked for again.
constexpr int kRecheckMs = 2000;
// What is removed is looked at once the folder has been quiet that long: a folder being deleted
// as a whole is gone by then, and nothing is made again in it.
constexpr int kSettleMs = 500;
// What a second start sends: this line, then one line for each token it has.
constexpr char kHello[] = "VUKLAN 1\n";
constexpr char kTokenKey[] = "XDG_ACTIVATION_TOKEN=";
constexpr char kStartupKey[] = "DESKTOP_STARTUP_ID=";

qint64 nowMs() {
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// An open file by a path through /proc, or a name in an open folder: a short path whatever the
// file's own path, its length or its encoding.
QByteArray throughProc(int fd, const char* name = nullptr) {
    QByteArray path = "/proc/self/fd/" + QByteArray::number(fd);
    if (name != nullptr)
        path += '/' + QByteArray(name);
    return path;
}

// A socket's address at a path; false where the path does not fit.
bool pathAddress(const QByteArray& path, sockaddr_un& to) {
    std::memset(&to, 0, sizeof to);
    to.sun_family = AF_UNIX;
    if (std::size_t(path.size()) >= sizeof to.sun_path)
        return false;
    std::memcpy(to.sun_path, path.constData(), std::size_t(path.size()));
    return true;
}

// For a folder where no socket can be made: an abstract socket, named for the user and the
// folder itself. Anyone may take an abstract name, so both sides check who is at the other end.
socklen_t abstractAddress(int folder, sockaddr_un& to) {
    std::memset(&to, 0, sizeof to);
    to.sun_family = AF_UNIX;
    struct stat st = {};
    if (::fstat(folder, &st) != 0)
        return 0;
    const int length = std::snprintf(
        to.sun_path + 1, sizeof to.sun_path - 1, "vuklan/%u/%llx/%llx", unsigned(::geteuid()),
        static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino));
    if (length <= 0 || std::size_t(length) >= sizeof to.sun_path - 1)
        return 0;
    return socklen_t(offsetof(sockaddr_un, sun_path) + 1 + std::size_t(length));
}

bool sameUser(int socket) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
           peer.uid == ::geteuid();
}

// A token as the protocols have them: printable ASCII, not too long.
bool validValue(const QByteArray& value) {
    if (value.isEmpty() || value.size() > kMaxValue)
        return false;
    for (char c : value)
        if (c < 0x20 || c > 0x7e)
            return false;
    return true;
}

QByteArray requestFor(const QByteArray& activationToken, const QByteArray& startupId) {
    QByteArray request(kHello);
    if (validValue(activationToken))
        request += kTokenKey + activationToken + '\n';
    if (validValue(startupId))
        request += kStartupKey + startupId + '\n';
    return request;
}

QByteArray hostName() {
    char name[HOST_NAME_MAX + 1] = {};
    if (::gethostname(name, sizeof name - 1) != 0)
        return {};
    return QByteArray(name);
}

// The folder as the player knows it, for the messages.
QString folderShown(int folder, const QByteArray& given) {
    char path[PATH_MAX] = {};
    const ssize_t got = ::readlink(throughProc(folder).constData(), path, sizeof path - 1);
    return QFile::decodeName(got > 0 ? QByteArray(path, got) : given);
}

enum class Answer {
    Answered, // the running game has the request
    Silent,   // a game of this user listens but does not answer: stopped or hung
    Busy,     // a game listens but takes no connections now (its queue is full)
    Absent    // nobody of this user listens (yet)
};

// Asks the game listening at the address; any answer, even a closed connection, comes from a
// game that runs its event loop.
Answer askAt(const sockaddr_un& to, socklen_t size, const QByteArray& request) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return Answer::Absent;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&to), size) != 0) {
        const int error = errno;
        ::close(fd);
        return error == EAGAIN ? Answer::Busy : Answer::Absent;
    }
    if (!sameUser(fd)) {
        ::close(fd);
        return Answer::Absent;
    }
    // Small enough for the socket's buffer: this never waits.
    [[maybe_unused]] const auto sent =
        ::send(fd, request.constData(), std::size_t(request.size()), MSG_NOSIGNAL);
    ::shutdown(fd, SHUT_WR);
    const qint64 answerUntil = nowMs() + kAnswerMs;
    Answer answer = Answer::Silent;
    for (qint64 left; (left = answerUntil - nowMs()) > 0;) {
        pollfd wait{fd, POLLIN, 0};
        const int ready = ::poll(&wait, 1, int(left));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready > 0)
            answer = Answer::Answered;
        break;
    }
    ::close(fd);
    return answer;
}

// Asks the game of the folder: at the socket in the folder, which must be the folder's own entry
// (no link) and the user's own, or else at the abstract one of a folder where none can be made.
Answer askForFront(int folder, const QByteArray& request) {
    // The entry itself, held open, is what is connected to: no link or a later swap counts.
    const int entry = ::openat(folder, kSocket, O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (entry >= 0) {
        struct stat st = {};
        sockaddr_un to{};
        Answer answer = Answer::Absent;
        if (::fstat(entry, &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == ::geteuid() &&
            pathAddress(throughProc(entry), to))
            answer = askAt(to, sizeof to, request);
        ::close(entry);
        if (answer != Answer::Absent)
            return answer;
    }
    sockaddr_un to{};
    const socklen_t size = abstractAddress(folder, to);
    return size > 0 ? askAt(to, size, request) : Answer::Absent;
}

// Opens the lock file at its name: never through a link, and never a file that could block on
// opening. On failure errno says why.
int openLockAt(int folder) {
    constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    const int fd = ::openat(folder, kLock, O_RDWR | O_CREAT | kFlags, 0644);
    const int error = errno;
    if (fd >= 0 || (error != EACCES && error != EROFS && error != EPERM))
        return fd;
    const int readOnly = ::openat(folder, kLock, O_RDONLY | kFlags); // a read-only folder's own
    if (readOnly < 0 && errno == ENOENT)
        errno = error; // none there, and none can be made: the reason is the first one
    return readOnly;
}

// What is wrong with the open lock file, if anything: it must be a plain file of the user's with
// no other name, since the game writes into it.
QString lockFault(int lock) {
    struct stat st = {};
    if (::fstat(lock, &st) != 0 || !S_ISREG(st.st_mode))
        return S_ISDIR(st.st_mode) ? texts::FileIsFolder : texts::LockIsNotAFile;
    if (st.st_uid != ::geteuid())
        return texts::LockOfAnotherUser;
    if (st.st_nlink > 1) // a hard link: another name of some file of the player's
        return texts::LockIsLink;
    return {};
}

bool isAt(int folder, const char* name, dev_t device, ino_t number) {
    struct stat st = {};
    return ::fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && st.st_dev == device &&
           st.st_ino == number;
}
} // namespace

struct SingleCopy::Request {
    int fd = -1;
    QByteArray data;
    qint64 deadline = 0;
    QSocketNotifier* notifier = nullptr;
};

SingleCopy::SingleCopy(const QString& folder)
    : SingleCopy(folder, qgetenv("XDG_ACTIVATION_TOKEN"), qgetenv("DESKTOP_STARTUP_ID")) {}

SingleCopy::SingleCopy(const QString& folder, const QByteArray& activationToken,
                       const QByteArray& startupId)
    : folderName_(QFile::encodeName(folder)) {
    claim(activationToken, startupId);
}

SingleCopy::~SingleCopy() {
    // The notifiers go before their descriptors (the application may be gone already).
    for (Request* request : std::as_const(pending_)) {
        delete request->notifier;
        ::close(request->fd);
        delete request;
    }
    delete notifier_;
    delete watchNotifier_;
    if (watch_ >= 0)
        ::close(watch_);
    if (listening_ >= 0) {
        ::close(listening_);
        // Before the lock goes, and only our own: never a socket another game made meanwhile.
        if (inFolder_ && isAt(folder_, kSocket, socketFile_.device, socketFile_.number))
            ::unlinkat(folder_, kSocket, 0);
    }
    if (lock_ >= 0)
        ::close(lock_);
    if (folder_ >= 0)
        ::close(folder_);
}

QString SingleCopy::lockName() {
    return QString::fromLatin1(kLock);
}

QString SingleCopy::socketName() {
    return QString::fromLatin1(kSocket);
}

void SingleCopy::refuse(const QString& why) {
    outcome_ = Outcome::Refused;
    why_ = why;
    if (lock_ >= 0)
        ::close(lock_);
    lock_ = -1;
}

void SingleCopy::claim(const QByteArray& activationToken, const QByteArray& startupId) {
    if (!openLock())
        return;
    if (takeOrHandOver(requestFor(activationToken, startupId)))
        return;
    refuseUnanswered();
}

bool SingleCopy::openLock() {
    // Open for its names only: a folder the player may write and search but not list still
    // holds the lock.
    folder_ = ::open(folderName_.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder_ < 0) {
        const int error = errno; // before the log, whose first use may make calls of its own
        qCInfo(lcGame, "no lock in the game folder: it does not open (%s)", std::strerror(error));
        return false;
    }
    lock_ = openLockAt(folder_);
    const int openError = errno;
    // Filled in one pass: a folder whose name holds "%1" stays as it is named.
    const auto broken = [this](const QString& why) {
        return texts::LockBroken.arg(lockName(), folderShown(folder_, folderName_), why);
    };
    if (lock_ < 0) {
        if (openError == ELOOP)
            refuse(broken(texts::LockIsLink));
        else if (openError == EISDIR)
            refuse(broken(texts::FileIsFolder));
        else // a folder where nothing can be written: a game of its own
            qCInfo(lcGame, "no lock in the game folder: %s", std::strerror(openError));
        return false;
    }
    if (const QString fault = lockFault(lock_); !fault.isEmpty()) {
        refuse(broken(fault));
        return false;
    }
    return true;
}

bool SingleCopy::takeOrHandOver(const QByteArray& request) {
    const qint64 connectUntil = nowMs() + kConnectMs;
    for (;;) {
        const bool taken = ::flock(lock_, LOCK_EX | LOCK_NB) == 0;
        const int lockError = errno;
        if (!taken && lockError != EWOULDBLOCK && lockError != EINTR) {
            qCInfo(lcGame, "the lock cannot be taken (%s): a game of its own",
                   std::strerror(lockError));
            ::close(lock_);
            lock_ = -1;
            return true;
        }
        // Asked even with the lock taken: a game that lost its lock file (removed by hand, say)
        // still answers at its socket.
        const Answer answer = askForFront(folder_, request);
        if (answer == Answer::Answered) {
            outcome_ = Outcome::HandedOver;
            ::close(lock_);
            lock_ = -1;
            return true;
        }
        if (answer == Answer::Silent)
            return false;
        if (taken) {
            hold(std::exchange(lock_, -1));
            if (!listen())
                qCInfo(lcGame, "no socket beside the lock: a second start cannot reach this game");
            return true;
        }
        // Nobody there yet (a game that has just taken the lock listens a moment later), or a
        // full queue (a game that takes no connections, stopped say), unless that passes.
        if (nowMs() >= connectUntil)
            return false;
        ::usleep(50 * 1000);
    }
}

void SingleCopy::refuseUnanswered() {
    // Held by a game that cannot be asked: on this computer it is stopped or hangs; otherwise
    // it runs on the computer whose name the lock holds.
    char held[256] = {};
    const ssize_t got = ::pread(lock_, held, sizeof held - 1, 0);
    const QList<QByteArray> lines = QByteArray(held, got > 0 ? int(got) : 0).split('\n');
    const QByteArray host = lines.value(1);
    const QString folder = folderShown(folder_, folderName_);
    if (!host.isEmpty() && host != hostName() && validValue(host))
        refuse(texts::SecondGameElsewhere.arg(folder, QString::fromLatin1(host)));
    else
        refuse(texts::SecondGameNotAnswering.arg(folder));
}

void SingleCopy::hold(int lock) {
    if (lock_ >= 0)
        ::close(lock_);
    lock_ = lock;
    struct stat st = {};
    if (::fstat(lock_, &st) == 0)
        lockFile_ = {st.st_dev, st.st_ino};
    // Who holds it, for a start on another computer that meets it.
    const QByteArray holder = QByteArray::number(::getpid()) + '\n' + hostName() + '\n';
    if (::ftruncate(lock_, 0) == 0) [[maybe_unused]]
        const auto written = ::pwrite(lock_, holder.constData(), std::size_t(holder.size()), 0);
}

bool SingleCopy::listen() {
    int fd = listenBeside();
    inFolder_ = fd >= 0;
    if (fd < 0) {
        // A folder where no socket can be made (a read-only mount): the abstract one.
        sockaddr_un at{};
        const socklen_t size = abstractAddress(folder_, at);
        fd = size > 0 ? ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0) : -1;
        if (fd >= 0 && (::bind(fd, reinterpret_cast<const sockaddr*>(&at), size) != 0 ||
                        ::listen(fd, kMaxPending) != 0)) {
            ::close(fd);
            fd = -1;
        }
    }
    if (fd < 0)
        return false;
    if (listening_ >= 0) { // a socket made again: the new one takes the old one's place
        delete notifier_;
        notifier_ = nullptr;
        ::close(listening_);
    }
    listening_ = fd;
    if (serving_) { // listening already
        notifier_ = new QSocketNotifier(listening_, QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, &SingleCopy::acceptSome);
    }
    return true;
}

int SingleCopy::listenBeside() {
    sockaddr_un at{};
    // The socket beside the lock, reached through the open folder itself.
    if (!pathAddress(throughProc(folder_, kSocket), at))
        return -1;
    // A socket left by a game that was killed: we hold the lock, so it is nobody's.
    struct stat st = {};
    if (::fstatat(folder_, kSocket, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        (S_ISSOCK(st.st_mode) || S_ISLNK(st.st_mode)))
        ::unlinkat(folder_, kSocket, 0);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&at), sizeof at) != 0) {
        ::close(fd);
        return -1;
    }
    // Only the user may connect (the game also checks who did); never through a link.
    ::fchmodat(folder_, kSocket, 0600, AT_SYMLINK_NOFOLLOW);
    if (::fstatat(folder_, kSocket, &st, AT_SYMLINK_NOFOLLOW) == 0)
        socketFile_ = {st.st_dev, st.st_ino};
    if (::listen(fd, kMaxPending) != 0) {
        ::close(fd);
        ::unlinkat(folder_, kSocket, 0);
        return -1;
    }
    return fd;
}

void SingleCopy::startListening() {
    if (lock_ < 0 || serving_)
        return;
    serving_ = new QTimer(this);
    serving_->setSingleShot(true);
    serving_->setInterval(kServeMs);
    connect(serving_, &QTimer::timeout, this, &SingleCopy::serveFront);
    expiry_ = new QTimer(this);
    expiry_->setInterval(kRequestMs / 4);
    connect(expiry_, &QTimer::timeout, this, &SingleCopy::dropExpired);
    watchOwnFiles();
    if (listening_ >= 0) {
        notifier_ = new QSocketNotifier(listening_, QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, &SingleCopy::acceptSome);
    }
}

void SingleCopy::watchOwnFiles() {
    recheck_ = new QTimer(this);
    recheck_->setInterval(kRecheckMs);
    connect(recheck_, &QTimer::timeout, this, &SingleCopy::checkOwnFiles);
    settle_ = new QTimer(this);
    settle_->setSingleShot(true);
    settle_->setInterval(kSettleMs);
    connect(settle_, &QTimer::timeout, this, &SingleCopy::checkOwnFiles);
    watch_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    constexpr uint32_t kNames = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ONLYDIR;
    if (watch_ < 0 || ::inotify_add_watch(watch_, throughProc(folder_).constData(), kNames) < 0) {
        const int error = errno;
        if (watch_ >= 0)
            ::close(watch_);
        watch_ = -1;
        // A folder the player may not list, say: looked at now and then instead.
        qCInfo(lcGame, "the lock is not watched (%s): it is looked at every %d ms",
               std::strerror(error), kRecheckMs);
        recheck_->start();
        return;
    }
    watchNotifier_ = new QSocketNotifier(watch_, QSocketNotifier::Read, this);
    connect(watchNotifier_, &QSocketNotifier::activated, this, &SingleCopy::readWatch);
}

void SingleCopy::readWatch() {
    alignas(inotify_event) char buffer[4096];
    bool ours = false;
    for (ssize_t got; (got = ::read(watch_, buffer, sizeof buffer)) > 0;) {
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if ((event->mask & IN_Q_OVERFLOW) != 0 ||
                (event->len > 0 &&
                 (std::strcmp(event->name, kLock) == 0 || std::strcmp(event->name, kSocket) == 0)))
                ours = true;
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
    if (ours)
        settle_->start();
}

void SingleCopy::checkOwnFiles() {
    struct stat folder = {};
    if (::fstat(folder_, &folder) == 0 && folder.st_nlink == 0) {
        recheck_->stop(); // the folder itself was deleted: nothing to put back
        return;
    }
    if (!isAt(folder_, kLock, lockFile_.device, lockFile_.number)) {
        // Gone from its name, or another file there: the lock is taken again, at the name.
        const int lock = openLockAt(folder_);
        if (lock < 0 || !lockFault(lock).isEmpty() || ::flock(lock, LOCK_EX | LOCK_NB) != 0) {
            if (lock >= 0)
                ::close(lock);
            if (!recheck_->isActive())
                qCInfo(lcGame, "the lock file was replaced, and it cannot be taken again yet");
            recheck_->start();
            return;
        }
        hold(lock);
        qCInfo(lcGame, "the lock file was removed: it is taken again");
    }
    if (watch_ >= 0)
        recheck_->stop();
    if (inFolder_ && !isAt(folder_, kSocket, socketFile_.device, socketFile_.number)) {
        qCInfo(lcGame, "the socket was removed: it is made again");
        listen();
    }
}

bool SingleCopy::readRequest(Request& request) {
    char buffer[512];
    for (;;) {
        const ssize_t got = ::recv(request.fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (got > 0) {
            request.data.append(buffer, got);
            if (request.data.size() > kMaxRequest)
                return true;
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        return !(got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK));
    }
}

void SingleCopy::finish(Request& request) {
    [[maybe_unused]] const auto sent = ::send(request.fd, "ok\n", 3, MSG_NOSIGNAL | MSG_DONTWAIT);
    ::close(request.fd);
    request.fd = -1;
    // Whatever was sent, this was a second start: the game comes to the front. Its tokens count
    // only when they stand as the second start writes them.
    QString activationToken;
    QString startupId;
    if (request.data.size() <= kMaxRequest && request.data.startsWith(kHello)) {
        const QList<QByteArray> lines = request.data.mid(qsizetype(sizeof kHello) - 1).split('\n');
        for (qsizetype i = 0; i + 1 < lines.size(); ++i) { // the last piece has no line end
            const QByteArray& line = lines[i];
            if (line.startsWith(kTokenKey) && validValue(line.mid(sizeof kTokenKey - 1)))
                activationToken = QString::fromLatin1(line.mid(sizeof kTokenKey - 1));
            else if (line.startsWith(kStartupKey) && validValue(line.mid(sizeof kStartupKey - 1)))
                startupId = QString::fromLatin1(line.mid(sizeof kStartupKey - 1));
        }
    }
    // The newest request is the one served; one that came meanwhile waits for the next turn.
    frontWaiting_ = true;
    waitingToken_ = activationToken;
    waitingStartupId_ = startupId;
    if (!serving_->isActive())
        serveFront();
}

void SingleCopy::serveFront() {
    if (!frontWaiting_)
        return;
    frontWaiting_ = false;
    serving_->start();
    Q_EMIT frontRequested(std::exchange(waitingToken_, {}), std::exchange(waitingStartupId_, {}));
}

void SingleCopy::acceptSome() {
    // A few per turn of the event loop: the notifier calls again while more wait.
    for (int taken = 0; taken < kAcceptPerTurn; ++taken) {
        const int fd = ::accept4(listening_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0)
            return;
        if (!sameUser(fd)) {
            ::close(fd);
            continue;
        }
        auto* request = new Request{fd, {}, nowMs() + kRequestMs, nullptr};
        if (readRequest(*request) || pending_.size() >= kMaxPending) {
            finish(*request);
            delete request;
            continue;
        }
        // It has not said everything yet: wait for the rest, for a while.
        request->notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        connect(request->notifier, &QSocketNotifier::activated, this, [this, request] {
            if (readRequest(*request))
                finishPending(request);
        });
        pending_.append(request);
        expiry_->start();
    }
}

void SingleCopy::finishPending(Request* request) {
    pending_.removeOne(request);
    request->notifier->setEnabled(false);
    request->notifier->deleteLater();
    finish(*request);
    delete request;
}

void SingleCopy::dropExpired() {
    const qint64 now = nowMs();
    const QList<Request*> waiting = pending_;
    for (Request* request : waiting) {
        if (request->deadline <= now)
            finishPending(request);
    }
    if (pending_.isEmpty())
        expiry_->stop();
}

} // namespace vuklan
