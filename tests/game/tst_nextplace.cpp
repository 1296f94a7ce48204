// SPDX-License-Identifier: GPL-3.0-or-later
// The key to the next place of the piece, and the keys told in one sentence: where the focus mark
// goes, what the field then shows, and what a screen reader hears. A whole game by these keys,
// played from what is heard alone, measured in keys per placement.

#include "HeardGame.h"
#include "Shapes.h"

#include <QTest>

using namespace vuklan;

namespace {
using Fixture = HeardGame;

const QString kKeys = QStringLiteral(
    "Клавиши: N (Т) — следующее место, Shift+N — предыдущее, пробел — поставить, R (К) — "
    "повернуть, G (П) — пропустить, C (С) — сдаться, стрелки — по квадратам, F2 — повторить.");
} // namespace

class TestNextPlace : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void goesToTheNextPlaceAndWraps();
    void backwards();
    void noPlaceInThisTurn();
    void noPlaceAtAll();
    void cellOnTheMark_data();
    void cellOnTheMark();
    void lastSquareOpenedIsNoDeadEnd();
    void keysToldOncePerGame();
    void keysOnlyGame_data();
    void keysOnlyGame();
};

void TestNextPlace::goesToTheNextPlaceAndWraps() {
    // The lying bar fits at 3, 4, 5 and 6 of row 0 and at 40 of row 4 (square 44 is open); from
    // the mark at 4 the key goes on to 5, 6, 40 and round to 3.
    Fixture f;
    f.closedOnly({3, 4, 5, 6, 7, 8, 9, 40, 41, 42, 43, 45});
    f.form.state.pieceKind = 0;
    f.form.markMove(4);
    const int places[] = {5, 6, 40, 3, 4};
    for (int square : places) {
        f.form.nextPlaceKey(false);
        QCOMPARE(f.form.state.focusMark(), square);
        // Shown there as the pointer shows it.
        QCOMPARE(f.marked(), (QList<int>{square, square + 1, square + 2, square + 3}));
    }
    QCOMPARE(f.reader.heard.size(), 5);
    QCOMPARE(f.reader.heard[2], "Ряд 5, столбец 1. Мест для детали: 5.");
    QCOMPARE(f.reader.heard[3], "Ряд 1, столбец 4. Мест для детали: 5.");
    // Space then opens what the key showed.
    f.form.nextPlaceKey(false);
    f.deals(4);
    f.form.keyDown(mouse_button::Left);
    QCOMPARE(f.form.countClosed(), 8);
    QVERIFY(!f.form.state.squareClosed(5) && !f.form.state.squareClosed(8));
}

void TestNextPlace::backwards() {
    Fixture f;
    f.closedOnly({0, 10, 20, 55, 65, 99});
    f.form.state.pieceKind = 11; // the standing pair: at 0, 10 and 55
    f.form.markMove(55);
    f.form.nextPlaceKey(true);
    QCOMPARE(f.form.state.focusMark(), 10);
    f.form.nextPlaceKey(true);
    QCOMPARE(f.form.state.focusMark(), 0);
    f.form.nextPlaceKey(true); // round to the last
    QCOMPARE(f.form.state.focusMark(), 55);
    QCOMPARE(f.marked(), (QList<int>{55, 65}));
    QCOMPARE(f.reader.take(), "Ряд 6, столбец 6. Мест для детали: 3.");
}

void TestNextPlace::noPlaceInThisTurn() {
    // Only column 0 is closed: the lying bar has no place, standing it has seven.
    Fixture f;
    QList<int> column;
    for (int row = 0; row < 10; ++row)
        column.push_back(row * 10);
    f.closedOnly(column);
    f.form.state.pieceKind = 0;
    f.form.markMove(45);
    f.form.nextPlaceKey(false);
    QCOMPARE(f.reader.take(), "В этом повороте места нет; в других поворотах: 7.");
    // The mark goes where the standing bar fits next, the lying one shown nowhere; a turn then
    // shows it there.
    QCOMPARE(f.form.state.focusMark(), 50);
    QCOMPARE(f.marked(), QList<int>{});
    f.form.keyDown(mouse_button::Right);
    QVERIFY2(f.reader.take().endsWith(QStringLiteral("Здесь помещается.")), "no place at the mark");
    QCOMPARE(f.marked(), (QList<int>{50, 60, 70, 80}));
    f.form.nextPlaceKey(false);
    QCOMPARE(f.form.state.focusMark(), 60);
    QCOMPARE(f.reader.take(), "Ряд 7, столбец 1. Мест для детали: 7.");
}

void TestNextPlace::noPlaceAtAll() {
    Fixture f;
    f.closedOnly({0, 2, 4, 22});
    f.form.state.pieceKind = 3;
    f.form.markMove(22);
    f.form.nextPlaceKey(false);
    QCOMPARE(f.reader.heard, QStringList{"Этой детали нет места на поле ни в одном повороте."});
    QCOMPARE(f.form.state.focusMark(), 22);
}

void TestNextPlace::cellOnTheMark_data() {
    // Read from the shapes' pictures: the pointed square's row and column in the preview.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("words");
    for (int kind = 0; kind < kPieceKinds; ++kind) {
        const QList<QPoint> steps = shapeSteps(kind);
        int top = 0;
        int left = 0;
        for (const QPoint& step : steps) {
            top = std::max(top, -step.y());
            left = std::max(left, -step.x());
        }
        QTest::addRow("kind %d", kind)
            << kind
            << QStringLiteral("; на отметке: ряд %1, клетка %2.").arg(top + 1).arg(left + 1);
    }
}

