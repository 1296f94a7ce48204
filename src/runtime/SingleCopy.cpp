// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/SingleCopy.h"

#include "runtime/Log.h"
#include "runtime/Texts.h"

#include <QFile>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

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
// What a second start sends: this line, then one line for each token it has.
constexpr char kHello[] = "VUKLAN 1\n";
constexpr char kTokenKey[] = "XDG_ACTIVATION_TOKEN=";
constexpr char kStartupKey[] = "DESKTOP_STARTUP_ID=";

qint64 nowMs() {
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// The socket beside the lock, reached through the open folder itself: a short address whatever
// the folder's path, its length or its encoding.
bool socketAddress(int folder, sockaddr_un& to) {
    std::memset(&to, 0, sizeof to);
    to.sun_family = AF_UNIX;
    const int length =
        std::snprintf(to.sun_path, sizeof to.sun_path, "/proc/self/fd/%d/%s", folder, kSocket);
    return length > 0 && std::size_t(length) < sizeof to.sun_path;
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
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", folder);
    char path[PATH_MAX] = {};
    const ssize_t got = ::readlink(link, path, sizeof path - 1);
    return QFile::decodeName(got > 0 ? QByteArray(path, got) : given);
}

enum class Answer {
    Answered,  // the running game has the request
    NoAnswer,  // a game listens but does not answer: stopped, hung, or not this user's
    NoListener // nobody listens (yet)
};

Answer askForFront(int folder, const QByteArray& request, qint64 connectUntil) {
    sockaddr_un to{};
    if (!socketAddress(folder, to))
        return Answer::NoListener;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return Answer::NoListener;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0) {
        const int error = errno;
        ::close(fd);
        // A full queue: the game takes no connections (stopped, say), unless that passes.
        if (error == EAGAIN)
            return nowMs() < connectUntil ? Answer::NoListener : Answer::NoAnswer;
        return Answer::NoListener;
    }
    if (!sameUser(fd)) {
        ::close(fd);
        return Answer::NoAnswer;
    }
    // Small enough for the socket's buffer: this never waits.
    [[maybe_unused]] const auto sent =
        ::send(fd, request.constData(), std::size_t(request.size()), MSG_NOSIGNAL);
    ::shutdown(fd, SHUT_WR);
    // Any answer, even a closed connection, comes from a game that runs its event loop.
    const qint64 answerUntil = nowMs() + kAnswerMs;
    Answer answer = Answer::NoAnswer;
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
    if (listening_ >= 0) {
        ::close(listening_);
        ::unlinkat(folder_, kSocket, 0); // before the lock goes, so nobody else's socket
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
    folder_ = ::open(folderName_.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder_ < 0) {
        qCInfo(lcGame, "no lock in the game folder: it does not open (%s)", std::strerror(errno));
        return;
    }
    // Never through a link, and never a file that could block on opening.
    constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    lock_ = ::openat(folder_, kLock, O_RDWR | O_CREAT | kFlags, 0644);
    if (lock_ < 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
        lock_ = ::openat(folder_, kLock, O_RDONLY | kFlags); // a read-only folder's own lock
    const QString broken = texts::LockBroken.arg(folderShown(folder_, folderName_));
    if (lock_ < 0) {
        if (errno == ELOOP)
            return refuse(broken.arg(texts::LockIsLink));
        if (errno == EISDIR)
            return refuse(broken.arg(texts::FileIsFolder));
        qCInfo(lcGame, "no lock in the game folder: %s", std::strerror(errno));
        return; // a folder where nothing can be written: a game of its own
    }
    struct stat st = {};
    if (::fstat(lock_, &st) != 0 || !S_ISREG(st.st_mode))
        return refuse(
            broken.arg(S_ISDIR(st.st_mode) ? texts::FileIsFolder : texts::LockIsNotAFile));
    if (st.st_uid != ::geteuid())
        return refuse(broken.arg(texts::LockOfAnotherUser));

    const QByteArray request = requestFor(activationToken, startupId);
    const qint64 connectUntil = nowMs() + kConnectMs;
    for (;;) {
        if (::flock(lock_, LOCK_EX | LOCK_NB) == 0) {
            // Ours. Who holds it, for a start on another computer that meets it.
            const QByteArray holder = QByteArray::number(::getpid()) + '\n' + hostName() + '\n';
            if (::ftruncate(lock_, 0) == 0) [[maybe_unused]]
                const auto written =
                    ::pwrite(lock_, holder.constData(), std::size_t(holder.size()), 0);
            if (!listenBeside())
                qCInfo(lcGame, "no socket beside the lock: a second start cannot reach this game");
            return;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            qCInfo(lcGame, "the lock cannot be taken (%s): a game of its own",
                   std::strerror(errno));
            ::close(lock_);
            lock_ = -1;
            return;
        }
        const Answer answer = askForFront(folder_, request, connectUntil);
        if (answer == Answer::Answered) {
            outcome_ = Outcome::HandedOver;
            ::close(lock_);
            lock_ = -1;
            return;
        }
        if (answer == Answer::NoAnswer || nowMs() >= connectUntil)
            break;
        ::usleep(50 * 1000);
    }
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

bool SingleCopy::listenBeside() {
    sockaddr_un at{};
    if (!socketAddress(folder_, at))
        return false;
    // A socket left by a game that was killed: we hold the lock, so it is nobody's.
    struct stat st = {};
    if (::fstatat(folder_, kSocket, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        (S_ISSOCK(st.st_mode) || S_ISLNK(st.st_mode)))
        ::unlinkat(folder_, kSocket, 0);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&at), sizeof at) != 0) {
        ::close(fd);
        return false;
    }
    // Only the user may connect; the game also checks who did.
    ::fchmodat(folder_, kSocket, 0600, 0);
    if (::listen(fd, kMaxPending) != 0) {
        ::close(fd);
        ::unlinkat(folder_, kSocket, 0);
        return false;
    }
    listening_ = fd;
    return true;
}

void SingleCopy::startListening() {
    if (listening_ < 0 || notifier_)
        return;
    notifier_ = new QSocketNotifier(listening_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &SingleCopy::acceptAll);
    expiry_ = new QTimer(this);
    expiry_->setInterval(kRequestMs / 4);
    connect(expiry_, &QTimer::timeout, this, &SingleCopy::dropExpired);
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
    Q_EMIT frontRequested(activationToken, startupId);
}

void SingleCopy::acceptAll() {
    for (int fd;
         (fd = ::accept4(listening_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK)) >= 0;) {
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
