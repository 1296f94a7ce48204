// SPDX-License-Identifier: GPL-3.0-or-later
// Random play on the rules: a seeded stream of events of every kind, with the game's invariants
// checked after each one.

#include "forms/Conversions.h"
#include "GameFixture.h"
#include "records/Ranking.h"
#include "ScriptedDialogs.h"
#include "ScriptedRandom.h"
#include "Shapes.h"
#include "texts/Texts.h"

#include <QTest>

using namespace vuklan;

namespace {
const QStringList kLevelTexts = {
    texts::LevelVeryEasy,    texts::LevelEasy,          texts::LevelHard, texts::LevelVeryHard,
    QStringLiteral("Легко"), QStringLiteral("сложно "), QString()};

struct Snapshot {
    std::array<VbColor, kSquares> colors;
    std::array<bool, kSquares> closed;
    explicit Snapshot(const GameState& s) {
        for (int i = 0; i < kSquares; ++i) {
            colors[std::size_t(i)] = s.squareColor(i);
            closed[std::size_t(i)] = s.squareClosed(i);
        }
    }
};
} // namespace

class TestRandomPlay : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rules();
    void pointerAndKeysMixed();
};

void TestRandomPlay::rules() {
    EngineRandom events = seededRandom(2026);
    ScriptedRandom game({}, 77);
    game.keepLog = false;
    ScriptedDialogs dialogs;
    Game form(game, dialogs);
    GameState& state = form.state;
    form.dealPiece();
    form.showPreview();

    RecordsState records(RecordsTable::startTable());
    const RecordsTable& table = records.table();
    auto pick = [&](int n) { return int(events.next() * n); };
    int pointed = -1; // the closed square under the pointer, if any
    int placements = 0, newGames = 0, entries = 0, fullFields = 0;

    const int kEvents = 150000;
    for (int n = 0; n < kEvents; ++n) {
        const Snapshot before(state);
        const int reseeds = game.reseeds();
        const double skipsBefore = textToNumber(state.label(Control::SkipsLeft).caption);
        const qsizetype messages = dialogs.messages.size();
        const QString counterBefore = state.label(Control::Remaining).caption;
        const int event = pick(100);
        QString what;
        if (event < 60) {
            const int square = pick(kSquares);
            pointed = state.squareClosed(square) ? square : -1;
            if (pointed >= 0)
                form.markAt(std::int16_t(square));
            what = QStringLiteral("move");
        } else if (event < 85) {
            // A press reaches the field only over a closed square.
            if (pointed >= 0 && state.squareClosed(pointed)) {
                const int button = event < 75   ? mouse_button::Left
                                   : event < 83 ? mouse_button::Right
                                                : mouse_button::Middle;
                form.pressOnField(std::int16_t(button));
                what =
                    button == mouse_button::Left ? QStringLiteral("left") : QStringLiteral("other");
            }
        } else if (event < 93) {
            form.skipPiece();
            what = QStringLiteral("skip");
        } else if (event < 97) {
            state.levelText = kLevelTexts[pick(int(kLevelTexts.size()))];
            form.newGame();
            pointed = -1;
            ++newGames;
            what = QStringLiteral("new game");
        } else {
            // A give-up with a scripted name, on a table of its own.
            const double result = textToNumber(state.label(Control::Remaining).caption);
            const RecordsTable old = table;
            const std::optional<int> row = entryRow(table, result);
            if (row) {
                insertResult(records, *row, result);
                records.setName(*row, nameForFile(QStringLiteral("игрок\n%1").arg(n)));
                QCOMPARE(table.scores[std::size_t(*row)], numberToText(result));
                for (int r = 0; r < *row; ++r) {
                    QVERIFY(textToNumber(old.scores[std::size_t(r)]) < result);
                    QCOMPARE(table.scores[std::size_t(r)], old.scores[std::size_t(r)]);
                }
                for (int r = *row + 1; r < kRecordRows; ++r)
                    QCOMPARE(table.names[std::size_t(r)], old.names[std::size_t(r - 1)]);
                QVERIFY(!table.names[std::size_t(*row)].contains(QLatin1Char('\n')));
                ++entries;
            } else {
                for (const QString& score : old.scores)
                    QVERIFY(textToNumber(score) < result);
            }
            what = QStringLiteral("give up");
        }

        // The counter tells the closed squares; the piece is a kind, dealable after a deal.
        QCOMPARE(state.label(Control::Remaining).caption, numberToText(form.countClosed()));
        QVERIFY(state.pieceKind >= 0 && state.pieceKind < kPieceKinds);
        if (game.reseeds() > reseeds)
            QVERIFY(kDealableKinds.count(state.pieceKind));

        // Only the marking pass changes colours; after it the marks are the piece where it fits.
        const Snapshot after(state);
        if (what == QLatin1String("move") && pointed >= 0) {
            QList<int> marked;
            for (int i = 0; i < kSquares; ++i) {
                QVERIFY(after.colors[std::size_t(i)] == colors::Blue ||
                        after.colors[std::size_t(i)] == colors::White);
                if (after.colors[std::size_t(i)] == colors::Blue)
                    marked << i;
            }
            QVERIFY(marked == fittingSquares(state.pieceKind, pointed, [&](int square) {
                        return state.squareClosed(square);
                    }));
        } else {
            QVERIFY(after.colors == before.colors);
        }

        // A placement opens exactly the marked closed squares, and deals when it opened any.
        if (what == QLatin1String("left")) {
            bool opened = false;
            for (int i = 0; i < kSquares; ++i) {
                const bool wasMarked =
                    before.closed[std::size_t(i)] && before.colors[std::size_t(i)] == colors::Blue;
                QCOMPARE(after.closed[std::size_t(i)], before.closed[std::size_t(i)] && !wasMarked);
                opened = opened || wasMarked;
            }
            QCOMPARE(game.reseeds(), reseeds + (opened ? 1 : 0));
            placements += opened;
        } else if (what != QLatin1String("new game")) {
            QVERIFY(after.closed == before.closed);
        }

        // Skips only go down within a game; a new game gives three again.
        const double skips = textToNumber(state.label(Control::SkipsLeft).caption);
        if (what == QLatin1String("new game"))
            QCOMPARE(skips, 3.0);
        else
            QVERIFY(skips == skipsBefore ||
                    (what == QLatin1String("skip") && skips == skipsBefore - 1));

        // The all-open message comes exactly when the counter becomes 0.
        const bool becameZero = state.label(Control::Remaining).caption == QLatin1String("0") &&
                                counterBefore != QLatin1String("0");
        QCOMPARE(dialogs.messages.size(), messages + (becameZero ? 1 : 0));
        fullFields += becameZero;

        if (QTest::currentTestFailed()) {
            qWarning("after event %d (%s)", n, qPrintable(what));
            return;
        }
    }
    qInfo("%d events: %d placements, %d new games, %d entries, %d fully opened fields", kEvents,
          placements, newGames, entries, fullFields);
    QVERIFY(placements > 1000 && newGames > 1000 && entries > 50);
}

