// SPDX-License-Identifier: GPL-3.0-or-later
// The game's files: Windows-1251, bounded text files, safe writes, pictures, and what
// is not a file.

#include "FileHelpers.h"
#include "files/Cp1251.h"
#include "files/Picture.h"
#include "files/TextFile.h"
#include "NotAFile.h"
#include "OtherUser.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vuklan;

// Checks text encoding, line files and pictures against real files, with the tests that touch the
// disk working in a temporary folder that goes away with the test. Qt Test runs the private slots
// in the order declared; a slot ending in _data fills a table first, and the slot it is named
// after then runs once per row and fetches the columns by name. A failed QVERIFY or QCOMPARE
// returns from the slot at once, so state that outlives a check, such as the current folder or a
// removed write permission, is put back before the results are compared. Rows that need another
// user, or a user bound by permissions, skip themselves when the process cannot provide one.
class TestFiles : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cp1251RoundTrip();
    void cp1251UnmappableBecomesQuestionMark();
    void readLines_data();
    void readLines();
    void readLinesIsBoundedOnHugeFiles();
    void writeLinesEndsEveryLineWithCrLf();
    void writeFailureKeepsOldFile_data();
    void writeFailureKeepsOldFile();
    void writeTouchesOnlyItsOwnLeftovers_data();
    void writeTouchesOnlyItsOwnLeftovers();
    void linksAreFollowedOnlyWhenOwn_data();
    void linksAreFollowedOnlyWhenOwn();
    void writeInADeletedFolderSaysSo();
    void permissionFailuresSaySo();
    void pictureMissingOrCorrupt();
    void onlyRegularFilesAreRead_data();
    void onlyRegularFilesAreRead();
};

// All 256 byte values must survive, including 0x98, to which Windows-1251 assigns no character:
// the decoder still has to give it a character of its own that the encoder maps back.
void TestFiles::cp1251RoundTrip() {
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    QCOMPARE(encodeCp1251(decodeCp1251(all)), all);
    // A round trip would also pass with a wrong table used both ways, so known letters pin the
    // real values: Ё is A8, outside the run of the main alphabet, and я is FF, the last byte.
    QCOMPARE(encodeCp1251(QStringLiteral("Ёж, Юля")), QByteArray("\xA8\xE6, \xDE\xEB\xFF"));
    QCOMPARE(decodeCp1251("\xCF\xE5\xF2\xFF"), QStringLiteral("Петя"));
}

void TestFiles::cp1251UnmappableBecomesQuestionMark() {
    QCOMPARE(encodeCp1251(QStringLiteral("a☺b")), QByteArray("a?b"));
    // The emoji takes two UTF-16 units in a QString but is one character, so it must give one
    // question mark: four units in, three bytes out. An encoder going unit by unit would give two.
    QCOMPARE(encodeCp1251(QStringLiteral("я\U0001F600!")), QByteArray("\xFF?!"));
    // 0x1A is the substitute character that some encoders emit for what they cannot map. Here it
    // is part of the text and must stay, so a lost character cannot be found by looking for 0x1A
    // in the output.
    QCOMPARE(encodeCp1251(QStringLiteral("\x1A?")), QByteArray("\x1A?"));
}

void TestFiles::readLines_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("maxLines");
    QTest::addColumn<QList<QByteArray>>("lines");
    using L = QList<QByteArray>;
    QTest::newRow("crlf") << QByteArray("a\r\nb\r\n") << 5 << L{"a", "b"};
    QTest::newRow("lf") << QByteArray("a\nb\n") << 5 << L{"a", "b"};
    QTest::newRow("cr") << QByteArray("a\rb\r") << 5 << L{"a", "b"};
    // The CR LF ends "a", the lone LF then ends an empty line, the lone CR ends "b", and "c"
    // counts although nothing ends it. Taking the three line-end bytes after "a" in any other
    // grouping would lose or add an empty line.
    QTest::newRow("mixed") << QByteArray("a\r\n\nb\rc") << 5 << L{"a", "", "b", "c"};
    QTest::newRow("last line without end") << QByteArray("a\r\nb") << 5 << L{"a", "b"};
    // Two line ends make two empty lines, not three: a line end closes a line and does not open
    // another one after it.
    QTest::newRow("empty lines") << QByteArray("\r\n\r\n") << 5 << L{"", ""};
    QTest::newRow("stops after max") << QByteArray("1\r\n2\r\n3\r\n") << 2 << L{"1", "2"};
    // The limit is reached at a CR that is also the last byte of the file, so looking ahead for
    // its LF finds nothing and must not turn the read into a failure.
    QTest::newRow("cr lf split by the max") << QByteArray("1\r\n2\r") << 2 << L{"1", "2"};
    // No bytes means no lines, not one empty line, and the status is still Ok.
    QTest::newRow("empty file") << QByteArray() << 5 << L{};
    // The length is given because the bytes start with a zero, where the constructor without a
    // length would stop and leave an empty array.
    QTest::newRow("binary bytes") << QByteArray("\0\xFF\x01", 3) << 5
                                  << L{QByteArray("\0\xFF\x01", 3)};
}

