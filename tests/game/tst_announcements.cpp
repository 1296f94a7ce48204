// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader hears after each action: a placement's result, a turn, a skip, a new game
// and a piece with no place left, the piece told by its size and its rows.

#include "HeardGame.h"

#include <QTest>

using namespace vuklan;

namespace {
using Fixture = HeardGame;
} // namespace

class TestAnnouncements : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pieceInWords_data();
    void pieceInWords();
    void placement();
    void pressThatPlacesNothing();
    void turn();
    void skip();
    void newGame();
    void fitsNowhere();
    void movesAreNotAnnounced();
    void nobodyListening();
};

void TestAnnouncements::pieceInWords_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("words");
    QTest::newRow("lying bar")
        << 0 << "4 квадрата; ряд 1: клетки 1, 2, 3, 4; на отметке: ряд 1, клетка 1";
    QTest::newRow("hook")
        << 1 << "4 квадрата; ряд 1: клетка 1; ряд 2: клетки 1, 2, 3; на отметке: ряд 2, клетка 1";
    QTest::newRow("square")
        << 2 << "4 квадрата; ряд 1: клетки 1, 2; ряд 2: клетки 1, 2; на отметке: ряд 1, клетка 1";
    QTest::newRow("step")
        << 3 << "4 квадрата; ряд 1: клетки 2, 3; ряд 2: клетки 1, 2; на отметке: ряд 2, клетка 1";
    QTest::newRow("single") << 4 << "1 квадрат; ряд 1: клетка 1; на отметке: ряд 1, клетка 1";
    QTest::newRow("hook the other way")
        << 5 << "4 квадрата; ряд 1: клетка 3; ряд 2: клетки 1, 2, 3; на отметке: ряд 2, клетка 1";
    QTest::newRow("standing pair")
        << 11 << "2 квадрата; ряд 1: клетка 1; ряд 2: клетка 1; на отметке: ряд 1, клетка 1";
    QTest::newRow("tee")
        << 19 << "4 квадрата; ряд 1: клетка 2; ряд 2: клетки 1, 2, 3; на отметке: ряд 2, клетка 1";
    QTest::newRow("cross") << 20
                           << "5 квадратов; ряд 1: клетка 2; ряд 2: клетки 1, 2, 3; ряд 3: клетка "
                              "2; на отметке: ряд 2, клетка 1";
}

void TestAnnouncements::pieceInWords() {
    QFETCH(int, kind);
    QFETCH(QString, words);
    Fixture f;
    f.deals(kind);
    f.form.skipPiece();
    QCOMPARE(f.reader.take(), "Деталь заменена. Осталось замен: 2. Новая деталь: " + words + ".");
}

void TestAnnouncements::placement() {
    Fixture f;
    f.form.state.pieceKind = 0;
    f.form.markMove(12);
    f.deals(4);
    f.form.keyDown(mouse_button::Left);
    QCOMPARE(f.reader.heard,
             QStringList{"Открыто квадратов: 4. Осталось открыть: 96. Следующая "
                         "деталь: 1 квадрат; ряд 1: клетка 1; на отметке: ряд 1, клетка 1."});
    // The pointer's placement is told the same way.
    f.reader.heard.clear();
    f.deals(11);
    f.form.pointerMove(40);
    f.form.pointerDown(40, mouse_button::Left);
    QCOMPARE(f.reader.take(),
             "Открыто квадратов: 1. Осталось открыть: 95. Следующая деталь: 2 "
             "квадрата; ряд 1: клетка 1; ряд 2: клетка 1; на отметке: ряд 1, клетка 1.");
}

void TestAnnouncements::pressThatPlacesNothing() {
    Fixture f;
    f.form.state.pieceKind = 0;
    f.form.markMove(8); // the bar would run off the row
    f.form.keyDown(mouse_button::Left);
    QCOMPARE(f.reader.take(), "Здесь деталь не помещается.");
    f.form.state.pieceKind = 4;
    f.form.keyDown(mouse_button::Left); // opens 8
    f.reader.heard.clear();
    f.form.keyDown(mouse_button::Left);
    QCOMPARE(f.reader.heard, QStringList{"Квадрат уже открыт."});
}

