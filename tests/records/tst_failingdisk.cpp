// SPDX-License-Identifier: GPL-3.0-or-later
// The records file on a disk that fails, at the table's real size, as the player meets it: give
// up, type a name, close the window. Whatever fails, the old file stays byte for byte and the
// player is told. The failures come from a real full filesystem (where this may mount one) and
// from the preloaded failing calls of support/failing_io.c.

#include "FileHelpers.h"
#include "files/Cp1251.h"
#include "records/window/RecordsWindow.h"
#include "ScriptedDialogs.h"
#include "WidgetHelpers.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <sys/mount.h>
#include <unistd.h>

using namespace vuklan;

namespace {
// A table as players leave it: about 140 bytes, well inside any write buffer.
QByteArray playedTable() {
    // Names and scores pair by position: Аня has 10, Борис 20, down to Катя with 100. Row order
    // matters, because the tests expect a result of 25 between Борис and Вика.
    const QStringList names{"Аня",  "Борис", "Вика", "Гоша",  "Даша",
                            "Егор", "Жанна", "Зоя",  "Игорь", "Катя"};
    QList<QByteArray> lines;
    for (const QString& name : names)
        lines << encodeCp1251(name);
    for (int score = 10; score <= 100; score += 10)
        lines << QByteArray::number(score);
    // The file lists the ten names first and then the ten scores, a line each. That is 41 bytes of
    // names, 21 of digits and 20 line ends of two bytes: 102 in all, just above the lower bound
    // the failing-write test checks.
    return crlfLines(lines);
}

// A variable that a test sets must also stand here, since healDisk() clears only these. The
// environment belongs to the whole process, so a forgotten one would make later rows fail too.
const char* const kFailureVariables[] = {"VUKLAN_FAIL_DIR", "VUKLAN_FAIL_OPEN", "VUKLAN_FAIL_WRITE",
                                         "VUKLAN_FAIL_SYNC", "VUKLAN_FAIL_RENAME"};

// Used in the middle of a test as well as in cleanup(). Clearing a variable that was not set does
// no harm, so callers need not know which failures are switched on.
void healDisk() {
    for (const char* name : kFailureVariables)
        qunsetenv(name);
}
} // namespace

class TestFailingDisk : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void failedWriteKeepsTheOldFile_data();
    void failedWriteKeepsTheOldFile();
    void entryReachesTheDiskOnceItHeals();

private:
    // Makes the folder a full filesystem of its own; false where none can be mounted.
    bool mountFullDisk();
    RecordsWindow* window() const { return records_.window(); }

    // One folder serves every row of the run. cleanup() empties it and makes it again, so the path
    // stays the same throughout.
    QTemporaryDir dir_;
    QString previous_;
    bool mounted_ = false;
    // Must be declared before records_, which is constructed with it: members are built in order
    // of declaration and destroyed in reverse.
    ScriptedDialogs dialogs_;
    RecordsWindowHolder records_{dialogs_};
};

void TestFailingDisk::init() {
    // Without the preloaded library the injected failures would not happen and the writes would
    // succeed. The whole value is taken as one path, so a list of several libraries does not pass
    // here.
    QVERIFY(QFileInfo(qEnvironmentVariable("LD_PRELOAD")).exists());
    // Drops the answers, prompts, messages and the whileOpen handler of the row before; the
    // message counts below rely on starting from zero.
    dialogs_ = ScriptedDialogs{};
    previous_ = QDir::currentPath();
}

void TestFailingDisk::cleanup() {
    // Healed first, so that whatever closing the window or clearing the folder does to the disk no
    // longer meets an injected failure.
    healDisk();
    if (window())
        window()->close();
    settle();
    // The process leaves the folder before it is unmounted and deleted. The mount must go before
    // the removal, because a mount point cannot be removed while something is mounted on it.
    QDir::setCurrent(previous_);
    if (mounted_)
        ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
    mounted_ = false;
    QDir(dir_.path()).removeRecursively();
    QDir().mkpath(dir_.path());
}