void TestFiles::readLines() {
    QFETCH(QByteArray, content);
    QFETCH(int, maxLines);
    QFETCH(QList<QByteArray>, lines);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    // The leading colons are needed, since the slot's own name hides the function inside this
    // class. No row has a line near 1024 bytes, so only the line ends and maxLines decide the
    // result.
    const LinesRead read = ::readLines(path, maxLines, 1024);
    QCOMPARE(read.status, ReadStatus::Ok);
    QCOMPARE(read.lines, lines);
}

void TestFiles::readLinesIsBoundedOnHugeFiles() {
    // A sparse file of 4 GiB without a single line end: read in a moment, lines cut.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("huge"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The long long literal keeps the shift from overflowing an int: 4 << 30 is 4294967296, one
    // more than 32 unsigned bits can hold, so the size also tests readers that keep it in a narrow
    // type.
    QVERIFY(file.resize(4LL << 30));
    file.close();
    const LinesRead read = ::readLines(path, 20, 1000);
    QCOMPARE(read.status, ReadStatus::Ok);
    // How many pieces the endless line gives is left open. What counts is the bound: at most 20
    // lines of at most 1000 bytes, so 20000 bytes are kept out of 4 GiB.
    QVERIFY(read.lines.size() <= 20);
    for (const QByteArray& line : read.lines)
        QVERIFY(line.size() <= 1000);

    QFile lines(path);
    QVERIFY(lines.open(QIODevice::WriteOnly | QIODevice::Truncate));
    lines.write(QByteArray(5000, 'x') + "\r\nshort\r\n");
    lines.close();
    const LinesRead cut = ::readLines(path, 20, 1000);
    // The other 4000 bytes of the long line are dropped up to its line end. If they came back as
    // further lines, "short" would be the sixth line instead of the second, and each later field
    // would shift.
    QCOMPARE(cut.lines, (QList<QByteArray>{QByteArray(1000, 'x'), "short"}));
}

void TestFiles::writeLinesEndsEveryLineWithCrLf() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out"));
    // The last line gets its CR LF too, and an empty line is a bare CR LF. The byte E0 goes out
    // unchanged, so the caller has to encode text before handing it over.
    QVERIFY(writeLines(path, {"a", "", "\xE0"}).ok);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("a\r\n\r\n\xE0\r\n"));
}

void TestFiles::writeFailureKeepsOldFile_data() {
    QTest::addColumn<bool>("diskFull");
    QTest::newRow("disk full in the middle of the write") << true;
    QTest::newRow("folder not writable") << false;
}

void TestFiles::writeFailureKeepsOldFile() {
    QFETCH(bool, diskFull);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out"));
    QVERIFY(writeLines(path, {"old"}).ok);

    WriteOutcome outcome;
    if (diskFull) {
        // The limit object lives only in this block, so it no longer applies when the file is read
        // back. The line of 100000 bytes is far beyond 4096, so the write starts and then fails
        // partway.
        const FileSizeLimit limit(4096);
        outcome = writeLines(path, {QByteArray(100000, 'n')});
    } else {
        if (geteuid() == 0)
            QSKIP("folder permissions do not bind root");
        // Without the write permission no new file can be made in the folder, while the execute
        // permission still lets the existing one be reached. The old file itself stays writable,
        // so a writer that overwrote it in place would succeed here and fail the test.
        QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        outcome = writeLines(path, {"new"});
        // Put back before the checks: one that fails leaves the function, and the temporary folder
        // could not then be emptied.
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ExeOwner);
    }
    QVERIFY(!outcome.ok);
    QVERIFY(!outcome.reason.isEmpty());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("old\r\n"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("out")});
}

