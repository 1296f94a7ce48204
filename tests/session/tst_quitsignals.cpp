// SPDX-License-Identifier: GPL-3.0-or-later
// The signals that end the game from outside.

#include "session/QuitSignals.h"

#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <future>
#include <pthread.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vuklan;

class TestQuitSignals : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void signalStormNeverBlocks();
    void signalsAfterTheEndAreIgnored();
};

void TestQuitSignals::signalStormNeverBlocks() {
    // 5,000 signals handled on another thread while this one reads none of them: the handler
    // never waits for the pipe to drain, leaves errno as it was, and the storm is one request,
    // not thousands.
    QuitSignals quit;
    QSignalSpy requests(&quit, &QuitSignals::quitRequested);
    std::atomic<int> errnoChanged{0};
    std::future<void> storm = std::async(std::launch::async, [&errnoChanged] {
        for (int i = 0; i < 5000; ++i) {
            errno = EDOM;
            pthread_kill(pthread_self(), SIGTERM); // handled on this thread before it returns
            errnoChanged += errno != EDOM;
        }
    });
    const bool stormEnded = storm.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    while (storm.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        QCoreApplication::processEvents(); // let a stuck storm go before the test fails
    QVERIFY2(stormEnded, "the signal handler waited for the pipe");
    QCOMPARE(errnoChanged.load(), 0);
    QTRY_VERIFY(!requests.isEmpty());
    QCOMPARE(requests.first().first().toInt(), int(SIGTERM));
    QTest::qWait(100);
    QVERIFY2(requests.size() < 50, qPrintable(QString::number(requests.size())));
}

void TestQuitSignals::signalsAfterTheEndAreIgnored() {
    // Once the game is on its way out, a late signal may not end it before its lock is released:
    // the three signals are ignored from then on, not back at their default (the end).
    {
        const QuitSignals quit; // set up, and gone again
    }
    for (int number : {SIGTERM, SIGINT, SIGHUP}) {
        const pid_t child = fork();
        if (child == 0) {
            raise(number);
            _exit(0);
        }
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY2(WIFEXITED(status) && WEXITSTATUS(status) == 0, strsignal(number));
    }
}

QTEST_GUILESS_MAIN(TestQuitSignals)
#include "tst_quitsignals.moc"
