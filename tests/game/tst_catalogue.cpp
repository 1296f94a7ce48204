// SPDX-License-Identifier: GPL-3.0-or-later
// The piece catalogue against the shapes as drawn, the turns, the deal and the preview.

#include "game/Game.h"
#include "ScriptedDialogs.h"
#include "ScriptedRandom.h"
#include "Shapes.h"

#include <QTest>

#include <algorithm>
#include <map>
#include <set>

using namespace vuklan;

// Holds the catalogue's offsets, previews, turns and dealt flags against the separately drawn
// shapes from Shapes.h, then plays deals through a Game. The even spread is measured with a seeded
// engine, while the exact order of draws and the preview use scripted values. A piece kind is a
// number that indexes the catalogue, and each test builds its own games.
class TestCatalogue : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void shapes_data();
    void shapes();
    void turns_data();
    void turns();
    void dealGivesOnlyDealableKindsEvenly();
    void dealReseedsOnceAndRejectsAsDrawn();
    void previewShowsExactlyTheCurrentKind();
};

void TestCatalogue::shapes_data() {
    QTest::addColumn<int>("kind");
    for (int kind = 0; kind < kPieceKinds; ++kind)
        QTest::addRow("kind %d", kind) << kind;
}

void TestCatalogue::shapes() {
    QFETCH(int, kind);
    const PieceInfo& info = kPieceCatalogue[std::size_t(kind)];
    const QList<QPoint> drawn = shapeSteps(kind);

    // The field offsets, taken from a square in the middle of the field, cover the drawn shape.
    QList<QPoint> field;
    // Square 44 is row 4, column 4, which leaves room around it so that offsets do not wrap into
    // another row. An offset of 9, for example, gives 53, which is one column left and one row
    // down.
    const int pointed = 44;
    for (int offset : info.fieldOffsets()) {
        const int square = pointed + offset;
        field << QPoint(square % 10 - pointed % 10, square / 10 - pointed / 10);
    }
    // The pointed square itself must come first in the offsets, an order that the sorted
    // comparison below cannot see.
    QCOMPARE(field.first(), QPoint(0, 0));
    QCOMPARE(sorted(field), sorted(drawn));

    // The preview shows the same shape in the grid's top-left corner.
    QList<QPoint> preview;
    for (int cell : info.preview())
        preview << QPoint(cell % 4, cell / 4);
    QCOMPARE(sorted(preview), normalised(drawn));
}

void TestCatalogue::turns_data() {
    // A cycle lists kinds in the order in which turns reach them, and the last one leads back to
    // the first. Together the rows name the kinds 0 to 20 once each.
    QTest::addColumn<QList<int>>("cycle");
    QTest::addColumn<bool>("clockwise");
    QTest::newRow("bar of four") << QList<int>{0, 9} << false;
    QTest::newRow("bar of two") << QList<int>{10, 11} << false;
    QTest::newRow("step") << QList<int>{3, 8} << false;
    QTest::newRow("hook, anticlockwise") << QList<int>{1, 12, 6, 13} << false;
    QTest::newRow("hook, clockwise") << QList<int>{5, 14, 7, 15} << true;
    QTest::newRow("tee") << QList<int>{19, 18, 17, 16} << false;
    QTest::newRow("square") << QList<int>{2} << false;
    QTest::newRow("single") << QList<int>{4} << false;
    QTest::newRow("cross") << QList<int>{20} << false;
}

void TestCatalogue::turns() {
    QFETCH(QList<int>, cycle);
    QFETCH(bool, clockwise);
    for (qsizetype i = 0; i < cycle.size(); ++i) {
        const int kind = cycle[i];
        const int next = cycle[(i + 1) % cycle.size()];
        QCOMPARE(int(turnedKind(PieceKindValue(kind))), next);
        // Each step is a quarter turn of the shape as drawn (x to the right, y down).
        QList<QPoint> turned;
        // A step to the right, (1, 0), becomes (0, 1), down, when clockwise and (0, -1), up,
        // otherwise.
        for (QPoint p : shapeSteps(kind))
            turned << (clockwise ? QPoint(-p.y(), p.x()) : QPoint(p.y(), -p.x()));
        // Turning about the pointed square also shifts the shape, so both sides are normalised and
        // only the form is compared.
        QCOMPARE(normalised(turned), normalised(shapeSteps(next)));
    }
}

void TestCatalogue::dealGivesOnlyDealableKindsEvenly() {
    EngineRandom random = seededRandom(11);
    ScriptedDialogs dialogs;
    Game form(random, dialogs);
    std::map<int, int> counts;
    const int deals = 90000;
    for (int i = 0; i < deals; ++i) {
        form.dealPiece();
        ++counts[form.state.pieceKind];
    }
    // The map holds only kinds that came up, so equal sizes and the membership check below
    // together show that no dealable kind was left out.
    QCOMPARE(counts.size(), kDealableKinds.size());
    for (auto [kind, count] : counts) {
        QVERIFY2(kDealableKinds.count(kind), qPrintable(QString::number(kind)));
        // Nine kinds share 90000 deals, about 10000 each, and a count must stay less than 500 away
        // from that.
        QVERIFY2(std::abs(count - deals / 9) < deals / 9 / 20, qPrintable(QString::number(count)));
    }
    for (int kind = 0; kind < kPieceKinds; ++kind)
        QCOMPARE(kPieceCatalogue[std::size_t(kind)].dealt, kDealableKinds.count(kind) == 1);
}

void TestCatalogue::dealReseedsOnceAndRejectsAsDrawn() {
    // 0.3 * 21 = 6.3 and 0.5 * 21 = 10.5 are rejected, 12/21 gives 12, rejected; then 11 (standing
    // bar of two) is taken.
    ScriptedRandom random({0.3, 0.5, 12.0 / 21, 11.5 / 21, 0.0});
    ScriptedDialogs dialogs;
    Game form(random, dialogs);
    form.dealPiece();
    QCOMPARE(int(form.state.pieceKind), 11);
    // One reseed precedes the draws and a rejected draw does not cause another. The fifth scripted
    // value stays unused.
    QCOMPARE(random.log, (QStringList{"randomize", "next", "next", "next", "next"}));

    // These are the ends of the range: 0.0 gives kind 0, and 0.999999999 * 21 is just under 21,
    // which is cut down to 20.
    ScriptedRandom edges({0.0, 0.999999999});
    Game second(edges, dialogs);
    second.dealPiece();
    QCOMPARE(int(second.state.pieceKind), 0);
    second.dealPiece();
    QCOMPARE(int(second.state.pieceKind), 20);
    QCOMPARE(edges.reseeds(), 2);
}

void TestCatalogue::previewShowsExactlyTheCurrentKind() {
    ScriptedRandom random({20.5 / 21, 4.5 / 21});
    ScriptedDialogs dialogs;
    Game form(random, dialogs);
    // The single comes after the cross, so the cross's cells must turn white again.
    for (int kind : {20, 4}) {
        form.dealPiece();
        form.showPreview();
        QCOMPARE(int(form.state.pieceKind), kind);
        const auto cells = kPieceCatalogue[std::size_t(kind)].preview();
        for (int cell = 0; cell < kPreviewCells; ++cell) {
            const bool shown = std::find(cells.begin(), cells.end(), cell) != cells.end();
            QCOMPARE(form.state.label(Control::PreviewCell, cell).back,
                     shown ? colors::Blue : colors::White);
        }
    }
}

QTEST_GUILESS_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