namespace {
// What stands beside the records file under a name of its own.
enum class Beside { Copy, HardLinkToRecords, FileWithASecondName, OtherUsersFile, Link, Folder };
} // namespace

void TestFiles::writeTouchesOnlyItsOwnLeftovers_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("beside");
    QTest::addColumn<bool>("removed");
    // The one name shape that counts as a leftover: a dot, the name of the file being written,
    // ".vuklan-", six letters or digits, and ".tmp". The rows below break one part of it at a
    // time, or keep it whole and change what bears the name.
    const QString leftover = QStringLiteral(".result.vuk.vuklan-aB3xYz.tmp");
    // The player's own files, under the names players give their copies.
    QTest::newRow("a copy: backup") << "result.vuk.backup" << int(Beside::Copy) << false;
    // "before", like "backup", "202612" and "hlink1", is exactly six letters or digits after a
    // dot. That ending alone, which common temporary file schemes also use, therefore cannot prove
    // that a file is disposable.
    QTest::newRow("a copy: before") << "result.vuk.before" << int(Beside::Copy) << false;
    QTest::newRow("a dated copy") << "result.vuk.202612" << int(Beside::Copy) << false;
    QTest::newRow("a hard link to the records")
        << "result.vuk.hlink1" << int(Beside::HardLinkToRecords) << false;
    QTest::newRow("six letters after a dot") << "result.vuk.aB3xYz" << int(Beside::Copy) << false;
    QTest::newRow("not hidden") << "result.vuk.vuklan-aB3xYz.tmp" << int(Beside::Copy) << false;
    QTest::newRow("seven letters")
        << ".result.vuk.vuklan-aB3xYz7.tmp" << int(Beside::Copy) << false;
    QTest::newRow("a sign among the letters")
        << ".result.vuk.vuklan-aB-xYz.tmp" << int(Beside::Copy) << false;
    // The shape is right but the name in front belongs to a different file, whose own write may
    // still be going on. A write to result.vuk may clear only what belongs to result.vuk.
    QTest::newRow("another file's temporary")
        << ".other.vuk.vuklan-aB3xYz.tmp" << int(Beside::Copy) << false;
    // What a write that was killed before its rename leaves, and what only looks like it.
    QTest::newRow("the game's leftover") << leftover << int(Beside::Copy) << true;
    QTest::newRow("the game's leftover, digits")
        << ".result.vuk.vuklan-000000.tmp" << int(Beside::Copy) << true;
    // From here on the name is the exact leftover name and still must not be enough: the file also
    // has to be a regular one, have a single name and belong to the user who writes.
    QTest::newRow("its name on a file with a second name")
        << leftover << int(Beside::FileWithASecondName) << false;
    QTest::newRow("its name on another user's file")
        << leftover << int(Beside::OtherUsersFile) << false;
    QTest::newRow("its name on a link") << leftover << int(Beside::Link) << false;
    QTest::newRow("its name on a folder") << leftover << int(Beside::Folder) << false;
}

