// SPDX-License-Identifier: GPL-3.0-or-later
// Where a result enters the records table, and how the rows below move.

#include "records/Ranking.h"
#include "records/RecordsFile.h"
#include "RecordsTables.h"

#include <QTest>

using namespace vuklan;

namespace {
// value() gives an empty string past the end of the list, so an empty list makes ten rows with
// empty scores. The numbered names let a test see which row went where.
RecordsTable withScores(const QStringList& scores) {
    RecordsTable table;
    for (int row = 0; row < kRecordRows; ++row) {
        table.names[std::size_t(row)] = QStringLiteral("name%1").arg(row);
        table.scores[std::size_t(row)] = scores.value(row);
    }
    return table;
}

QStringList scoresOf(const RecordsTable& table) {
    return QStringList(table.scores.begin(), table.scores.end());
}
} // namespace

class TestRanking : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void entry_data();
    void entry();
    void namesMoveUnchanged();
    void lineBreaksInNames();
};

// Lower is better: a result enters at the first row whose score is not below it, and the last row
// drops out. With 10 to 100 in the table, 25 lands on row 2, and so does 30, above its equal.
void TestRanking::entry_data() {
    QTest::addColumn<QStringList>("scores");
    QTest::addColumn<double>("result");
    QTest::addColumn<int>("row"); // -1: no entry
    QTest::addColumn<QStringList>("after");
    QTest::newRow("25") << kTens << 25.0 << 2
                        << QStringList{"10", "20", "25", "30", "40", "50", "60", "70", "80", "90"};
    QTest::newRow("30 goes above the old 30")
        << kTens << 30.0 << 2
        << QStringList{"10", "20", "30", "30", "40", "50", "60", "70", "80", "90"};
    QTest::newRow("100 replaces the last row")
        << kTens << 100.0 << 9
        << QStringList{"10", "20", "30", "40", "50", "60", "70", "80", "90", "100"};
    QTest::newRow("0 at the top") << kTens << 0.0 << 0 << QStringList{"0",  "10", "20", "30", "40",
                                                                      "50", "60", "70", "80", "90"};
    QTest::newRow("101 enters nowhere") << kTens << 101.0 << -1 << kTens;
    // The search stops at the first match and does not expect order: 5 is below 20, 50 is not, so
    // row 1 is taken whatever stands further down.
    QTest::newRow("unordered: first row not exceeded")
        << QStringList{"5", "50", "3", "1", "1", "1", "1", "1", "1", "1"} << 20.0 << 1
        << QStringList{"5", "20", "50", "3", "1", "1", "1", "1", "1", "1"};
    // An empty score counts as 0. A result of 1 is worse than that in all ten rows, while 0 ties
    // with the first row and enters there.
    QTest::newRow("empty scores take only 0") << QStringList{} << 1.0 << -1 << QStringList(10, "");
    QTest::newRow("empty scores, result 0")
        << QStringList{} << 0.0 << 0
        << QStringList{"0", "0", "0", "0", "0", "0", "0", "0", "0", "0"};
    // Row 0 stays "007" because it does not move. The rows pushed down are rewritten as numbers:
    // "0050" becomes "50", "abc" and the empty text become "0", and the last 100 falls out.
    QTest::newRow("moved scores normalised, rows above kept")
        << QStringList{"007", "50", "0050", "abc", "", "60", "70", "80", "90", "100"} << 40.0 << 1
        << QStringList{"007", "40", "50", "50", "0", "0", "60", "70", "80", "90"};
}

void TestRanking::entry() {
    QFETCH(QStringList, scores);
    QFETCH(double, result);
    QFETCH(int, row);
    QFETCH(QStringList, after);
    RecordsState state(withScores(scores));
    const std::optional<int> found = entryRow(state.table(), result);
    // -1 stands for an empty optional, and insertResult() is called only with a row that was
    // found.
    QCOMPARE(found.value_or(-1), row);
    if (found)
        insertResult(state, *found, result);
    QCOMPARE(scoresOf(state.table()), after);
}

void TestRanking::namesMoveUnchanged() {
    RecordsTable before = withScores(kTens);
    before.names[3] = QStringLiteral("  Вася, \"В\"  ");
    RecordsState state(before);
    // Only the names from row 2 on shift. "name2" is then there twice, at its old row and one
    // below, and "name9" is gone.
    insertResult(state, 2, 25);
    const RecordsTable& table = state.table();
    QCOMPARE(table.names[2], QStringLiteral("name2")); // the old name until the new one is given
    QCOMPARE(table.names[3], QStringLiteral("name2"));
    QCOMPARE(table.names[4], QStringLiteral("  Вася, \"В\"  "));
    QCOMPARE(table.names[9], QStringLiteral("name8"));
    QCOMPARE(table.names[1], QStringLiteral("name1"));
}

void TestRanking::lineBreaksInNames() {
    // A name takes one line of the file, so a break inside it would push all later lines out of
    // place. "\r\n" becomes one blank, not two; blanks at the ends are kept.
    QCOMPARE(nameForFile(QStringLiteral("a\r\nb\nc\rd")), QStringLiteral("a b c d"));
    QCOMPARE(nameForFile(QStringLiteral(" Петя ")), QStringLiteral(" Петя "));
    // A pasted name of 100,000 characters keeps what a records file line can hold.
    QCOMPARE(nameForFile(QString(100000, u'я')), QString(kMaxRecordLineBytes, u'я'));
}

QTEST_GUILESS_MAIN(TestRanking)
#include "tst_ranking.moc"
