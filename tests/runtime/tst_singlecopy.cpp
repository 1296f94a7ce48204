// SPDX-License-Identifier: GPL-3.0-or-later
// One game per game folder: the folder itself is the key, a second start hands over with its
// tokens or says why it cannot, and nothing a second start or a stranger does can block or fool
// the running game. Second starts run on a thread of their own, as they would in a process of
// their own, while the running game's event loop answers here.

#include "FileHelpers.h"
#include "runtime/SingleCopy.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <fcntl.h>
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

// A second start in the folder, while this thread's event loop keeps the first one answering.
SecondStart secondStart(const QString& folder, const QByteArray& token = {},
                        const QByteArray& startupId = {}) {
    SecondStart result;
    std::atomic<bool> done = false;
    std::thread start([&] {
        QElapsedTimer timer;
        timer.start();
        SingleCopy second(folder, token, startupId);
        result.outcome = second.outcome();
        result.why = second.why();
        result.ms = timer.elapsed();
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

// A client that is not a second start: it connects and sends what it likes.
void connectAndSend(const QString& folder, const QByteArray& bytes, bool close = true) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un to{};
    to.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(folder + QStringLiteral("/.vuklan.socket"));
    std::memcpy(to.sun_path, path.constData(), std::size_t(path.size()));
    QVERIFY(::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0);
    if (!bytes.isEmpty())
        QVERIFY(::send(fd, bytes.constData(), std::size_t(bytes.size()), MSG_NOSIGNAL) > 0);
    if (close)
        ::close(fd);
}
} // namespace

class TestSingleCopy : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void secondStartHandsOverWithItsTokens();
    void anotherPathMeetsTheSameGame_data();
    void anotherPathMeetsTheSameGame();
    void strangeClientsCountAsPlainRequests();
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
    QVERIFY(QFileInfo(folder.filePath(QStringLiteral(".vuklan.lock"))).isFile());
    const QFileInfo socket(folder.filePath(QStringLiteral(".vuklan.socket")));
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
    QCOMPARE(front.count(), 2);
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
        QVERIFY(::stat((QFile::encodeName(folder) + "/.vuklan.lock").constData(), &st) == 0 &&
                S_ISREG(st.st_mode));
        QCOMPARE(secondStart(other).outcome, SingleCopy::Outcome::HandedOver);
        QCOMPARE(front.count(), 1);
    }
    if (how == QStringLiteral("bind"))
        QVERIFY(::umount2(QFile::encodeName(other).constData(), MNT_DETACH) == 0);
    if (how == QStringLiteral("cp1251"))
        QVERIFY(QDir::setCurrent(QDir::tempPath()));
}

void TestSingleCopy::strangeClientsCountAsPlainRequests() {
    QTemporaryDir folder;
    SingleCopy first(folder.path());
    first.startListening();
    QSignalSpy front(&first, &SingleCopy::frontRequested);
    // A start of an older game: it connects and says nothing.
    connectAndSend(folder.path(), {});
    QTRY_COMPARE(front.count(), 1);
    // Garbage, and far too much of it.
    connectAndSend(folder.path(), "XDG_ACTIVATION_TOKEN=sneaky\n");
    connectAndSend(folder.path(), QByteArray(100000, 'x'));
    QTRY_COMPARE(front.count(), 3);
    for (const QList<QVariant>& request : std::as_const(front))
        QCOMPARE(request[0].toString(), QString());
    // One that connects and never ends holds nothing up: it is let go after a while, and a
    // second start meanwhile is answered at once.
    connectAndSend(folder.path(), "VUKLAN 1\n", false);
    const SecondStart second = secondStart(folder.path(), "t1");
    QCOMPARE(second.outcome, SingleCopy::Outcome::HandedOver);
    QVERIFY2(second.ms < 1000, qPrintable(QString::number(second.ms)));
    QTRY_COMPARE(front.count(), 5);
}

void TestSingleCopy::gameThatDoesNotAnswerIsNoHandover() {
    // The first game holds the folder but never runs its event loop, as a stopped or hung game.
    QTemporaryDir folder;
    SingleCopy first(folder.path());
    QCOMPARE(first.outcome(), SingleCopy::Outcome::Own);
    SecondStart second;
    std::thread start([&] {
        QElapsedTimer timer;
        timer.start();
        SingleCopy copy(folder.path());
        second.outcome = copy.outcome();
        second.why = copy.why();
        second.ms = timer.elapsed();
    });
    start.join();
    QCOMPARE(second.outcome, SingleCopy::Outcome::Refused);
    QVERIFY2(second.ms < 6000, qPrintable(QString::number(second.ms)));
    QCOMPARE(firstLine(second.why),
             QStringLiteral("В папке «%1» уже идёт игра, но она не отвечает.")
                 .arg(QFileInfo(folder.path()).canonicalFilePath()));
    QVERIFY(second.why.contains(QStringLiteral("завершите её и запустите игру снова")));
}

void TestSingleCopy::gameOnAnotherComputer() {
    // A lock held over a shared folder by a game on another computer, which no socket reaches.
    QTemporaryDir folder;
    const QByteArray lock = QFile::encodeName(folder.filePath(QStringLiteral(".vuklan.lock")));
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
    const QString lock = folder.filePath(QStringLiteral(".vuklan.lock"));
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
    QTest::newRow("a FIFO") << "fifo"
                            << "это не обычный файл";
    QTest::newRow("another user's file") << "foreign"
                                         << "он принадлежит другому пользователю";
}

void TestSingleCopy::brokenLockIsRefused() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir folder;
    const QString lock = folder.filePath(QStringLiteral(".vuklan.lock"));
    const QString target = folder.filePath(QStringLiteral("target"));
    QVERIFY(writeFile(target, "precious\n"));
    if (kind == QStringLiteral("folder"))
        QVERIFY(QDir().mkdir(lock));
    else if (kind == QStringLiteral("dangling"))
        QVERIFY(QFile::link(folder.filePath(QStringLiteral("none")), lock));
    else if (kind == QStringLiteral("link"))
        QVERIFY(QFile::link(target, lock));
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
    QVERIFY(!QFileInfo::exists(folder.filePath(QStringLiteral(".vuklan.socket"))));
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