void TestFiles::writeTouchesOnlyItsOwnLeftovers() {
    // Each write clears away what earlier writes left behind when they were cut short, and
    // nothing else: never a file of the player's, of another user's, a link or a folder.
    QFETCH(QString, name);
    QFETCH(int, beside);
    QFETCH(bool, removed);
    const std::optional<OtherUser> other = throwAwayUser();
    if (Beside(beside) == Beside::OtherUsersFile && !other)
        QSKIP("another user's file needs root");
    QTemporaryDir dir;
    const QDir folder(dir.path());
    // A folder the player shares with a group, as another user's file needs.
    if (other)
        QVERIFY(shareFolder(QFile::encodeName(dir.path()).constData(), *other));
    const QString path = folder.filePath(QStringLiteral("result.vuk"));
    const QString entry = folder.filePath(name);
    const QString target = folder.filePath(QStringLiteral("target.txt"));
    QVERIFY(writeFile(path, "old\r\n"));
    QVERIFY(writeFile(target, "target\r\n"));
    QByteArray content = "copy\r\n";
    switch (Beside(beside)) {
    case Beside::Copy:
        QVERIFY(writeFile(entry, content));
        break;
    case Beside::HardLinkToRecords:
        // The entry and the records file are one file until the write. Afterwards the entry must
        // still hold "old", which works only if the write puts a new file in place of the old one;
        // writing into the old one would change both names.
        QVERIFY(::link(QFile::encodeName(path).constData(), QFile::encodeName(entry).constData()) ==
                0);
        content = "old\r\n";
        break;
    case Beside::FileWithASecondName:
        content = "target\r\n";
        // Made as a second name of target.txt, so its link count is two. A file fresh from an
        // interrupted write has one name, which is how the two can be told apart.
        QVERIFY(::link(QFile::encodeName(target).constData(),
                       QFile::encodeName(entry).constData()) == 0);
        break;
    case Beside::OtherUsersFile: {
        const QByteArray at = QFile::encodeName(entry);
        // The file has to be created while acting as the other user, since that makes it theirs.
        // O_EXCL makes the step fail if the name is already taken, and mode 0644 lets the test
        // read the content back later.
        QVERIFY(asOtherUser(*other, [&] {
            const int fd = ::open(at.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
            return fd >= 0 && ::write(fd, "copy\r\n", 6) == 6 && ::close(fd) == 0;
        }));
        break;
    }
    case Beside::Link:
        // The target is given without a folder, so it resolves beside the link. Reading the entry
        // goes through the link, hence the expected content is that of target.txt.
        QVERIFY(QFile::link(QStringLiteral("target.txt"), entry));
        content = "target\r\n";
        break;
    case Beside::Folder:
        QVERIFY(folder.mkdir(name));
        break;
    }
    // Taken after the entry is made and before the write. Hidden is needed for names that start
    // with a dot, and System for broken links and special files, which would otherwise be missing
    // from both lists unnoticed.
    QStringList expected =
        folder.entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    if (removed)
        expected.removeAll(name);

    QVERIFY(writeLines(path, {"a"}).ok);
    QCOMPARE(readFile(path), QByteArray("a\r\n"));
    // Comparing the whole listing catches three things at once: a leftover that stayed, a
    // neighbour that was removed, and a temporary file that this very write left behind.
    QCOMPARE(
        folder.entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
        expected);
    if (!removed && Beside(beside) != Beside::Folder)
        QCOMPARE(readFile(entry), content);
    // Holds in every row, and matters most for the link and the second name: neither may be used
    // to reach the file behind it.
    QCOMPARE(readFile(target), QByteArray("target\r\n"));
}

namespace {
// What stands at the records file's name.
enum class AtTheName { OwnLink, OwnDanglingLink, OtherUsersLink, OwnLinkToOtherUsersLink };
} // namespace

void TestFiles::linksAreFollowedOnlyWhenOwn_data() {
    QTest::addColumn<int>("atTheName");
    QTest::addColumn<bool>("followed");
    // The player keeps the records elsewhere on purpose.
    QTest::newRow("the player's link") << int(AtTheName::OwnLink) << true;
    QTest::newRow("the player's link to a file still to come")
        << int(AtTheName::OwnDanglingLink) << true;
    // Another user of a shared folder points the name at a file of the player's.
    QTest::newRow("another user's link") << int(AtTheName::OtherUsersLink) << false;
    // The first link is the player's own and would pass a check of that link alone. The row makes
    // sure that every step of the chain is judged.
    QTest::newRow("the player's link to another user's link")
        << int(AtTheName::OwnLinkToOtherUsersLink) << false;
}

void TestFiles::linksAreFollowedOnlyWhenOwn() {
    QFETCH(int, atTheName);
    QFETCH(bool, followed);
    const AtTheName at = AtTheName(atTheName);
    const std::optional<OtherUser> other = throwAwayUser();
    if ((at == AtTheName::OtherUsersLink || at == AtTheName::OwnLinkToOtherUsersLink) && !other)
        QSKIP("another user's link needs root");
    QTemporaryDir dir;
    const QDir top(dir.path());
    QVERIFY(top.mkdir(QStringLiteral("game")) && top.mkdir(QStringLiteral("docs")));
    const QString game = top.filePath(QStringLiteral("game"));
    if (other) {
        // The others may pass through to the shared folder, which the group may write.
        QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                      QFileDevice::ExeOwner |
                                                      QFileDevice::ExeOther));
        QVERIFY(shareFolder(QFile::encodeName(game).constData(), *other));
    }
    const QString path = game + QStringLiteral("/result.vuk");
    const QString thesis = top.filePath(QStringLiteral("docs/thesis.txt"));
    // The document stands for something the player would lose if a stranger's link were followed.
    // Its bytes are kept to compare after the write.
    const QList<QByteArray> thesisLines = playersDocument();
    const QByteArray thesisBytes = crlfLines(thesisLines);
    QVERIFY(writeFile(thesis, thesisBytes));
    // Mode 0640 differs from the 0644 that a new file gets under the common umask of 022, so a
    // replacement that did not copy the mode would show up below.
    QVERIFY(QFile::setPermissions(thesis, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ReadGroup));
    const QByteArray thesisName = QFile::encodeName(thesis);
    const QByteArray pathName = QFile::encodeName(path);
    switch (at) {
    case AtTheName::OwnLink:
        // The target text is relative and resolves from the folder that holds the link, so
        // "../docs" leads from game to docs. A writer that resolved it from the current folder
        // would miss the file.
        QVERIFY(::symlink("../docs/thesis.txt", pathName.constData()) == 0);
        break;
    case AtTheName::OwnDanglingLink:
        // Nothing called records.vuk exists yet: the read must report Missing, and the write must
        // create the file in docs, at the far end of the link.
        QVERIFY(::symlink("../docs/records.vuk", pathName.constData()) == 0);
        break;
    case AtTheName::OtherUsersLink:
        QVERIFY(asOtherUser(
            *other, [&] { return ::symlink(thesisName.constData(), pathName.constData()) == 0; }));
        break;
    case AtTheName::OwnLinkToOtherUsersLink: {
        const QByteArray theirs = QFile::encodeName(game + QStringLiteral("/theirs.vuk"));
        QVERIFY(asOtherUser(
            *other, [&] { return ::symlink(thesisName.constData(), theirs.constData()) == 0; }));
        QVERIFY(::symlink("theirs.vuk", pathName.constData()) == 0);
        break;
    }
    }
    // Remembered before the write, because renaming a new file over the link itself would turn the
    // name into a regular file with an empty link target.
    const QString linkTarget = QFile::symLinkTarget(path);
    const QStringList docsBefore =
        QDir(top.filePath(QStringLiteral("docs"))).entryList(QDir::Files);

    // The read comes first, as a followed write replaces the document it is compared with.
    const LinesRead read = ::readLines(path, 20, 100);
    const WriteOutcome written = writeLines(path, {"a", "b"});
    // The name stays the link it was, whoever made it.
    QCOMPARE(QFile::symLinkTarget(path), linkTarget);
    if (followed) {
        QVERIFY(written.ok);
        const QString target =
            at == AtTheName::OwnLink ? thesis : top.filePath(QStringLiteral("docs/records.vuk"));
        QCOMPARE(read.status, at == AtTheName::OwnLink ? ReadStatus::Ok : ReadStatus::Missing);
        if (at == AtTheName::OwnLink) {
            QCOMPARE(read.lines, thesisLines.mid(0, 20));
            // The file keeps its permissions, and nothing of the write is left beside it.
            struct stat info = {};
            QCOMPARE(::stat(thesisName.constData(), &info), 0);
            // The mask drops the file type bits and keeps the permissions with the setuid, setgid
            // and sticky bits, so the compare also fails if one of those was added.
            QCOMPARE(info.st_mode & 07777, mode_t(0640));
            // The earlier listing left hidden files out and this one includes them, so a hidden
            // temporary file left beside the target appears as an extra entry.
            QCOMPARE(
                QDir(top.filePath(QStringLiteral("docs"))).entryList(QDir::Files | QDir::Hidden),
                docsBefore);
        }
        QCOMPARE(readFile(target), QByteArray("a\r\nb\r\n"));
        QCOMPARE(readFile(path), QByteArray("a\r\nb\r\n"));
        return;
    }
    const QString refused = QStringLiteral("это ссылка другого пользователя");
    // A refused link is Unreadable and not Missing: a caller can tell "no records yet" from
    // "records that may not be touched", and the reason says which.
    QCOMPARE(read.status, ReadStatus::Unreadable);
    QCOMPARE(read.reason, refused);
    QVERIFY(read.lines.isEmpty());
    QVERIFY(!written.ok);
    QCOMPARE(written.reason, refused);
    QCOMPARE(readFile(thesis), thesisBytes);
    // The refused write leaves no temporary file in the shared folder either; only the links made
    // above are there.
    QCOMPARE(
        QDir(game).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
        at == AtTheName::OtherUsersLink ? QStringList{"result.vuk"}
                                        : QStringList({"result.vuk", "theirs.vuk"}));
}

