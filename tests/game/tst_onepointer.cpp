// SPDX-License-Identifier: GPL-3.0-or-later
// The pointer and the keys as one pointer: the focus mark follows the pointer, a key acts as the
// pointer after a small move within the marked square, and a press after the keys or a command
// marks again. Pointer play stays as it is.

#include "GameFixture.h"
#include "Shapes.h"

#include <QTest>

using namespace vuklan;

namespace {
struct Fixture : GameFixture {
    // Where a piece of this kind would lie at this square on the field as it is now.
    QList<int> fits(int kind, int square) const {
        return fittingSquares(kind, square, [&](int s) { return form.state.squareClosed(s); });
    }
};
} // namespace

class TestOnePointer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void markFollowsThePointer();
    void keyAfterThePointerMovedElsewhere();
    void clickAfterTheKeysMarkedElsewhere();
    void turnByKeyShowsTheNewShape();
    void pointersOwnTurnKeepsTheOldMarks();
    void pressAfterACommand_data();
    void pressAfterACommand();
    void keyOverAnOpenSquare_data();
    void keyOverAnOpenSquare();
    void keyWhereThePieceDoesNotFit();
};

void TestOnePointer::markFollowsThePointer() {
    Fixture f;
    QCOMPARE(f.form.state.focusMark(), 0);
    f.form.state.pieceKind = 0;
    f.form.pointerMove(55);
    QCOMPARE(f.form.state.focusMark(), 55);
    f.form.pointerMove(8); // nothing fits at 8, yet the pointer is there
    QCOMPARE(f.form.state.focusMark(), 8);
    f.form.hoverBackground(); // over the window's background: the mark stays
    QCOMPARE(f.form.state.focusMark(), 8);
    f.form.markMove(23);
    QCOMPARE(f.form.state.focusMark(), 23);
    QCOMPARE(f.marked(), (QList<int>{23, 24, 25, 26}));
}

void TestOnePointer::keyAfterThePointerMovedElsewhere() {
    // The field takes the focus with the mark on 0; the pointer then marks 55; Space places at
    // 55, where the mark now is. A second Space finds 55 open and deals nothing.
    Fixture f;
    f.form.state.pieceKind = 0;
    f.form.markMove(0);
    f.form.pointerMove(55);
    f.form.keyDown(mouse_button::Left);
    QCOMPARE(f.openSquares(), (QList<int>{55, 56, 57, 58}));
    QCOMPARE(f.form.state.label(Control::Remaining).caption, QStringLiteral("96"));
    QCOMPARE(f.random.reseeds(), 1);
    const PieceKindValue dealt = f.form.state.pieceKind;
    f.form.keyDown(mouse_button::Left);
    f.form.keyDown(mouse_button::Left);
    QCOMPARE(f.openSquares(), (QList<int>{55, 56, 57, 58}));
    QCOMPARE(f.random.reseeds(), 1);
    QCOMPARE(f.form.state.pieceKind, dealt);
    QCOMPARE(f.form.state.label(Control::Remaining).caption, QStringLiteral("96"));
}

void TestOnePointer::clickAfterTheKeysMarkedElsewhere() {
    // The pointer rests on 55; the keys mark 0; a click without moving places under the pointer.
    Fixture f;
    f.form.state.pieceKind = 0;
    f.form.pointerMove(55);
    f.form.markMove(0);
    QCOMPARE(f.marked(), (QList<int>{0, 1, 2, 3}));
    f.random.push(4.5 / 21); // the next piece: the single square
    f.form.pointerDown(55, mouse_button::Left);
    QCOMPARE(f.openSquares(), (QList<int>{55, 56, 57, 58}));
    QCOMPARE(f.form.state.focusMark(), 55);
    QCOMPARE(f.random.reseeds(), 1);
}

