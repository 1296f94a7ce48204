// SPDX-License-Identifier: GPL-3.0-or-later
// The field: the marking pass against an independent placement check, turns and placements.

#include "GameFixture.h"
#include "Shapes.h"

#include <QTest>

using namespace vuklan;

namespace {
// The independent placement check, on this state's field.
QList<int> fittingSquares(const GameState& state, int kind, int pointed) {
    // The leading :: reaches the shared check, since a plain call would find only this wrapper.
    // The lambda reads the state as it is at the time of the call.
    return ::fittingSquares(kind, pointed, [&](int square) { return state.squareClosed(square); });
}

// Gives the blue squares in ascending order, so lists can be compared directly. An empty list
// means all are white; {-1} cannot equal a real result, so a stray colour fails the comparison.
QList<int> markedSquares(const GameState& state) {
    QList<int> marked;
    for (int square = 0; square < kSquares; ++square) {
        const VbColor color = state.squareColor(square);
        if (color == colors::Blue)
            marked << square;
        else if (color != colors::White)
            return {-1}; // every square is either marked or plain white after a pass
    }
    return marked;
}

using Fixture = GameFixture;
} // namespace

// Drives the form by marking at a square and then pressing a button, and reads the outcome from
// the form's state. Marking paints the squares the current piece would cover, a left press opens
// the marked ones and deals again, and a right press turns the piece without marking afresh. The
// order of these calls therefore matters, and several tests rest on marks that outlive a turn. One
// test compares marking with a separate placement check over all kinds and squares; the others use
// worked examples.
class TestField : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void markingMatchesPlacementCheck_data();
    void markingMatchesPlacementCheck();
    void markingExamples_data();
    void markingExamples();
    void markingStartsFromScratch();
    void turn_data();
    void turn();
    void placementOpensMarkedSquaresAndDeals();
    void leftPressWithNothingMarked();
    void turnThenPlaceWithoutMoving();
    void middlePressOnlyRepaintsPreview();
    void placingTheLastSquaresSetsZero();
};

void TestField::markingMatchesPlacementCheck_data() {
    QTest::addColumn<int>("openSquares");
    QTest::newRow("all closed") << 0;
    QTest::newRow("a few open") << 10;
    QTest::newRow("many open") << 45;
}

void TestField::markingMatchesPlacementCheck() {
    QFETCH(int, openSquares);
    Fixture f;
    EngineRandom picker = seededRandom(3);
    // The draws may repeat a square, so this number is an upper limit on the squares opened. The
    // fixed seed keeps the field the same from run to run.
    for (int n = 0; n < openSquares; ++n)
        f.form.state.openSquare(int(picker.next() * 100));

    int marks = 0;
    for (int kind = 0; kind < kPieceKinds; ++kind) {
        f.form.state.pieceKind = PieceKindValue(kind);
        // One form serves all the passes of a row, so marks left over from an earlier pass would
        // show up as a mismatch.
        for (int square = 0; square < kSquares; ++square) {
            f.form.markAt(std::int16_t(square));
            const QList<int> expected = fittingSquares(f.form.state, kind, square);
            QVERIFY2(markedSquares(f.form.state) == expected,
                     qPrintable(QStringLiteral("kind %1 at %2").arg(kind).arg(square)));
            // Adds one for each place that fits. Without this count the test could pass with
            // nothing but empty lists on both sides.
            marks += !expected.isEmpty();
        }
    }
    QVERIFY(marks > 0); // the fixture leaves room for pieces
}

void TestField::markingExamples_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("pointed");
    QTest::addColumn<QList<int>>("open");
    QTest::addColumn<QList<int>>("marked");
    using L = QList<int>;
    QTest::newRow("bar at 6") << 0 << 6 << L{} << L{6, 7, 8, 9};
    // The numbers run on from row to row: 8, 9, 10 and 11 all exist, but 10 and 11 start the next
    // row, so being on the field is not enough.
    QTest::newRow("bar at 8 wraps") << 0 << 8 << L{} << L{};
    // The bar would need 97 to 100, and the last square is 99.
    QTest::newRow("bar at 97 runs off") << 0 << 97 << L{} << L{};
    // The hook has a square above the pointed one, which here would be 3 - 10 = -7.
    QTest::newRow("hook in the top row") << 1 << 3 << L{} << L{};
    // This kind covers offsets 0, 9, 10 and 20, as the next row shows. From 40 the offset 9 leads
    // to 49, at the right end of the same row instead of down and to the left.
    QTest::newRow("kind 18 at 40 wraps left") << 18 << 40 << L{} << L{};
    QTest::newRow("kind 18 at 41") << 18 << 41 << L{} << L{41, 50, 51, 61};
    QTest::newRow("standing bar at 60") << 9 << 60 << L{} << L{60, 70, 80, 90};
    // The lowest square would be 70 + 30 = 100, one past the end, while from 60 it is 90.
    QTest::newRow("standing bar at 70") << 9 << 70 << L{} << L{};
    QTest::newRow("single anywhere") << 4 << 99 << L{} << L{99};
    // The square piece covers 44, 45, 54 and 55, and one open square among them must stop all four
    // marks.
    QTest::newRow("one covered square open") << 2 << 44 << L{55} << L{};
    QTest::newRow("cross in the middle") << 20 << 45 << L{} << L{36, 45, 46, 47, 56};
}

void TestField::markingExamples() {
    QFETCH(int, kind);
    QFETCH(int, pointed);
    QFETCH(QList<int>, open);
    QFETCH(QList<int>, marked);
    Fixture f;
    for (int square : open)
        f.form.state.openSquare(square);
    f.form.state.pieceKind = PieceKindValue(kind);
    f.form.markAt(std::int16_t(pointed));
    QCOMPARE(markedSquares(f.form.state), marked);
}