void TestFiles::writeInADeletedFolderSaysSo() {
    // The game folder is deleted under the running game: its next write says so.
    QTemporaryDir dir;
    const QString before = QDir::currentPath();
    const QString game = dir.filePath(QStringLiteral("game"));
    QVERIFY(QDir().mkdir(game));
    QVERIFY(QDir::setCurrent(game));
    // This first write shows that the relative name works while the folder exists, so the later
    // failure can come only from the deletion.
    QVERIFY(writeLines(QStringLiteral("result.vuk"), {"a"}).ok);
    QVERIFY(QDir(game).removeRecursively());
    const WriteOutcome written = writeLines(QStringLiteral("result.vuk"), {"a"});
    // Restored before the checks, since the tests that follow would otherwise start in a folder
    // that is gone.
    QDir::setCurrent(before);
    QVERIFY(!written.ok);
    QCOMPARE(written.reason, QStringLiteral("папка с файлом удалена (No such file or directory)"));
    // The write must report the loss and not quietly create the folder again.
    QVERIFY(!QFileInfo::exists(game));
}

void TestFiles::permissionFailuresSaySo() {
    // As a player without the permission: root drops to nobody in a child of its own.
    QTemporaryDir dir;
    QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ExeOwner | QFileDevice::ExeOther));
    const QString closed = dir.filePath(QStringLiteral("closed"));
    QVERIFY(QDir().mkdir(closed));
    const QString unreadable = dir.filePath(QStringLiteral("unreadable.vuk"));
    QVERIFY(writeFile(unreadable, "a\r\n"));
    // An empty set is mode 0, which denies reading even to the owner. Root would read it all the
    // same, hence the change of user below.
    QVERIFY(QFile::setPermissions(unreadable, {}));
    QVERIFY(QFile::setPermissions(closed, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    // A records file the player made read-only, in a folder anyone may write: it stays.
    const QString open = dir.filePath(QStringLiteral("open"));
    QVERIFY(QDir().mkdir(open));
    // The folder lets the child create and rename files, so replacing the read-only file would
    // succeed as far as the system is concerned. The refusal has to come from looking at the
    // permissions of the file itself.
    QVERIFY(QFile::setPermissions(open, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                            QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther | QFileDevice::ExeOther));
    const QString readOnly = open + QStringLiteral("/result.vuk");
    QVERIFY(writeFile(readOnly, "a\r\n"));
    QVERIFY(QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ReadOther));
    int report[2];
    QVERIFY(::pipe(report) == 0);
    // Giving up root cannot be undone in a process, so it happens in a child and the tests after
    // this one keep their rights. The child sends its results through the pipe because a failed
    // check there would not reach the parent's report.
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(report[0]);
        // The group goes first: once the user is no longer root, setgid would be refused. Exit
        // code 2 tells the parent that the change of user failed; a child that was not root to
        // begin with stays as it is.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(2);
        const QString written = writeLines(closed + QStringLiteral("/result.vuk"), {"a"}).reason;
        const QString read = vuklan::readLines(unreadable, 20, 100).reason;
        const QString kept = writeLines(readOnly, {"b"}).reason;
        const QByteArray both =
            (written + QLatin1Char('\n') + read + QLatin1Char('\n') + kept).toUtf8();
        // The result needs no handling here: if the text arrives short or not at all, the parent's
        // compare of the three reasons fails. The child then leaves by _exit, which runs no
        // destructors and so does not delete the temporary folder the parent still uses.
        [[maybe_unused]] const auto sent = ::write(report[1], both.constData(), both.size());
        ::_exit(0);
    }
    ::close(report[1]);
    QFile pipe;
    QVERIFY(pipe.open(report[0], QIODevice::ReadOnly, QFileDevice::AutoCloseHandle));
    // readAll returns at the end of the pipe, which comes only when every write end is closed.
    // That is why the parent closed its own copy first; the child's closes when it exits.
    const QStringList reasons = QString::fromUtf8(pipe.readAll()).split(QLatin1Char('\n'));
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QCOMPARE(WEXITSTATUS(status), 0);
    // Gives the owner the write permission back before the compares, so the folder can be emptied
    // if a write did get through.
    QFile::setPermissions(closed,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QCOMPARE(reasons, QStringList({"нет прав доступа (Permission denied)",
                                   "нет прав доступа (Permission denied)",
                                   "нет прав доступа (Permission denied)"}));
    QCOMPARE(readFile(readOnly), QByteArray("a\r\n"));
}