void TestOnePointer::turnByKeyShowsTheNewShape() {
    Fixture f;
    f.form.state.pieceKind = 0; // the lying bar; turned, the standing one
    f.form.markMove(44);
    f.form.keyDown(mouse_button::Right);
    QCOMPARE(int(f.form.state.pieceKind), 9);
    QCOMPARE(f.marked(), (QList<int>{44, 54, 64, 74}));
    f.form.keyDown(mouse_button::Left);
    QCOMPARE(f.openSquares(), (QList<int>{44, 54, 64, 74}));
    // A click after a turn by key places the new shape too, under the pointer.
    f.form.state.pieceKind = 0;
    f.form.pointerMove(20);
    f.form.keyDown(mouse_button::Right);
    f.form.pointerDown(20, mouse_button::Left);
    QCOMPARE(f.openSquares(), (QList<int>{20, 30, 40, 44, 50, 54, 64, 74}));
}

void TestOnePointer::pointersOwnTurnKeepsTheOldMarks() {
    // As the field's rules have it: a right click, then a left one without moving, places the
    // shape marked before the turn.
    Fixture f;
    f.form.state.pieceKind = 0;
    f.form.pointerMove(0);
    f.form.pointerDown(0, mouse_button::Right);
    QCOMPARE(int(f.form.state.pieceKind), 9);
    QCOMPARE(f.marked(), (QList<int>{0, 1, 2, 3}));
    f.form.pointerDown(0, mouse_button::Left);
    QCOMPARE(f.openSquares(), (QList<int>{0, 1, 2, 3}));
    // A left press where nothing is marked does nothing.
    f.form.state.pieceKind = 0;
    f.form.pointerMove(8);
    f.form.pointerDown(8, mouse_button::Left);
    QCOMPARE(f.openSquares(), (QList<int>{0, 1, 2, 3}));
    QCOMPARE(f.random.reseeds(), 1);
}

void TestOnePointer::pressAfterACommand_data() {
    QTest::addColumn<QString>("command");
    QTest::newRow("skip") << QStringLiteral("skip");
    QTest::newRow("new game") << QStringLiteral("new game");
}

void TestOnePointer::pressAfterACommand() {
    // A skip or a new game by key while the pointer rests on the field: the click that follows
    // places the new piece where it lies under the pointer, not the old piece's marks.
    QFETCH(QString, command);
    Fixture f;
    f.form.state.pieceKind = 0;
    f.form.pointerMove(33);
    f.random.push(2.5 / 21); // the square of four
    if (command == QLatin1String("skip"))
        f.form.skipPiece();
    else
        f.form.newGame();
    QCOMPARE(int(f.form.state.pieceKind), 2);
    f.form.pointerDown(33, mouse_button::Left);
    QCOMPARE(f.openSquares(), (QList<int>{33, 34, 43, 44}));
}

void TestOnePointer::keyOverAnOpenSquare_data() {
    QTest::addColumn<int>("button");
    QTest::newRow("Space") << int(mouse_button::Left);
    QTest::newRow("R") << int(mouse_button::Right);
}

void TestOnePointer::keyOverAnOpenSquare() {
    QFETCH(int, button);
    Fixture f;
    f.form.state.pieceKind = 4;
    f.form.markMove(61);
    f.form.keyDown(mouse_button::Left); // opens 61 and deals
    QCOMPARE(f.openSquares(), QList<int>{61});
    const PieceKindValue kind = f.form.state.pieceKind;
    const QString skips = f.form.state.label(Control::SkipsLeft).caption;
    const int reseeds = f.random.reseeds();
    f.form.keyDown(std::int16_t(button));
    QCOMPARE(f.form.state.pieceKind, kind);
    QCOMPARE(f.form.state.label(Control::SkipsLeft).caption, skips);
    QCOMPARE(f.random.reseeds(), reseeds);
    QCOMPARE(f.openSquares(), QList<int>{61});
}

void TestOnePointer::keyWhereThePieceDoesNotFit() {
    Fixture f;
    f.form.state.pieceKind = 0;
    f.form.pointerMove(44); // marks 44..47
    f.form.markMove(8);     // the bar does not fit at 8: the marks go
    f.form.keyDown(mouse_button::Left);
    QCOMPARE(f.openSquares(), QList<int>{});
    QCOMPARE(f.random.reseeds(), 0);
    QCOMPARE(f.fits(0, 8), QList<int>{});
}

QTEST_GUILESS_MAIN(TestOnePointer)
#include "tst_onepointer.moc"
