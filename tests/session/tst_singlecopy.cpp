// SPDX-License-Identifier: GPL-3.0-or-later
// One game per game folder: the folder itself is the key, a second start hands over with its
// tokens or says why it cannot, and nothing a second start or a stranger does can block or fool
// the running game. Second starts run on a thread of their own, as they would in a process of
// their own, while the running game's event loop answers here.

#include "FileHelpers.h"
#include "NotAFile.h"
#include "OtherUser.h"
#include "session/SingleCopy.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

using namespace vuklan;

namespace {
struct SecondStart {
    SingleCopy::Outcome outcome = SingleCopy::Outcome::Own;
    QString why;
    qint64 ms = 0;
};

// A start in the folder, and how long it took.
SecondStart startIn(const QString& folder, const QByteArray& token = {},
                    const QByteArray& startupId = {}) {
    QElapsedTimer timer;
    timer.start();
    const SingleCopy second(folder, token, startupId);
    SecondStart result;
    result.outcome = second.outcome();
    result.why = second.why();
    result.ms = timer.elapsed();
    return result;
}

// A second start in the folder, on a thread of its own, while this thread's event loop keeps the
// first one answering.
SecondStart secondStart(const QString& folder, const QByteArray& token = {},
                        const QByteArray& startupId = {}) {
    SecondStart result;
    std::atomic<bool> done = false;
    std::thread start([&] {
        result = startIn(folder, token, startupId);
        done = true;
    });
    while (!done)
        QTest::qWait(10);
    start.join();
    return result;
}

QString firstLine(const QString& text) {
    return text.section(QLatin1Char('\n'), 0, 0);
}

// The address of the game's socket in the folder.
sockaddr_un addressIn(const QString& folder) {
    return socketAddress(folder + QLatin1Char('/') + SingleCopy::socketName());
}

// A client that is not a second start: it connects and sends what it likes. Gives the
// connection where it stays open, else -1.
int connectAndSend(const QString& folder, const QByteArray& bytes, bool close = true) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un to = addressIn(folder);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0) {
        ::close(fd);
        return -2;
    }
    if (!bytes.isEmpty()) [[maybe_unused]]
        const auto sent = ::send(fd, bytes.constData(), std::size_t(bytes.size()), MSG_NOSIGNAL);
    if (!close)
        return fd;
    ::close(fd);
    return -1;
}

// Whether the game has answered on the connection (said something or closed it).
bool answered(int fd, int waitMs = 0) {
    pollfd wait{fd, POLLIN, 0};
    return ::poll(&wait, 1, waitMs) > 0;
}

} // namespace

class TestSingleCopy : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void secondStartHandsOverWithItsTokens();
    void anotherPathMeetsTheSameGame_data();
    void anotherPathMeetsTheSameGame();
    void requestsAsTheGameReadsThem_data();
    void requestsAsTheGameReadsThem();
    void strangeClientsCountAsPlainRequests();
    void clientsPastTheWaitingLimitAreAnsweredAtOnce();
    void anotherUserIsNeverServed();
    void floodIsServedAsFewRequests();
    void socketThatIsNotTheFolderOwnIsNeverAsked_data();
    void socketThatIsNotTheFolderOwnIsNeverAsked();
    void lockAndSocketRemovedUnderAGame();
    void folderDeletedUnderAGameStaysDeleted();
    void folderThatCannotBeListedHoldsTheLock();
    void readOnlyMountWithALockHandsOver();
    void gameThatDoesNotAnswerIsNoHandover();
    void gameOnAnotherComputer();
    void lockOfAGameThatIsGoneIsTakenOver();
    void brokenLockIsRefused_data();
    void brokenLockIsRefused();
    void readOnlyFolderStillPlays();
};