void TestFiles::pictureMissingOrCorrupt() {
    QTemporaryDir dir;
    QVERIFY(loadPicture(dir.filePath(QStringLiteral("none.jpg"))).isNull());
    const QString corrupt = dir.filePath(QStringLiteral("bad.jpg"));
    QFile file(corrupt);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The first bytes are those of a JPEG, so a check of the signature alone would accept the
    // file. The failure has to come from decoding, and it must end in a null picture.
    file.write("\xFF\xD8\xFF\xE0 not really a picture");
    file.close();
    QVERIFY(loadPicture(corrupt).isNull());
    const QString good = dir.filePath(QStringLiteral("good.jpg"));
    // Width and height differ, so a swap of the two would be seen. Only the size is compared, as
    // JPEG does not keep colours exactly.
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(good, "JPG"));
    QCOMPARE(loadPicture(good).size(), QSize(40, 30));
    // A picture of another format under that name is still read, by its content.
    const QString png = dir.filePath(QStringLiteral("png.jpg"));
    // Choosing the decoder by the name's ending would hand PNG data to the JPEG reader and give a
    // null picture.
    QVERIFY(image.save(png, "PNG"));
    QCOMPARE(loadPicture(png).size(), QSize(40, 30));
}

void TestFiles::onlyRegularFilesAreRead_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("throughASymlink");
    QTest::addColumn<QString>("reason");
    const QString notAFile = QStringLiteral("это не обычный файл (канал, устройство или сокет)");
    QTest::newRow("folder") << int(NotAFile::Folder) << false
                            << QStringLiteral("это папка, а не файл");
    QTest::newRow("fifo") << int(NotAFile::Fifo) << false << notAFile;
    // The link itself is neither a FIFO nor a regular file, so the kind has to be taken from what
    // it leads to, and still before anything is opened.
    QTest::newRow("symlink to a fifo") << int(NotAFile::Fifo) << true << notAFile;
    QTest::newRow("socket") << int(NotAFile::Socket) << false << notAFile;
    QTest::newRow("device") << int(NotAFile::Device) << false << notAFile;
    QTest::newRow("symlink to a device") << int(NotAFile::Device) << true << notAFile;
}

