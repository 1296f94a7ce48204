// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/QuitSignals.h"

#include "session/Log.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

namespace vuklan {

namespace {
// The self-pipe, made once and kept open until the program ends: a handler that runs on another
// thread while an object goes can never write into a descriptor number that has been reused.
// Both ends are non-blocking. When a storm of signals fills it, the bytes already waiting wake
// the event loop all the same, so a byte that does not fit is dropped, and no thread ever waits
// in the handler.
int g_pipe[2] = {-1, -1};
std::atomic<int> g_writeError{0}; // the first way the handler's write failed, but for a full pipe

extern "C" void onSignal(int number) {
    const int savedErrno = errno; // the interrupted code may be about to read it
    const auto byte = static_cast<unsigned char>(number);
    if (::write(g_pipe[1], &byte, 1) < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
        int none = 0;
        g_writeError.compare_exchange_strong(none, errno);
    }
    errno = savedErrno;
}

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

bool makePipe() {
    static const bool made = [] {
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_pipe) == 0)
            return true;
        qCInfo(lcGame, "no signal pipe (%s): a signal ends the game without closing it",
               std::strerror(errno));
        return false;
    }();
    return made;
}

// Said once, on the user-interface thread: the handler itself may not log.
void logWriteError() {
    static bool logged = false;
    const int error = g_writeError.load();
    if (error == 0 || logged)
        return;
    logged = true;
    qCInfo(lcGame, "the signal pipe fails (%s): a signal may go unheard", std::strerror(error));
}

void setAction(void (*handler)(int)) {
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int number : kSignals)
        ::sigaction(number, &action, nullptr);
}
} // namespace

QuitSignals::QuitSignals(QObject* parent) : QObject(parent) {
    if (!makePipe())
        return; // the default actions stay: a signal still ends the game, only less orderly
    notifier_ = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &QuitSignals::readSignals);
    setAction(onSignal);
}

QuitSignals::~QuitSignals() {
    if (notifier_)
        setAction(SIG_IGN);
    logWriteError();
}

void QuitSignals::readSignals() {
    // What is waiting, in a few reads: a storm becomes one request, not thousands, and a storm
    // that goes on cannot hold the event loop here (what is left wakes it again).
    unsigned char bytes[512];
    int last = 0;
    for (int reads = 0; reads < 8; ++reads) {
        const ssize_t got = ::read(g_pipe[0], bytes, sizeof bytes);
        if (got <= 0)
            break;
        last = bytes[got - 1];
    }
    logWriteError();
    if (last != 0)
        Q_EMIT quitRequested(last);
}

} // namespace vuklan