void TestSingleCopy::secondStartHandsOverWithItsTokens() {
    QTemporaryDir folder;
    SingleCopy first(folder.path());
    QCOMPARE(first.outcome(), SingleCopy::Outcome::Own);
    first.startListening();
    QSignalSpy front(&first, &SingleCopy::frontRequested);
    // The lock and the socket stand in the folder; the socket is the user's alone.
    QVERIFY(QFileInfo(folder.filePath(SingleCopy::lockName())).isFile());
    const QFileInfo socket(folder.filePath(SingleCopy::socketName()));
    QVERIFY(socket.exists());
    QCOMPARE(socket.permissions() & (QFileDevice::WriteGroup | QFileDevice::WriteOther),
             QFileDevice::Permissions{});

    const SecondStart second = secondStart(folder.path(), "sway-token-123", "host-42_TIME7");
    QCOMPARE(second.outcome, SingleCopy::Outcome::HandedOver);
    QCOMPARE(front.count(), 1);
    QCOMPARE(front[0][0].toString(), QStringLiteral("sway-token-123"));
    QCOMPARE(front[0][1].toString(), QStringLiteral("host-42_TIME7"));

    // A token that no launcher makes (a line break, control bytes) is not passed on.
    QCOMPARE(secondStart(folder.path(), "bad\ntoken", "\x01").outcome,
             SingleCopy::Outcome::HandedOver);
    QTRY_COMPARE(front.count(), 2);
    QCOMPARE(front[1][0].toString(), QString());
    QCOMPARE(front[1][1].toString(), QString());

    // Another folder is a game of its own.
    QTemporaryDir other;
    SingleCopy elsewhere(other.path());
    QCOMPARE(elsewhere.outcome(), SingleCopy::Outcome::Own);
}

void TestSingleCopy::anotherPathMeetsTheSameGame_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("a symlink to the folder") << "symlink";
    QTest::newRow("the path with dots and slashes") << "dots";
    QTest::newRow("a bind mount of the folder") << "bind";
    QTest::newRow("a folder name that is not UTF-8") << "cp1251";
}

void TestSingleCopy::anotherPathMeetsTheSameGame() {
    QFETCH(QString, how);
    QTemporaryDir top;
    QString folder = top.filePath(QStringLiteral("game"));
    QVERIFY(QDir().mkdir(folder));
    QString other;
    if (how == QStringLiteral("symlink")) {
        other = top.filePath(QStringLiteral("link"));
        QVERIFY(QFile::link(folder, other));
    } else if (how == QStringLiteral("dots")) {
        other = top.path() + QStringLiteral("//game/../game/.");
    } else if (how == QStringLiteral("bind")) {
        other = top.filePath(QStringLiteral("mounted"));
        QVERIFY(QDir().mkdir(other));
        if (::geteuid() != 0 ||
            ::mount(QFile::encodeName(folder).constData(), QFile::encodeName(other).constData(),
                    nullptr, MS_BIND, nullptr) != 0)
            QSKIP("no bind mount can be made here (root only)");
    } else {
        // "Игра" in Windows-1251, as a folder copied from an old system may be named: no text
        // names it, so the game takes it as its working folder, as it always does.
        const QByteArray name = QFile::encodeName(top.path()) + "/\xC8\xE3\xF0\xE0";
        QVERIFY(::mkdir(name.constData(), 0700) == 0);
        QVERIFY(::chdir(name.constData()) == 0);
        folder = other = QStringLiteral(".");
    }
    {
        SingleCopy first(folder);
        QCOMPARE(first.outcome(), SingleCopy::Outcome::Own);
        first.startListening();
        QSignalSpy front(&first, &SingleCopy::frontRequested);
        struct stat st = {};
        QVERIFY(
            ::stat(
                QFile::encodeName(folder + QLatin1Char('/') + SingleCopy::lockName()).constData(),
                &st) == 0 &&
            S_ISREG(st.st_mode));
        QCOMPARE(secondStart(other).outcome, SingleCopy::Outcome::HandedOver);
        QCOMPARE(front.count(), 1);
    }
    if (how == QStringLiteral("bind"))
        QVERIFY(::umount2(QFile::encodeName(other).constData(), MNT_DETACH) == 0);
    if (how == QStringLiteral("cp1251"))
        QVERIFY(QDir::setCurrent(QDir::tempPath()));
}