void TestField::markingStartsFromScratch() {
    Fixture f;
    // The squares bear the system window colour until the first pass paints them white.
    QCOMPARE(f.form.state.squareColor(0), colors::SystemWindow);
    f.form.state.pieceKind = 0;
    f.form.markAt(0);
    f.form.markAt(8); // does not fit: the earlier marks go too
    QCOMPARE(markedSquares(f.form.state), QList<int>{});
    // Open squares are painted too.
    f.form.markAt(0);
    // Square 0 is blue when it is opened, so finding it white after the next pass shows that the
    // pass repainted it.
    f.open({0});
    f.form.markAt(50);
    QCOMPARE(f.form.state.squareColor(0), colors::White);
}

void TestField::turn_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("turned");
    QTest::newRow("bar") << 0 << 9;
    QTest::newRow("hook") << 13 << 1;
    QTest::newRow("square stays") << 2 << 2;
    QTest::newRow("single stays") << 4 << 4;
    QTest::newRow("cross stays") << 20 << 20;
}

void TestField::turn() {
    QFETCH(int, kind);
    QFETCH(int, turned);
    Fixture f;
    f.form.state.pieceKind = PieceKindValue(kind);
    f.form.markAt(44);
    // Taken before the press, so that the marks can be compared across the turn.
    const QList<int> marks = markedSquares(f.form.state);
    f.form.pressOnField(mouse_button::Right);
    QCOMPARE(int(f.form.state.pieceKind), turned);
    // The preview shows the turned kind; the field keeps the marks of the old one.
    for (int cell : kPieceCatalogue[std::size_t(turned)].preview())
        QCOMPARE(f.form.state.label(Control::PreviewCell, cell).back, colors::Blue);
    QCOMPARE(markedSquares(f.form.state), marks);
    // A turn follows the fixed cycle and must not use up a random value.
    QCOMPARE(f.random.draws(), 0);
}

void TestField::placementOpensMarkedSquaresAndDeals() {
    Fixture f;
    // 19.5 / 21 makes the next deal give kind 19. It has to be queued before the left press, which
    // deals as part of the placement.
    f.random.push(19.5 / 21);
    f.form.state.pieceKind = 0;
    f.form.markAt(12);
    f.form.pressOnField(mouse_button::Left);
    for (int square = 0; square < kSquares; ++square)
        QCOMPARE(f.form.state.squareClosed(square), square < 12 || square > 15);
    // Opening keeps the colour: the squares stay blue, unseen.
    QCOMPARE(f.form.state.squareColor(12), colors::Blue);
    QCOMPARE(f.form.state.label(Control::Remaining).caption, QStringLiteral("96"));
    QCOMPARE(int(f.form.state.pieceKind), 19);
    QCOMPARE(f.random.reseeds(), 1);
    // The tee has only its second cell in the top row, so cell 1 is lit and cell 0 is not.
    QCOMPARE(f.form.state.label(Control::PreviewCell, 1).back, colors::Blue);
    QCOMPARE(f.form.state.label(Control::PreviewCell, 0).back, colors::White);
    QCOMPARE(f.dialogs.messages, QStringList{});
}

void TestField::leftPressWithNothingMarked() {
    Fixture f;
    f.form.state.pieceKind = 0;
    f.form.markAt(8); // nothing fits here
    f.form.pressOnField(mouse_button::Left);
    QCOMPARE(f.form.countClosed(), 100);
    QCOMPARE(f.form.state.label(Control::Remaining).caption, QStringLiteral("100"));
    // A press that opens nothing keeps the piece and draws no new one.
    QCOMPARE(int(f.form.state.pieceKind), 0);
    QCOMPARE(f.random.draws(), 0);
    QCOMPARE(f.form.state.label(Control::PreviewCell, 3).back, colors::Blue);
}

void TestField::turnThenPlaceWithoutMoving() {
    Fixture f;
    f.form.state.pieceKind = 0;
    f.form.markAt(0);
    f.form.pressOnField(mouse_button::Right); // now the standing bar, marks of the lying one
    // The press opens what is marked, not what the current kind would cover: 0 to 3 from the lying
    // bar, not 0, 10, 20 and 30.
    f.form.pressOnField(mouse_button::Left);
    for (int square : {0, 1, 2, 3})
        QVERIFY(!f.form.state.squareClosed(square));
    QVERIFY(f.form.state.squareClosed(10));
    QCOMPARE(f.form.countClosed(), 96);
    // The single reseed belongs to the placement, as the turn deals nothing.
    QCOMPARE(f.random.reseeds(), 1);
}

void TestField::middlePressOnlyRepaintsPreview() {
    Fixture f;
    f.form.state.pieceKind = 5;
    f.form.markAt(50);
    f.form.pressOnField(mouse_button::Middle);
    QCOMPARE(int(f.form.state.pieceKind), 5);
    QCOMPARE(f.form.countClosed(), 100);
    // Kind 5 has its upper square over the third one of its row, so pointing at 50 gives 42 as
    // well as 50 to 52.
    QCOMPARE(markedSquares(f.form.state), (QList<int>{42, 50, 51, 52}));
    QCOMPARE(f.form.state.label(Control::PreviewCell, 2).back, colors::Blue);
}

void TestField::placingTheLastSquaresSetsZero() {
    Fixture f;
    // With one closed square left, the single must bring both the count and the caption down to 0.
    f.closedOnly({77});
    f.form.state.pieceKind = 4;
    f.form.markAt(77);
    f.form.pressOnField(mouse_button::Left);
    QCOMPARE(f.form.countClosed(), 0);
    QCOMPARE(f.form.state.label(Control::Remaining).caption, QStringLiteral("0"));
}

QTEST_GUILESS_MAIN(TestField)
#include "tst_field.moc"
