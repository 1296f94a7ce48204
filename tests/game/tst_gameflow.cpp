// SPDX-License-Identifier: GPL-3.0-or-later
// Game flow: new games at every level, skips, the all-open and level messages.

#include "GameFixture.h"
#include "texts/Texts.h"

#include <QTest>

using namespace vuklan;

namespace {
using Fixture = GameFixture;
} // namespace

class TestGameFlow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test pairs this with newGame() by the _data suffix and runs that test once for each row,
    // so the two names must change together.
    void newGame_data();
    void newGame();
    void newGameDrawsBeforeReseeding_data();
    void newGameDrawsBeforeReseeding();
    void newGameKeepsColours();
    void skips();
    void allOpenMessageComesBeforeTheNextDeal();
    void allOpenMessageOnlyAtZero();
    void levelMessage();
};

void TestGameFlow::newGame_data() {
    QTest::addColumn<QString>("level");
    QTest::addColumn<int>("fewestClosed");
    QTest::addColumn<int>("mostClosed");
    QTest::newRow("very easy") << texts::LevelVeryEasy << 100 << 100;
    // The bounds follow from the number of draws: easy makes 21, which may repeat, so from 1 to 21
    // squares open and 79 to 99 stay closed. Hard (41 draws) and very hard (61) work the same way.
    QTest::newRow("easy") << texts::LevelEasy << 79 << 99;
    QTest::newRow("hard") << texts::LevelHard << 59 << 99;
    QTest::newRow("very hard") << texts::LevelVeryHard << 39 << 99;
    // From here on the texts differ from the level names by case or a blank, or match none; they
    // must open nothing, as very easy does.
    QTest::newRow("capital letter") << QStringLiteral("Легко") << 100 << 100;
    QTest::newRow("trailing blank") << QStringLiteral("сложно ") << 100 << 100;
    QTest::newRow("leading blank") << QStringLiteral(" очень сложно") << 100 << 100;
    QTest::newRow("empty") << QString() << 100 << 100;
    QTest::newRow("anything") << QStringLiteral("ад") << 100 << 100;
}

void TestGameFlow::newGame() {
    QFETCH(QString, level);
    QFETCH(int, fewestClosed);
    QFETCH(int, mostClosed);
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        ScriptedRandom random({}, seed);
        ScriptedDialogs dialogs;
        Game form(random, dialogs);
        // The game is first put out of its starting state, with a skip used and square 5 open, so
        // that the checks below show a real reset. On very easy, the 100 closed squares prove that
        // 5 was closed again.
        form.dealPiece();
        form.skipPiece(); // one skip used
        form.state.openSquare(5);
        form.state.levelText = level;
        // The deal and the skip above may already have reseeded, so only the difference counts: a
        // new game reseeds exactly once.
        const int reseedsBefore = random.reseeds();
        form.newGame();
        const int closed = form.countClosed();
        QVERIFY2(closed >= fewestClosed && closed <= mostClosed,
                 qPrintable(QString::number(closed)));
        QCOMPARE(form.state.label(Control::Remaining).caption, QString::number(closed));
        QCOMPARE(form.state.label(Control::SkipsLeft).caption, QStringLiteral("3"));
        QCOMPARE(random.reseeds(), reseedsBefore + 1);
        QCOMPARE(dialogs.messages, QStringList{});
    }
}

void TestGameFlow::newGameDrawsBeforeReseeding_data() {
    QTest::addColumn<QString>("level");
    QTest::addColumn<int>("draws");
    QTest::newRow("very easy") << texts::LevelVeryEasy << 0;
    QTest::newRow("easy") << texts::LevelEasy << 21;
    QTest::newRow("hard") << texts::LevelHard << 41;
    QTest::newRow("very hard") << texts::LevelVeryHard << 61;
}

void TestGameFlow::newGameDrawsBeforeReseeding() {
    QFETCH(QString, level);
    QFETCH(int, draws);
    // Every draw hits square 7 but the last, which hits 99: the openings take their values as
    // drawn, from the generator as the last deal left it, and repeats open nothing new.
    Fixture f;
    // A draw becomes a square by scaling to 100: 0.07 gives 7 and 0.995 gives 99. On easy that is
    // twenty hits on 7 and one on 99, so 98 squares stay closed.
    for (int n = 0; n < draws; ++n)
        f.random.push(n + 1 < draws ? 0.07 : 0.995);
    f.random.push(0.0); // the deal: kind 0
    f.form.state.levelText = level;
    f.form.newGame();
    QStringList expected;
    for (int n = 0; n < draws; ++n)
        expected << QStringLiteral("next");
    // The reseed must fall between the openings and the deal. With no draws, on very easy, the log
    // is just the reseed and the deal's own draw.
    expected << QStringLiteral("randomize") << QStringLiteral("next");
    QCOMPARE(f.random.log, expected);
    QCOMPARE(f.form.countClosed(), draws == 0 ? 100 : 98);
    QCOMPARE(f.form.state.squareClosed(7), draws == 0);
    QCOMPARE(f.form.state.squareClosed(99), draws == 0);
}