void TestAnnouncements::turn() {
    Fixture f;
    f.form.state.pieceKind = 0;
    f.form.markMove(60);
    f.form.keyDown(mouse_button::Right);
    QCOMPARE(f.reader.take(),
             "Поворот: 4 квадрата; ряд 1: клетка 1; ряд 2: клетка 1; ряд 3: "
             "клетка 1; ряд 4: клетка 1; на отметке: ряд 1, клетка 1. Здесь помещается.");
    f.form.keyDown(mouse_button::Right); // back to the lying bar, which fits at 60 too
    f.form.markMove(70);
    f.form.keyDown(mouse_button::Right); // standing at 70 it would run off the field
    QCOMPARE(f.reader.take(),
             "Поворот: 4 квадрата; ряд 1: клетка 1; ряд 2: клетка 1; ряд 3: "
             "клетка 1; ряд 4: клетка 1; на отметке: ряд 1, клетка 1. Здесь не помещается.");
    // The pointer's turn keeps its old marks, so nothing is said of the place.
    f.form.pointerMove(70);
    f.form.pointerDown(70, mouse_button::Right);
    QCOMPARE(f.reader.take(),
             "Поворот: 4 квадрата; ряд 1: клетки 1, 2, 3, 4; на отметке: ряд 1, клетка 1.");
}

void TestAnnouncements::skip() {
    Fixture f;
    for (int kind : {4, 4, 4})
        f.deals(kind);
    f.form.skipPiece();
    f.form.skipPiece();
    f.form.skipPiece();
    QCOMPARE(f.reader.take(), "Деталь заменена. Осталось замен: 0. Новая деталь: 1 квадрат; ряд "
                              "1: клетка 1; на отметке: ряд 1, клетка 1.");
    f.form.skipPiece();
    QCOMPARE(f.reader.heard, QStringList{"Замен не осталось."});
}

void TestAnnouncements::newGame() {
    Fixture f;
    f.form.state.levelText = QStringLiteral("легко");
    for (int n = 0; n < 21; ++n)
        f.random.push(0.055); // 21 draws of square 5
    f.deals(2);
    f.form.newGame();
    QCOMPARE(f.reader.heard,
             QStringList{"Новая игра, уровень «легко». Осталось открыть: 99. Деталь: 4 квадрата; "
                         "ряд 1: клетки 1, 2; ряд 2: клетки 1, 2; на отметке: ряд 1, клетка 1."});
}

void TestAnnouncements::fitsNowhere() {
    // Only the squares of a chessboard's black fields stay closed: nothing but the single square
    // fits anywhere.
    Fixture f;
    for (int square = 0; square < kSquares; ++square)
        if ((square / 10 + square % 10) % 2)
            f.form.state.openSquare(square);
    f.deals(2);
    f.form.skipPiece();
    QCOMPARE(f.reader.take(), "Деталь заменена. Осталось замен: 2. Новая деталь: 4 квадрата; ряд "
                              "1: клетки 1, 2; ряд 2: клетки 1, 2; на отметке: ряд 1, клетка 1. "
                              "Этой детали нет места на поле "
                              "ни в одном повороте.");
    f.deals(4);
    f.form.skipPiece();
    QCOMPARE(f.reader.take(), "Деталь заменена. Осталось замен: 1. Новая деталь: 1 квадрат; ряд "
                              "1: клетка 1; на отметке: ряд 1, клетка 1.");
    // A bar that fits only when turned has a place: only column 0 stays closed.
    f.closedOnly({0, 10, 20, 30, 40, 50, 60, 70, 80, 90});
    f.deals(0);
    f.form.skipPiece();
    QCOMPARE(f.reader.take(), "Деталь заменена. Осталось замен: 0. Новая деталь: 4 квадрата; ряд "
                              "1: клетки 1, 2, 3, 4; на отметке: ряд 1, клетка 1.");
}

void TestAnnouncements::movesAreNotAnnounced() {
    // What a square shows is its own name, which the screen reader reads as the mark arrives.
    Fixture f;
    f.form.pointerMove(40);
    f.form.markMove(41);
    f.form.hoverBackground();
    QCOMPARE(f.reader.heard, QStringList{});
}

void TestAnnouncements::nobodyListening() {
    Fixture f;
    f.reader.on = false;
    f.form.state.pieceKind = 0;
    f.form.markMove(12);
    f.form.keyDown(mouse_button::Left);
    f.form.keyDown(mouse_button::Right);
    f.form.skipPiece();
    f.form.newGame();
    QCOMPARE(f.reader.heard, QStringList{});
    QCOMPARE(f.form.countClosed(), 100);
}

QTEST_GUILESS_MAIN(TestAnnouncements)
#include "tst_announcements.moc"
