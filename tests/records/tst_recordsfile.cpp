// SPDX-License-Identifier: GPL-3.0-or-later
// The records file: its exact bytes, reading what others wrote, and failures.

#include "FileHelpers.h"
#include "records/RecordsFile.h"

#include <QTemporaryDir>
#include <QTest>

using namespace vuklan;

// Lets a whole table travel through QVariant, which the data columns and QFETCH of this test need.
Q_DECLARE_METATYPE(RecordsTable)

namespace {
// Lists shorter than ten are allowed: the rows they do not reach get empty texts.
RecordsTable tableOf(const QStringList& names, const QStringList& scores) {
    RecordsTable table;
    for (int row = 0; row < kRecordRows; ++row) {
        table.names[std::size_t(row)] = names.value(row);
        table.scores[std::size_t(row)] = scores.value(row);
    }
    return table;
}

QList<QByteArray> repeated(const QByteArray& line, int count) {
    return QList<QByteArray>(count, line);
}
} // namespace

class TestRecordsFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        QVERIFY(dir_.isValid());
        path_ = dir_.filePath(QStringLiteral("result.vuk"));
    }
    // Removes a file but not a folder, so a test that puts a folder at this path has to take it
    // away itself.
    void cleanup() { QFile::remove(path_); }

    void roundTrip_data();
    void roundTrip();
    void readsWhatOthersWrote_data();
    void readsWhatOthersWrote();
    void missingFile();
    void hugeFileIsReadInBoundedTime();
    void folderIsUnreadable();
    void failedWriteKeepsOldFile();

private:
    QTemporaryDir dir_;
    QString path_;
};

void TestRecordsFile::roundTrip_data() {
    QTest::addColumn<RecordsTable>("table");
    QTest::addColumn<QByteArray>("bytes");

    // Ten names and ten scores, all empty, are still twenty lines: 19 line ends from the join and
    // one after the last line.
    QTest::newRow("empty texts") << RecordsTable{} << repeated("", 20).join("\r\n") + "\r\n";

    QStringList names{QStringLiteral("Петя"), QStringLiteral("Ёлка"), QStringLiteral("юля")};
    // Windows-1251 with one byte a letter, so the four letters of Петя are four bytes. The bytes
    // are spelled out here rather than encoded by the program, so a wrong encoder cannot agree
    // with itself.
    QList<QByteArray> lines{"\xCF\xE5\xF2\xFF", "\xA8\xEB\xEA\xE0", "\xFE\xEB\xFF"};
    // Three names and seven empty lines fill the ten name rows; the scores have to start at the
    // eleventh line.
    lines += repeated("", 7);
    lines += QList<QByteArray>{"3", "12", "40"} + repeated("", 7);
    QTest::newRow("cyrillic") << tableOf(names, {"3", "12", "40"}) << crlfLines(lines);

    // The file has no quoting and no trimming. Scores are kept as text too: "007" and "abc" come
    // back as they are, and only entering a result in the table turns them into numbers.
    QStringList odd{"a, b", "\"quoted\"", "  blanks  ", "'", "x;y", "<b>x</b>"};
    QStringList scores{"007", "abc", " 5", "5 ", "-1", "1e2"};
    QList<QByteArray> oddLines;
    for (const QString& s : odd)
        oddLines << s.toLatin1();
    oddLines += repeated("", 4);
    for (const QString& s : scores)
        oddLines << s.toLatin1();
    oddLines += repeated("", 4);
    QTest::newRow("kept as they stand") << tableOf(odd, scores) << crlfLines(oddLines);
}

void TestRecordsFile::roundTrip() {
    QFETCH(RecordsTable, table);
    QFETCH(QByteArray, bytes);
    QVERIFY(writeRecordsFile(path_, table).ok);
    // The bytes are compared before reading back, since a writer and a reader with the same
    // mistake would still give an equal table.
    QCOMPARE(readFile(path_), bytes);
    const RecordsRead read = readRecordsFile(path_);
    QCOMPARE(read.status, ReadStatus::Ok);
    QVERIFY(read.table == table);
}