void TestSingleCopy::requestsAsTheGameReadsThem_data() {
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<QString>("token");
    const QByteArray hello("VUKLAN 1\n");
    const QByteArray key("XDG_ACTIVATION_TOKEN=");
    const QByteArray end("\n");
    const QString none;
    QTest::newRow("a second start's token") << hello + key + "t-1" + end << QStringLiteral("t-1");
    QTest::newRow("a start of an older game: nothing") << QByteArray() << "";
    QTest::newRow("garbage") << key + "sneaky" + end << none;
    QTest::newRow("far too much") << QByteArray(100000, 'x') << "";
    QTest::newRow("a token of 512 bytes") << hello + key + QByteArray(512, 'a') + '\n'
                                          << QString(512, QLatin1Char('a'));
    QTest::newRow("a token of 513 bytes") << hello + key + QByteArray(513, 'a') + '\n' << "";
    QTest::newRow("a token with DEL") << hello + key +
                                             "ab\x7f"
                                             "cd\n"
                                      << "";
    QTest::newRow("a token in a request over 2 KiB")
        << hello + key + "early\n" + "X=" + QByteArray(3000, 'p') + '\n'
        << "";
    QTest::newRow("a request cut off inside its last line") << hello + key + "partial" << none;
}

void TestSingleCopy::requestsAsTheGameReadsThem() {
    QFETCH(QByteArray, sent);
    QFETCH(QString, token);
    QTemporaryDir folder;
    SingleCopy first(folder.path());
    first.startListening();
    QSignalSpy front(&first, &SingleCopy::frontRequested);
    QCOMPARE(connectAndSend(folder.path(), sent), -1);
    // Whatever was sent, this was a request to come to the front; a token only as a launcher's.
    QTRY_COMPARE(front.count(), 1);
    QCOMPARE(front[0][0].toString(), token);
    QCOMPARE(front[0][1].toString(), QString());
}

void TestSingleCopy::strangeClientsCountAsPlainRequests() {
    QTemporaryDir folder;
    SingleCopy first(folder.path());
    first.startListening();
    QSignalSpy front(&first, &SingleCopy::frontRequested);
    // One that connects and never ends holds nothing up: it is let go after a while, and a
    // second start meanwhile is answered at once.
    const int silent = connectAndSend(folder.path(), "VUKLAN 1\n", false);
    QVERIFY(silent >= 0);
    const SecondStart second = secondStart(folder.path(), "t1");
    QCOMPARE(second.outcome, SingleCopy::Outcome::HandedOver);
    QVERIFY2(second.ms < 1000, qPrintable(QString::number(second.ms)));
    QTRY_COMPARE(front.count(), 1);
    QCOMPARE(front[0][0].toString(), QStringLiteral("t1"));
    QTRY_VERIFY(answered(silent));
    ::close(silent);
    QTRY_COMPARE(front.count(), 2);
    QCOMPARE(front[1][0].toString(), QString());
}

void TestSingleCopy::clientsPastTheWaitingLimitAreAnsweredAtOnce() {
    // Sixteen clients that never end wait their second; the next one is answered at once, while
    // those sixteen still wait.
    QTemporaryDir folder;
    SingleCopy first(folder.path());
    first.startListening();
    QList<int> waiting;
    for (int i = 0; i < 16; ++i) {
        waiting << connectAndSend(folder.path(), "VUKLAN 1\n", false);
        QVERIFY(waiting.last() >= 0);
    }
    QTest::qWait(50); // all of them taken in
    const int next = connectAndSend(folder.path(), "VUKLAN 1\n", false);
    QVERIFY(next >= 0);
    QTRY_VERIFY(answered(next));
    for (const int fd : std::as_const(waiting))
        QVERIFY2(!answered(fd), "one of the sixteen was answered before the seventeenth");
    for (const int fd : std::as_const(waiting)) {
        QTRY_VERIFY(answered(fd));
        ::close(fd);
    }
    ::close(next);
}