void TestNextPlace::cellOnTheMark() {
    // Each piece is told with its cell on the mark: here as a turn brings it.
    QFETCH(int, kind);
    QFETCH(QString, words);
    Fixture f;
    PieceKindValue before = PieceKindValue(kind);
    while (turnedKind(before) != kind)
        before = turnedKind(before);
    f.form.state.pieceKind = before;
    f.form.markMove(55);
    f.form.keyDown(mouse_button::Right);
    QCOMPARE(f.form.state.pieceKind, kind);
    const QString heard = f.reader.take();
    QVERIFY2(heard.contains(words), qPrintable(heard));
    QCOMPARE(heard.count(QStringLiteral("на отметке")), 1);
}

void TestNextPlace::lastSquareOpenedIsNoDeadEnd() {
    // The placement that opens the last closed square tells the empty field, not that the next
    // piece has no place left.
    Fixture f;
    f.closedOnly({37});
    f.form.state.pieceKind = 4;
    f.form.markMove(37);
    f.deals(2);
    f.form.keyDown(mouse_button::Left);
    QCOMPARE(f.dialogs.messages.size(), 1); // the all-open message
    QCOMPARE(f.reader.heard, QStringList{"Открыто квадратов: 1. Осталось открыть: 0. Следующая "
                                         "деталь: 4 квадрата; ряд 1: клетки 1, 2; ряд 2: клетки "
                                         "1, 2; на отметке: ряд 1, клетка 1."});
}

void TestNextPlace::keysToldOncePerGame() {
    Fixture f;
    f.form.fieldFocused();
    f.form.fieldFocused();
    QCOMPARE(f.reader.heard, QStringList{kKeys});
    f.form.keysKey(); // F2: again
    QCOMPARE(f.reader.heard, (QStringList{kKeys, kKeys}));
    f.reader.heard.clear();
    f.deals(4);
    f.form.newGame();
    f.form.fieldFocused();
    f.form.fieldFocused();
    QCOMPARE(f.reader.heard.size(), 2);
    QCOMPARE(f.reader.heard.last(), kKeys);
    // Told only once someone listens.
    Fixture quiet;
    quiet.reader.on = false;
    quiet.form.fieldFocused();
    quiet.reader.on = true;
    quiet.form.fieldFocused();
    QCOMPARE(quiet.reader.heard, QStringList{kKeys});
}

void TestNextPlace::keysOnlyGame_data() {
    // On the hardest level a game has few placements, and the keys that every game costs (the
    // Tabs, the skips, the give-up) weigh more.
    QTest::addColumn<QString>("level");
    QTest::addColumn<double>("most");
    QTest::newRow("очень легко") << QStringLiteral("очень легко") << 3.0;
    QTest::newRow("легко") << QStringLiteral("легко") << 3.0;
    QTest::newRow("сложно") << QStringLiteral("сложно") << 3.0;
    QTest::newRow("очень сложно") << QStringLiteral("очень сложно") << 3.25;
}

void TestNextPlace::keysOnlyGame() {
    // A blind player from the first piece to the name, deciding only by what is heard: N, and
    // Space where the piece has a place; R where it has none in this turn, until the turned piece
    // fits at the mark, then Space; G where it has none at all, and when no skip is
    // left C and Return for the name. Two Tabs bring the keyboard to the field.
    QFETCH(QString, level);
    QFETCH(double, most);
    long keys = 0;
    long placements = 0;
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        Fixture f;
        f.random = ScriptedRandom({}, seed);
        f.random.keepLog = false;
        f.form.state.levelText = level;
        f.form.newGame();
        keys += 2;
        QString heard = f.reader.take();
        bool over = false;
        bool turning = false;
        for (int step = 0; step < 2000 && !over; ++step) {
            if (heard.contains(QStringLiteral("ни в одном повороте"))) {
                ++keys;
                if (f.form.state.label(Control::SkipsLeft).caption == QStringLiteral("0")) {
                    ++keys; // Return in the name box
                    over = true;
                } else {
                    f.form.skipPiece();
                    heard = f.reader.take();
                }
                continue;
            }
            if (heard.contains(QStringLiteral("Здесь помещается")) ||
                heard.contains(QStringLiteral("Мест для детали"))) {
                ++keys;
                const int before = f.form.countClosed();
                f.form.keyDown(mouse_button::Left);
                QVERIFY(f.form.countClosed() < before);
                ++placements;
                heard = f.reader.take();
                continue;
            }
            ++keys;
            // Told that another turn has a place, the player turns until the piece fits at the
            // mark, which the key has put where the nearest such turn fits.
            turning = heard.contains(QStringLiteral("В этом повороте места нет")) ||
                      (turning && heard.contains(QStringLiteral("Здесь не помещается")));
            if (turning)
                f.form.keyDown(mouse_button::Right);
            else
                f.form.nextPlaceKey(false);
            heard = f.reader.take();
        }
        QVERIFY2(over, qPrintable(heard));
    }
    const double perPlacement = double(keys) / double(placements);
    qInfo("%s: %ld keys for %ld placements in 20 games, %.2f keys per placement", qPrintable(level),
          keys, placements, perPlacement);
    QVERIFY(perPlacement <= most);
}

QTEST_GUILESS_MAIN(TestNextPlace)
#include "tst_nextplace.moc"