void TestFiles::onlyRegularFilesAreRead() {
    // Neither as lines nor as a picture: a FIFO is never opened (an open would wait for a writer
    // that never comes), and nothing in its place is changed.
    QFETCH(int, kind);
    QFETCH(bool, throughASymlink);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f.jpg"));
    const QString made = throughASymlink ? dir.filePath(QStringLiteral("target")) : path;
    // Only the row with a link to a device has a way out when the node cannot be made: made
    // becomes a link to /dev/null, and path then reaches it through two links. The other rows are
    // skipped.
    if (!makeNotAFile(made, NotAFile(kind))) {
        if (NotAFile(kind) != NotAFile::Device || !throughASymlink)
            QSKIP("cannot make it here (a device node needs root)");
        QVERIFY(QFile::link(QStringLiteral("/dev/null"), made)); // the system's own, then
    }
    if (throughASymlink)
        QVERIFY(QFile::link(made, path));
    const mode_t before = fileKind(made);
    // Set up before the first read, so that opened() below covers both the line reader and the
    // picture loader.
    const FifoWatch watch(made);

    const LinesRead read = ::readLines(path, 20, 1000);
    // An opened /dev/null would read as an empty file with status Ok, so the status shows that the
    // kind was checked and not just the content.
    QCOMPARE(read.status, ReadStatus::Unreadable);
    QCOMPARE(read.reason, reason);
    QVERIFY(read.lines.isEmpty());
    QVERIFY(loadPicture(path).isNull());
    QVERIFY(!watch.opened());
    QCOMPARE(fileKind(made), before);
}

// Runs the slots under a QCoreApplication, so no display is needed; loading and saving a QImage
// works without one. The moc output is included below because the class with Q_OBJECT is defined
// in this source file and not in a header.
QTEST_GUILESS_MAIN(TestFiles)
#include "tst_files.moc"