void TestSingleCopy::anotherUserIsNeverServed() {
    const std::optional<OtherUser> stranger = throwAwayUser();
    if (!stranger)
        QSKIP("only root can be another user here");
    QTemporaryDir folder;
    QVERIFY(::chmod(QFile::encodeName(folder.path()).constData(), 0755) == 0);
    SingleCopy first(folder.path());
    first.startListening();
    QSignalSpy front(&first, &SingleCopy::frontRequested);
    // The socket opened to anyone, as another user could not do it: the game itself still
    // refuses a stranger.
    const QByteArray socket = QFile::encodeName(folder.filePath(SingleCopy::socketName()));
    QVERIFY(::chmod(socket.constData(), 0777) == 0);
    const sockaddr_un to = addressIn(folder.path());
    std::atomic<int> refused = -1; // the stranger connected and was never told "ok"
    std::thread client([&] {
        refused = asOtherUser(*stranger, [&] {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            const char request[] = "VUKLAN 1\nXDG_ACTIVATION_TOKEN=stranger\n";
            if (::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0 ||
                ::send(fd, request, sizeof request - 1, MSG_NOSIGNAL) <= 0)
                return false;
            ::shutdown(fd, SHUT_WR);
            char answer[8];
            return ::recv(fd, answer, sizeof answer, 0) <= 0;
        });
    });
    QTRY_VERIFY(refused != -1);
    client.join();
    QCOMPARE(int(refused), 1);
    // A request of the player's own after it is served: the stranger's came first and was not.
    QCOMPARE(connectAndSend(folder.path(), "VUKLAN 1\nXDG_ACTIVATION_TOKEN=player\n"), -1);
    QTRY_COMPARE(front.count(), 1);
    QCOMPARE(front[0][0].toString(), QStringLiteral("player"));
}

void TestSingleCopy::floodIsServedAsFewRequests() {
    // Two clients connecting in a loop: each is answered, the game is asked to the front a few
    // times a second, not once a connection, and the last request's token is the one served.
    QTemporaryDir folder;
    SingleCopy first(folder.path());
    first.startListening();
    QSignalSpy front(&first, &SingleCopy::frontRequested);
    std::atomic<int> connections = 0;
    std::atomic<int> done = 0;
    QElapsedTimer timer;
    timer.start();
    auto flood = [&] {
        for (int i = 0; i < 2000; ++i) {
            if (connectAndSend(folder.path(), "VUKLAN 1\nXDG_ACTIVATION_TOKEN=flood\n") == -1)
                ++connections;
        }
        ++done;
    };
    std::thread a(flood);
    std::thread b(flood);
    while (done < 2)
        QTest::qWait(5);
    a.join();
    b.join();
    QCOMPARE(connectAndSend(folder.path(), "VUKLAN 1\nXDG_ACTIVATION_TOKEN=last\n"), -1);
    QTRY_VERIFY(!front.isEmpty() && front.last()[0].toString() == QStringLiteral("last"));
    const qint64 ms = timer.elapsed();
    QVERIFY(connections > 3000);
    // One at once, then at most one each quarter second.
    QVERIFY2(front.count() <= 2 + ms / 250,
             qPrintable(QStringLiteral("%1 requests served in %2 ms").arg(front.count()).arg(ms)));
}

void TestSingleCopy::socketThatIsNotTheFolderOwnIsNeverAsked_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("a symlink to the player's socket elsewhere") << "symlink";
    QTest::newRow("another user's socket") << "foreign";
}