void TestGameFlow::newGameKeepsColours() {
    Fixture f;
    f.form.state.pieceKind = 0;
    f.form.markAt(30);
    f.form.pressOnField(mouse_button::Left); // 30..33 open, still blue
    f.form.markAt(50);                       // 50..53 marked, 30..33 now white
    // The press above dealt another piece, so the kind is set again to get the square of four: 88,
    // 89 and, one row down, 98, 99.
    f.form.state.pieceKind = 2;
    f.form.markAt(88); // 88, 89, 98, 99 marked
    f.form.pressOnField(mouse_button::Left);
    f.form.newGame();
    // The field is fully closed again, yet the loop below finds the last placement's four squares
    // still blue: closing a square leaves its colour alone.
    QCOMPARE(f.form.countClosed(), 100);
    for (int square = 0; square < kSquares; ++square) {
        const bool marked = square == 88 || square == 89 || square == 98 || square == 99;
        QCOMPARE(f.form.state.squareColor(square), marked ? colors::Blue : colors::White);
    }
}

void TestGameFlow::skips() {
    Fixture f;
    f.random.push(0.0); // kind 0
    f.form.dealPiece();
    f.form.markAt(0); // marks 0..3
    for (const char* left : {"2", "1", "0"}) {
        const int reseeds = f.random.reseeds();
        f.form.skipPiece();
        QCOMPARE(f.form.state.label(Control::SkipsLeft).caption, QString::fromLatin1(left));
        QCOMPARE(f.random.reseeds(), reseeds + 1);
    }
    const PieceKindValue kind = f.form.state.pieceKind;
    // The whole log is kept because an unchanged kind alone proves little: a new deal could draw
    // the same kind again. An equal log shows that the refused skip neither drew nor reseeded.
    const QStringList log = f.random.log;
    f.form.skipPiece(); // none left: nothing happens
    QCOMPARE(f.form.state.label(Control::SkipsLeft).caption, QStringLiteral("0"));
    QCOMPARE(f.form.state.pieceKind, kind);
    QCOMPARE(f.random.log, log);
    // Skips touch neither the field nor its marks nor the remaining counter.
    for (int square = 0; square < 4; ++square)
        QCOMPARE(f.form.state.squareColor(square), colors::Blue);
    QCOMPARE(f.form.state.label(Control::Remaining).caption, QStringLiteral("100"));
    QCOMPARE(f.dialogs.messages, QStringList{});
}

void TestGameFlow::allOpenMessageComesBeforeTheNextDeal() {
    Fixture f;
    f.closedOnly({0, 1, 2, 3});
    f.form.state.pieceKind = 0;
    // Paints the bar in the preview, so that cell 3 is blue before the press. The single square
    // dealt later leaves that cell white, which tells the old preview from the new one.
    f.form.showPreview();
    f.form.markAt(0);
    // A deal scales the draw to 21 kinds: 0.2 * 21 = 4.2, cut to 4.
    f.random.push(0.2); // the next deal: kind 4

    QString counterWhileOpen;
    // The starting values match none of the expected ones, so the test also fails if the callback
    // is never run.
    int kindWhileOpen = -1;
    int reseedsWhileOpen = -1;
    VbColor oldPreviewWhileOpen = 0;
    // Runs while the message is showing, in the middle of the press. It records how far the press
    // has got: the counter is already at 0, but the piece, the generator and the preview are still
    // untouched.
    f.dialogs.whileOpen = [&](const QString&) {
        counterWhileOpen = f.caption(Control::Remaining);
        kindWhileOpen = f.form.state.pieceKind;
        reseedsWhileOpen = f.random.reseeds();
        oldPreviewWhileOpen = f.form.state.label(Control::PreviewCell, 3).back;
    };
    f.form.pressOnField(mouse_button::Left);
    QCOMPARE(f.dialogs.messages, QStringList{texts::AllOpenMessage});
    QCOMPARE(counterWhileOpen, QStringLiteral("0"));
    QCOMPARE(kindWhileOpen, 0);
    QCOMPARE(reseedsWhileOpen, 0);
    QCOMPARE(oldPreviewWhileOpen, colors::Blue);
    // After the box: the next piece is dealt and shown.
    QCOMPARE(int(f.form.state.pieceKind), 4);
    QCOMPARE(f.form.state.label(Control::PreviewCell, 3).back, colors::White);

    // A new game never shows it, and neither does a skip at zero.
    f.form.skipPiece();
    f.form.newGame();
    QCOMPARE(f.dialogs.messages.size(), 1);
}

void TestGameFlow::allOpenMessageOnlyAtZero() {
    Fixture f;
    f.form.state.pieceKind = 4;
    // Opens the 50 even squares directly; the single square placed at 1 then leaves 100 - 50 - 1 =
    // 49 closed, and an ordinary placement like this shows no message.
    for (int square = 0; square < kSquares; square += 2)
        f.form.state.openSquare(square);
    f.form.markAt(1);
    f.form.pressOnField(mouse_button::Left);
    QCOMPARE(f.caption(Control::Remaining), QStringLiteral("49"));
    QCOMPARE(f.dialogs.messages, QStringList{});
}

void TestGameFlow::levelMessage() {
    Fixture f;
    f.form.state.pieceKind = 3;
    f.form.state.levelText = texts::LevelHard;
    // Picking a level only shows the message. The field, the piece and the generator stay as they
    // were, although a new game at this level would open squares; the text takes effect when
    // newGame() reads it.
    f.form.levelPicked();
    QCOMPARE(f.dialogs.messages, QStringList{texts::LevelMessage});
    QCOMPARE(f.form.countClosed(), 100);
    QCOMPARE(int(f.form.state.pieceKind), 3);
    QCOMPARE(f.random.log, QStringList{});
}

// Runs the tests under a core application without a GUI, so nothing here may create a widget or
// window.
QTEST_GUILESS_MAIN(TestGameFlow)
#include "tst_gameflow.moc"