void TestRecordsFile::readsWhatOthersWrote_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<RecordsTable>("table");
    QStringList names;
    QStringList scores;
    QList<QByteArray> lines;
    for (int row = 0; row < 10; ++row) {
        names << QStringLiteral("n%1").arg(row);
        lines << names.last().toLatin1();
    }
    for (int row = 0; row < 10; ++row) {
        scores << QString::number(row * 10);
        lines << scores.last().toLatin1();
    }
    const RecordsTable full = tableOf(names, scores);

    // Lines after the twentieth are ignored on reading and are gone once the table is written
    // again.
    QTest::newRow("more than 20 lines")
        << crlfLines(lines + QList<QByteArray>{"extra", "more"}) << full;
    QTest::newRow("20th line without end") << crlfLines(lines).chopped(2) << full;
    QTest::newRow("lf only") << lines.join('\n') + '\n' << full;
    QTest::newRow("cr only") << lines.join('\r') + '\r' << full;

    // Lines the file does not have keep the values of the start table, so only the first two names
    // differ from it.
    RecordsTable shortTable = RecordsTable::startTable();
    shortTable.names[0] = QStringLiteral("n0");
    shortTable.names[1] = QStringLiteral("n1");
    QTest::newRow("short file") << QByteArray("n0\r\nn1\r\n") << shortTable;

    RecordsTable noScores = full;
    for (QString& score : noScores.scores)
        score = QStringLiteral("100");
    // After ten names the content has one empty line, which is the first score: a line that is
    // there but empty gives an empty text. The other nine scores are missing and stay at the start
    // table's 100.
    noScores.scores[0] = QString();
    QTest::newRow("ends in the scores") << crlfLines(lines.mid(0, 10)) + "\r\n" << noScores;

    RecordsTable binary = RecordsTable::startTable();
    binary.names[0] = QString(QChar(0)) + QChar(0x44F) + QChar(0x1A);
    // The length is given because the content begins with a zero byte, where a plain C string
    // would end. Neither that byte nor 0x1A stops the reading; 0xFF is the letter я.
    QTest::newRow("binary bytes") << QByteArray("\0\xFF\x1A", 3) << binary;
    // A file without a byte reads as Ok with the start table, unlike a file that does not exist,
    // which is Missing.
    QTest::newRow("empty file") << QByteArray() << RecordsTable::startTable();
}

void TestRecordsFile::readsWhatOthersWrote() {
    QFETCH(QByteArray, content);
    QFETCH(RecordsTable, table);
    QVERIFY(writeFile(path_, content));
    const RecordsRead read = readRecordsFile(path_);
    QCOMPARE(read.status, ReadStatus::Ok);
    for (int row = 0; row < kRecordRows; ++row) {
        QCOMPARE(read.table.names[std::size_t(row)], table.names[std::size_t(row)]);
        QCOMPARE(read.table.scores[std::size_t(row)], table.scores[std::size_t(row)]);
    }
    // Written again, it has exactly 20 lines.
    QVERIFY(writeRecordsFile(path_, read.table).ok);
    // Holds for every row above, whatever line ends or number of lines the content had.
    QCOMPARE(readFile(path_).count("\r\n"), 20);
}

void TestRecordsFile::missingFile() {
    const RecordsRead read = readRecordsFile(path_);
    QCOMPARE(read.status, ReadStatus::Missing);
    QVERIFY(read.table == RecordsTable::startTable());
    // Reading must not create the file as a side effect.
    QVERIFY(!QFile::exists(path_));
}

void TestRecordsFile::hugeFileIsReadInBoundedTime() {
    // 8 GiB of zero bytes, sparse on disk: one endless line.
    QFile file(path_);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Growing a file without writing leaves a hole, so the 8 GiB take hardly any disk space where
    // sparse files are supported. The LL matters: 8 << 30 does not fit an int.
    QVERIFY(file.resize(8LL << 30));
    file.close();
    const RecordsRead read = readRecordsFile(path_);
    QCOMPARE(read.status, ReadStatus::Ok);
    // The first name is cut at the line limit. No second line is found, so the last score is the
    // start table's 100.
    QCOMPARE(read.table.names[0].size(), kMaxRecordLineBytes);
    QCOMPARE(read.table.scores[9], QStringLiteral("100"));
}

void TestRecordsFile::folderIsUnreadable() {
    QVERIFY(QDir(dir_.path()).mkdir(QStringLiteral("result.vuk")));
    const RecordsRead read = readRecordsFile(path_);
    QCOMPARE(read.status, ReadStatus::Unreadable);
    QVERIFY(!read.reason.isEmpty());
    // Writing must fail as well and leave the folder standing, not replace it with a file.
    QVERIFY(!writeRecordsFile(path_, RecordsTable{}).ok);
    QVERIFY(QFileInfo(path_).isDir());
    QDir(dir_.path()).rmdir(QStringLiteral("result.vuk"));
}

void TestRecordsFile::failedWriteKeepsOldFile() {
    // Twenty lines of three letters and a line end are 100 bytes, well below the limit set further
    // down, and easy to tell from the new table.
    const QByteArray old = crlfLines(repeated("old", 20));
    QVERIFY(writeFile(path_, old));
    RecordsTable big;
    // 50,000 letters of one byte each are far more than the 8192 bytes allowed.
    big.names[0] = QString(50000, u'я');
    WriteOutcome written;
    {
        // The limit lives only inside these braces, so the checks after them and the later tests
        // run without it. That is why the outcome is declared outside.
        const FileSizeLimit limit(8192);
        written = writeRecordsFile(path_, big);
    }
    QVERIFY(!written.ok);
    QVERIFY(!written.reason.isEmpty());
    QCOMPARE(readFile(path_), old);
}

QTEST_GUILESS_MAIN(TestRecordsFile)
#include "tst_recordsfile.moc"