void TestSingleCopy::socketThatIsNotTheFolderOwnIsNeverAsked() {
    // The folder's lock is held (a game that does not answer), and in place of its socket stands
    // a way to a socket of the player's own elsewhere, which hears whoever connects.
    QFETCH(QString, kind);
    QTemporaryDir folder;
    QTemporaryDir elsewhere;
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    const sockaddr_un at = addressIn(elsewhere.path());
    QVERIFY(::bind(listener, reinterpret_cast<const sockaddr*>(&at), sizeof at) == 0);
    QVERIFY(::listen(listener, 4) == 0);
    auto closeListener = qScopeGuard([&] { ::close(listener); });
    const QByteArray planted = QFile::encodeName(folder.filePath(SingleCopy::socketName()));
    if (kind == QStringLiteral("symlink")) {
        QVERIFY(::symlink(at.sun_path, planted.constData()) == 0);
    } else {
        if (::geteuid() != 0)
            QSKIP("only root can give a socket to another user");
        QVERIFY(::link(at.sun_path, planted.constData()) == 0);
        QVERIFY(::chown(at.sun_path, 65534, 65534) == 0);
    }
    const QByteArray lock = QFile::encodeName(folder.filePath(SingleCopy::lockName()));
    const int held = ::open(lock.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    QVERIFY(held >= 0 && ::flock(held, LOCK_EX) == 0);
    auto closeLock = qScopeGuard([&] { ::close(held); });

    const SecondStart second = secondStart(folder.path(), "secret-token");
    QCOMPARE(second.outcome, SingleCopy::Outcome::Refused);
    QCOMPARE(firstLine(second.why),
             QStringLiteral("В папке «%1» уже идёт игра, но она не отвечает.")
                 .arg(QFileInfo(folder.path()).canonicalFilePath()));
    const int connection = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    QVERIFY2(connection < 0, "the second start connected to a socket that is not the folder's");
}

void TestSingleCopy::lockAndSocketRemovedUnderAGame() {
    // Removed by hand while the game runs: a start then hands over to it all the same, and the
    // game takes its lock again at the name.
    QTemporaryDir folder;
    const QString lock = folder.filePath(SingleCopy::lockName());
    const QString socket = folder.filePath(SingleCopy::socketName());
    SingleCopy first(folder.path());
    first.startListening();
    QSignalSpy front(&first, &SingleCopy::frontRequested);
    QVERIFY(lockHeld(lock));

    QVERIFY(QFile::remove(lock));
    QCOMPARE(secondStart(folder.path(), "after-lock").outcome, SingleCopy::Outcome::HandedOver);
    QTRY_COMPARE(front.count(), 1);
    QCOMPARE(front[0][0].toString(), QStringLiteral("after-lock"));
    // Held, and naming the game (written just after the lock is taken).
    QTRY_VERIFY(lockHeld(lock) &&
                readFile(lock).split('\n').value(0) == QByteArray::number(::getpid()));

    // Both gone: both are put back before any start comes.
    QVERIFY(QFile::remove(lock) && QFile::remove(socket));
    QTRY_VERIFY(lockHeld(lock) && QFileInfo::exists(socket));
    QCOMPARE(secondStart(folder.path(), "after-both").outcome, SingleCopy::Outcome::HandedOver);
    QTRY_COMPARE(front.count(), 2);
    QCOMPARE(front[1][0].toString(), QStringLiteral("after-both"));
}

void TestSingleCopy::folderDeletedUnderAGameStaysDeleted() {
    // The player deletes the whole folder while the game runs, as "rm -r" does, entry by entry
    // and the folder last: the game makes nothing again in it on the way, so the folder goes.
    QTemporaryDir top;
    const QString folder = top.filePath(QStringLiteral("game"));
    QVERIFY(QDir().mkdir(folder));
    SingleCopy first(folder);
    first.startListening();
    QVERIFY(QFile::remove(folder + QLatin1Char('/') + SingleCopy::lockName()));
    QVERIFY(QFile::remove(folder + QLatin1Char('/') + SingleCopy::socketName()));
    QTest::qWait(50); // the game sees them go
    QVERIFY2(QDir().rmdir(folder), qPrintable(QDir(folder).entryList(QDir::Hidden).join(' ')));
    QTest::qWait(2500);
    QVERIFY(!QFileInfo::exists(folder));
}

void TestSingleCopy::folderThatCannotBeListedHoldsTheLock() {
    // A folder its owner may write and search but not list (0311).
    const std::optional<OtherUser> owner = throwAwayUser();
    if (!owner)
        QSKIP("only root can be another user here");
    QTemporaryDir top;
    const QByteArray folder = QFile::encodeName(top.filePath(QStringLiteral("game")));
    QVERIFY(
        makeFolderOf(QFile::encodeName(top.path()).constData(), folder.constData(), *owner, 0311));
    int toChild[2];
    int fromChild[2];
    QVERIFY(::pipe2(toChild, O_CLOEXEC) == 0 && ::pipe2(fromChild, O_CLOEXEC) == 0);
    std::atomic<int> ended = -1;
    std::thread player([&] {
        ended = asOtherUser(*owner, [&] {
            ::close(toChild[1]); // so that its end is seen
            SingleCopy copy(QFile::decodeName(folder));
            const char outcome = copy.outcome() == SingleCopy::Outcome::Own ? 'o' : 'x';
            if (::write(fromChild[1], &outcome, 1) != 1)
                return false;
            char end = 0;
            [[maybe_unused]] const auto got = ::read(toChild[0], &end, 1); // until told to end
            return true;
        });
    });
    char outcome = 0;
    QCOMPARE(::read(fromChild[0], &outcome, 1), ssize_t(1));
    QCOMPARE(outcome, 'o');
    const bool held =
        lockHeld(QFile::decodeName(folder) + QLatin1Char('/') + SingleCopy::lockName());
    ::close(toChild[1]);
    while (ended == -1)
        QTest::qWait(10);
    player.join();
    for (const int fd : {toChild[0], fromChild[0], fromChild[1]})
        ::close(fd);
    QVERIFY2(held, "no lock held in a folder that cannot be listed");
    QCOMPARE(int(ended), 1);
}

void TestSingleCopy::readOnlyMountWithALockHandsOver() {
    // A game folder on a read-only mount that holds a lock file: no socket can be made there,
    // and a second start still hands over.
    if (::geteuid() != 0)
        QSKIP("no read-only mount can be made here (root only)");
    QTemporaryDir top;
    const QString folder = top.filePath(QStringLiteral("game"));
    const QString mounted = top.filePath(QStringLiteral("readonly"));
    QVERIFY(QDir().mkdir(folder) && QDir().mkdir(mounted));
    QVERIFY(writeFile(folder + QLatin1Char('/') + SingleCopy::lockName(), "1\nold\n"));
    const QByteArray target = QFile::encodeName(mounted);
    QVERIFY(::mount(QFile::encodeName(folder).constData(), target.constData(), nullptr, MS_BIND,
                    nullptr) == 0);
    auto unmount = qScopeGuard([&] { ::umount2(target.constData(), MNT_DETACH); });
    QVERIFY(::mount(nullptr, target.constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY,
                    nullptr) == 0);
    {
        SingleCopy first(mounted);
        QCOMPARE(first.outcome(), SingleCopy::Outcome::Own);
        first.startListening();
        QSignalSpy front(&first, &SingleCopy::frontRequested);
        QVERIFY(!QFileInfo::exists(mounted + QLatin1Char('/') + SingleCopy::socketName()));
        const SecondStart second = secondStart(mounted, "ro-token");
        QCOMPARE(second.outcome, SingleCopy::Outcome::HandedOver);
        QTRY_COMPARE(front.count(), 1);
        QCOMPARE(front[0][0].toString(), QStringLiteral("ro-token"));
    }
}

void TestSingleCopy::gameThatDoesNotAnswerIsNoHandover() {
    // The first game holds the folder but never runs its event loop, as a stopped or hung game.
    // Its lock file removed by hand, the next start takes a new lock, and still meets the game.
    QTemporaryDir folder;
    SingleCopy first(folder.path());
    QCOMPARE(first.outcome(), SingleCopy::Outcome::Own);
    for (const bool lockRemoved : {false, true}) {
        if (lockRemoved)
            QVERIFY(QFile::remove(folder.filePath(SingleCopy::lockName())));
        SecondStart second;
        std::thread start([&] { second = startIn(folder.path()); });
        start.join();
        QCOMPARE(second.outcome, SingleCopy::Outcome::Refused);
        QVERIFY2(second.ms < 6000, qPrintable(QString::number(second.ms)));
        QCOMPARE(firstLine(second.why),
                 QStringLiteral("В папке «%1» уже идёт игра, но она не отвечает.")
                     .arg(QFileInfo(folder.path()).canonicalFilePath()));
        QVERIFY(second.why.contains(QStringLiteral("завершите её и запустите игру снова")));
    }
}

void TestSingleCopy::gameOnAnotherComputer() {
    // A lock held over a shared folder by a game on another computer, which no socket reaches.
    QTemporaryDir folder;
    const QByteArray lock = QFile::encodeName(folder.filePath(SingleCopy::lockName()));
    const int held = ::open(lock.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    QVERIFY(held >= 0 && ::flock(held, LOCK_EX) == 0);
    QVERIFY(::write(held, "4242\nother-pc\n", 14) == 14);
    const SecondStart second = secondStart(folder.path());
    ::close(held);
    QCOMPARE(second.outcome, SingleCopy::Outcome::Refused);
    QCOMPARE(firstLine(second.why),
             QStringLiteral("В папке «%1» уже идёт игра на другом компьютере («other-pc»).")
                 .arg(QFileInfo(folder.path()).canonicalFilePath()));
    QVERIFY(second.ms < 6000);
}

void TestSingleCopy::lockOfAGameThatIsGoneIsTakenOver() {
    // Whatever a lock file says (a live process of another folder's game, another computer, an
    // older game's format), nobody holds it: it is taken over at once, without a word.
    QTemporaryDir folder;
    const QString lock = folder.filePath(SingleCopy::lockName());
    for (const QByteArray& left :
         {QByteArray::number(::getppid()) + "\nthis-pc\n", QByteArray("1\nother-pc\n"),
          QByteArray("12345\nvuklan\nsomehost\n")}) {
        QVERIFY(writeFile(lock, left));
        QElapsedTimer timer;
        timer.start();
        SingleCopy copy(folder.path());
        QCOMPARE(copy.outcome(), SingleCopy::Outcome::Own);
        QVERIFY(timer.elapsed() < 500);
        QCOMPARE(readFile(lock).split('\n').value(0), QByteArray::number(::getpid()));
    }
}

void TestSingleCopy::brokenLockIsRefused_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a folder") << "folder"
                              << "это папка, а не файл";
    QTest::newRow("a dangling symlink") << "dangling"
                                        << "это ссылка, а не файл";
    QTest::newRow("a symlink to another file") << "link"
                                               << "это ссылка, а не файл";
    QTest::newRow("a hard link of the player's file") << "hardlink"
                                                      << "это ссылка, а не файл";
    QTest::newRow("a FIFO") << "fifo"
                            << "это не обычный файл";
    QTest::newRow("another user's file") << "foreign"
                                         << "он принадлежит другому пользователю";
}

void TestSingleCopy::brokenLockIsRefused() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    // A folder whose name holds what a message fills in is named as it stands.
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/vuklan-%1-%3-XXXXXX"));
    const QString lock = folder.filePath(SingleCopy::lockName());
    const QString target = folder.filePath(QStringLiteral("target"));
    QVERIFY(writeFile(target, "precious\n"));
    if (kind == QStringLiteral("folder"))
        QVERIFY(QDir().mkdir(lock));
    else if (kind == QStringLiteral("dangling"))
        QVERIFY(QFile::link(folder.filePath(QStringLiteral("none")), lock));
    else if (kind == QStringLiteral("link"))
        QVERIFY(QFile::link(target, lock));
    else if (kind == QStringLiteral("hardlink"))
        QVERIFY(::link(QFile::encodeName(target).constData(),
                       QFile::encodeName(lock).constData()) == 0);
    else if (kind == QStringLiteral("fifo"))
        QVERIFY(::mkfifo(QFile::encodeName(lock).constData(), 0600) == 0);
    else if (::geteuid() != 0)
        QSKIP("only root can give a file to another user");
    else
        QVERIFY(writeFile(lock, "1\nx\n") &&
                ::chown(QFile::encodeName(lock).constData(), 65534, 65534) == 0);
    QElapsedTimer timer;
    timer.start();
    SingleCopy copy(folder.path());
    QVERIFY(timer.elapsed() < 500);
    QCOMPARE(copy.outcome(), SingleCopy::Outcome::Refused);
    QCOMPARE(firstLine(copy.why()), QStringLiteral("Файл «.vuklan.lock» в папке «%1» испорчен: %2.")
                                        .arg(QFileInfo(folder.path()).canonicalFilePath(), reason));
    QVERIFY(copy.why().contains(QStringLiteral("Удалите этот файл и запустите игру снова.")));
    QCOMPARE(readFile(target), QByteArray("precious\n"));
    QVERIFY(!QFileInfo::exists(folder.filePath(SingleCopy::socketName())));
}

void TestSingleCopy::readOnlyFolderStillPlays() {
    QElapsedTimer timer;
    timer.start();
    SingleCopy readOnly(QStringLiteral("/proc"));
    QCOMPARE(readOnly.outcome(), SingleCopy::Outcome::Own);
    QVERIFY(timer.elapsed() < 500);
}

QTEST_GUILESS_MAIN(TestSingleCopy)
#include "tst_singlecopy.moc"