void TestRandomPlay::pointerAndKeysMixed() {
    // The pointer and the keys in any mix, as one pointer: no deal but a skip's or a new game's
    // without squares opened, and a press opens only a piece shown at the pressed square: at the
    // mark for a key, under the pointer for a button.
    EngineRandom events = seededRandom(16);
    ScriptedRandom game({}, 160);
    game.keepLog = false;
    ScriptedDialogs dialogs;
    Game form(game, dialogs);
    GameState& state = form.state;
    form.dealPiece();
    form.showPreview();
    auto pick = [&](int n) { return int(events.next() * n); };
    auto closedNow = [&](int square) { return state.squareClosed(square); };
    int pointed = -1; // the closed square under the pointer, if any
    int placements = 0, keyPlacements = 0, emptyDeals = 0, awayFromPress = 0, presses = 0;

    const int kEvents = 240000;
    for (int n = 0; n < kEvents; ++n) {
        const Snapshot before(state);
        const int reseeds = game.reseeds();
        const PieceKindValue kindBefore = state.pieceKind;
        const int event = pick(100);
        int pressedAt = -1;
        bool byKey = false;
        bool deals = false; // a skip or a new game, which deal without a placement
        QString what;
        if (event < 40) {
            const int square = pick(kSquares);
            if (state.squareClosed(square)) {
                form.pointerMove(std::int16_t(square));
                pointed = square;
            } else {
                form.hoverBackground();
                pointed = -1;
            }
            what = QStringLiteral("pointer move");
        } else if (event < 55) {
            // A button reaches the field only over a closed square.
            if (pointed >= 0 && state.squareClosed(pointed)) {
                const auto button = event < 50 ? mouse_button::Left : mouse_button::Right;
                form.pointerDown(std::int16_t(pointed), button);
                pressedAt = button == mouse_button::Left ? pointed : -1;
            }
            what = QStringLiteral("button");
        } else if (event < 72) {
            // N or Shift+N: where the mark goes, the piece fits and shows; where it fits in this
            // turn at all, it goes to such a square.
            const bool fits = form.placesFor(state.pieceKind) > 0;
            form.nextPlaceKey(pick(2) == 1);
            const QList<int> marked = blueSquares(state);
            const QList<int> there = fittingSquares(state.pieceKind, state.focusMark(), closedNow);
            if (fits)
                QVERIFY(!there.isEmpty() && marked == there);
            what = QStringLiteral("next place");
        } else if (event < 75) {
            const int mark = state.focusMark();
            const int step[] = {-1, 1, -10, 10};
            const int to = mark + step[pick(4)];
            // Arrows stop at the edges of the field.
            if (to >= 0 && to < kSquares && (to / 10 == mark / 10 || to % 10 == mark % 10))
                form.markMove(to);
            what = QStringLiteral("arrow");
        } else if (event < 92) {
            const auto button = event < 86 ? mouse_button::Left : mouse_button::Right;
            const int mark = state.focusMark();
            form.keyDown(button);
            byKey = true;
            pressedAt = button == mouse_button::Left ? mark : -1;
            what = QStringLiteral("key");
            if (button == mouse_button::Right && state.squareClosed(mark)) {
                // After a turn by key the new shape shows at the mark.
                QCOMPARE(blueSquares(state), fittingSquares(state.pieceKind, mark, closedNow));
            }
        } else if (event < 97) {
            form.skipPiece();
            deals = true;
            what = QStringLiteral("skip");
        } else {
            state.levelText = kLevelTexts[pick(int(kLevelTexts.size()))];
            form.newGame();
            deals = true;
            what = QStringLiteral("new game");
        }
        if (what == QLatin1String("pointer move") && pointed >= 0)
            QCOMPARE(state.focusMark(), pointed);

        QList<int> opened;
        if (what != QLatin1String("new game"))
            for (int i = 0; i < kSquares; ++i)
                if (before.closed[std::size_t(i)] && !state.squareClosed(i))
                    opened << i;
        const bool dealt = game.reseeds() > reseeds;
        if (dealt && !deals && opened.isEmpty())
            ++emptyDeals;
        if (!opened.isEmpty()) {
            ++placements;
            keyPlacements += byKey;
            // A piece that lay at the pressed square on the field before the press: for a key
            // the current one; for a button the current one or, after the pointer's own turns,
            // one of the same piece before them.
            auto closedBefore = [&](int square) { return before.closed[std::size_t(square)]; };
            bool shown = false;
            PieceKindValue kind = kindBefore;
            do {
                shown = shown ||
                        (pressedAt >= 0 && opened == fittingSquares(kind, pressedAt, closedBefore));
                kind = turnedKind(kind);
            } while (!byKey && kind != kindBefore);
            awayFromPress += !shown;
        }
        presses += pressedAt >= 0;
        QCOMPARE(state.label(Control::Remaining).caption, numberToText(form.countClosed()));
        if (emptyDeals || awayFromPress) {
            qWarning("after event %d (%s)", n, qPrintable(what));
            break;
        }
        if (QTest::currentTestFailed())
            return;
    }
    qInfo("%d events: %d left presses, %d placements (%d by key), %d deals with nothing opened, "
          "%d placements away from the pressed square",
          kEvents, presses, placements, keyPlacements, emptyDeals, awayFromPress);
    QCOMPARE(emptyDeals, 0);
    QCOMPARE(awayFromPress, 0);
    QVERIFY(placements > 5000 && keyPlacements > 1000);
}

QTEST_GUILESS_MAIN(TestRandomPlay)
#include "tst_randomplay.moc"