bool TestFailingDisk::mountFullDisk() {
    // Being root is not enough everywhere, so a refused mount is an ordinary false and the caller
    // skips the row.
    if (::geteuid() != 0 || ::mount("vuklan-test", QFile::encodeName(dir_.path()).constData(),
                                    "tmpfs", 0, "size=16k,mode=0700") != 0)
        return false;
    // Set as soon as the mount stands, so cleanup() unmounts it even when a later step here
    // returns false.
    mounted_ = true;
    // The old table has to be written while there is still room; the filler then takes the rest of
    // the 16 KiB.
    if (!writeFile(dir_.filePath(QStringLiteral("result.vuk")), playedTable()))
        return false;
    // Fill what is left, to the last block.
    QFile filler(dir_.filePath(QStringLiteral("filler")));
    // Unbuffered, so that write() reports what the filesystem really took. With a buffer it could
    // report success for bytes that never found room.
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray block(512, 'x');
    // Ends at the first short or failed write. The filler file stays in the folder, which keeps
    // the space taken for the rest of the test.
    while (filler.write(block) == block.size()) {
    }
    return true;
}

// The first four columns name the failure for each call, and an empty one leaves that call
// working. "full" in the write column is no error name: it selects the mounted filesystem instead
// of the injected failures.
void TestFailingDisk::failedWriteKeepsTheOldFile_data() {
    QTest::addColumn<QString>("open");
    QTest::addColumn<QString>("write");
    QTest::addColumn<QString>("sync");
    QTest::addColumn<QString>("rename");
    QTest::addColumn<QString>("reason");
    const QString noSpace =
        QStringLiteral("не хватает места или других ресурсов системы (No space left on device)");
    const QString ioError = QStringLiteral("ошибка записи (Input/output error)");
    QTest::newRow("a full filesystem") << ""
                                       << "full"
                                       << ""
                                       << "" << noSpace;
    QTest::newRow("write: I/O error") << ""
                                      << "EIO"
                                      << ""
                                      << "" << ioError;
    QTest::newRow("write: no space") << ""
                                     << "ENOSPC"
                                     << ""
                                     << "" << noSpace;
    QTest::newRow("write: file too large")
        << ""
        << "EFBIG"
        << ""
        << "" << QStringLiteral("не хватает места или других ресурсов системы (File too large)");
    // A write that takes only part of the data must not pass for a success; the player hears the
    // same reason as for a plain lack of space.
    QTest::newRow("a short write, then no space") << ""
                                                  << "SHORT"
                                                  << ""
                                                  << "" << noSpace;
    QTest::newRow("sync: I/O error") << ""
                                     << ""
                                     << "EIO"
                                     << "" << ioError;
    // The same Input/output error gets other Russian words by the step it strikes: «ошибка записи»
    // for write and sync, «ошибка файла» for rename, «файл не открывается» for open.
    QTest::newRow("rename: I/O error")
        << ""
        << ""
        << ""
        << "EIO" << QStringLiteral("ошибка файла (Input/output error)");
    QTest::newRow("the temporary file does not open: no space") << "ENOSPC"
                                                                << ""
                                                                << ""
                                                                << "" << noSpace;
    QTest::newRow("the temporary file does not open: I/O error")
        << "EIO"
        << ""
        << ""
        << "" << QStringLiteral("файл не открывается (Input/output error)");
}

void TestFailingDisk::failedWriteKeepsTheOldFile() {
    QFETCH(QString, open);
    QFETCH(QString, write);
    QFETCH(QString, sync);
    QFETCH(QString, rename);
    QFETCH(QString, reason);
    const QByteArray old = playedTable();
    QVERIFY(old.size() > 100 && old.size() < 200);
    if (write == QStringLiteral("full")) {
        if (!mountFullDisk())
            QSKIP("no filesystem of its own can be mounted here (root only)");
    } else {
        // Written before any failure is switched on, as this write has to succeed.
        QVERIFY(writeFile(dir_.filePath(QStringLiteral("result.vuk")), old));
        qputenv("VUKLAN_FAIL_DIR", QFile::encodeName(dir_.path()));
        if (!open.isEmpty())
            qputenv("VUKLAN_FAIL_OPEN", open.toLatin1());
        if (!write.isEmpty())
            qputenv("VUKLAN_FAIL_WRITE", write.toLatin1());
        if (!sync.isEmpty())
            qputenv("VUKLAN_FAIL_SYNC", sync.toLatin1());
        if (!rename.isEmpty())
            qputenv("VUKLAN_FAIL_RENAME", rename.toLatin1());
    }
    QVERIFY(QDir::setCurrent(dir_.path()));
    // Taken with hidden files, so that a temporary file left behind by the failed write shows up
    // in the comparison at the end. On the full filesystem the list includes the filler.
    const QStringList before = QDir().entryList(QDir::Files | QDir::Hidden);

    dialogs_.answers << QStringLiteral("Ёжик");
    records_.giveUp(25);
    QCOMPARE(dialogs_.prompts, QStringList{"Ваше имя"});
    QVERIFY(window());
    // 25 comes after 10 and 20 and before 30, hence row 2. The open window keeps the new entry
    // although the file could not take it.
    QCOMPARE(window()->table().names[2], QStringLiteral("Ёжик"));
    window()->close();
    settle();

    // Told once, in the words of the game, with the cause; the old file as it was.
    QCOMPARE(dialogs_.messages.size(), 1);
    // value() yields an empty string for a line that is not there, so a shorter message fails the
    // comparison instead of reading past the list.
    const QStringList message = dialogs_.messages[0].split(QLatin1Char('\n'));
    QCOMPARE(message.value(0),
             QStringLiteral("Не удалось записать файл рекордов «result.vuk»: %1.").arg(reason));
    QCOMPARE(message.value(1),
             QStringLiteral("Прежний файл остался без изменений, новые результаты не сохранены."));
    healDisk();
    QCOMPARE(readFile(QStringLiteral("result.vuk")), old);
    QCOMPARE(QDir().entryList(QDir::Files | QDir::Hidden), before);
}

void TestFailingDisk::entryReachesTheDiskOnceItHeals() {
    QVERIFY(writeFile(dir_.filePath(QStringLiteral("result.vuk")), playedTable()));
    QVERIFY(QDir::setCurrent(dir_.path()));
    qputenv("VUKLAN_FAIL_DIR", QFile::encodeName(dir_.path()));
    qputenv("VUKLAN_FAIL_WRITE", "EIO");
    // The handler runs while a box is open. The first write fails and is reported; the name box
    // then heals the disk, and the write that follows the name goes through.
    dialogs_.whileOpen = [](const QString& text) {
        if (text == QStringLiteral("Ваше имя"))
            healDisk(); // the disk comes back while the name is typed
    };
    dialogs_.answers << QStringLiteral("Ёжик");
    records_.giveUp(25);
    QCOMPARE(dialogs_.messages.size(), 1); // the write before the name failed
    // Read before the window is closed: the entry must be on the disk once the name is given, not
    // only after closing.
    const QByteArray entered = readFile(QStringLiteral("result.vuk"));
    QVERIFY2(entered.startsWith(crlfLines({encodeCp1251(QStringLiteral("Аня")),
                                           encodeCp1251(QStringLiteral("Борис")),
                                           encodeCp1251(QStringLiteral("Ёжик"))})),
             entered.constData());
    // The leading line end belongs to the last name, so the match starts exactly at the first
    // score.
    QVERIFY(entered.contains("\r\n10\r\n20\r\n25\r\n30\r\n"));
    window()->close();
    settle();
    QCOMPARE(readFile(QStringLiteral("result.vuk")), entered);
    QCOMPARE(dialogs_.messages.size(), 1);
}

QTEST_MAIN(TestFailingDisk)
#include "tst_failingdisk.moc"
