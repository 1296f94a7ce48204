// SPDX-License-Identifier: GPL-3.0-or-later
// Random play on the rules: a seeded stream of events of every kind, with the game's invariants
// checked after each one.

#include "game/MainForm.h"
#include "records/Ranking.h"
#include "runtime/Conversions.h"
#include "runtime/Texts.h"
#include "ScriptedDialogs.h"
#include "ScriptedRandom.h"
#include "Shapes.h"

#include <QTest>

using namespace vuklan;

namespace {
const QStringList kLevelTexts = {
    texts::LevelVeryEasy,    texts::LevelEasy,          texts::LevelHard, texts::LevelVeryHard,
    QStringLiteral("Легко"), QStringLiteral("сложно "), QString()};

struct Snapshot {
    std::array<VbColor, kSquares> colors;
    std::array<bool, kSquares> closed;
    explicit Snapshot(const MainFormState& s) {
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
};

void TestRandomPlay::rules() {
    EngineRandom events = seededRandom(2026);
    ScriptedRandom game({}, 77);
    game.keepLog = false;
    ScriptedDialogs dialogs;
    MainForm form(game, dialogs);
    MainFormState& state = form.state;
    form.DealPiece();
    form.Tecdet();

    RecordsState records(RecordsTable::startTable());
    const RecordsTable& table = records.table();
    auto pick = [&](int n) { return int(events.rtcRandomNext() * n); };
    int pointed = -1; // the closed square under the pointer, if any
    int placements = 0, newGames = 0, entries = 0, fullFields = 0;

    const int kEvents = 150000;
    for (int n = 0; n < kEvents; ++n) {
        const Snapshot before(state);
        const int reseeds = game.reseeds();
        const double skipsBefore = textToNumber(state.label(Control::Label5).caption);
        const qsizetype messages = dialogs.messages.size();
        const QString counterBefore = state.label(Control::Label7).caption;
        const int event = pick(100);
        QString what;
        if (event < 60) {
            const int square = pick(kSquares);
            pointed = state.squareClosed(square) ? square : -1;
            if (pointed >= 0)
                form.Label1_MouseMove(std::int16_t(square));
            what = QStringLiteral("move");
        } else if (event < 85) {
            // A press reaches the field only over a closed square.
            if (pointed >= 0 && state.squareClosed(pointed)) {
                const int button = event < 75   ? mouse_button::Left
                                   : event < 83 ? mouse_button::Right
                                                : mouse_button::Middle;
                form.Label1_MouseDown(std::int16_t(button));
                what =
                    button == mouse_button::Left ? QStringLiteral("left") : QStringLiteral("other");
            }
        } else if (event < 93) {
            form.Label3_Click();
            what = QStringLiteral("skip");
        } else if (event < 97) {
            state.combo1Text = kLevelTexts[pick(int(kLevelTexts.size()))];
            form.NewGame();
            pointed = -1;
            ++newGames;
            what = QStringLiteral("new game");
        } else {
            // A give-up with a scripted name, on a table of its own.
            const double result = textToNumber(state.label(Control::Label7).caption);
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
        QCOMPARE(state.label(Control::Label7).caption, numberToText(form.CountClosed()));
        QVERIFY(state.PieceKind >= 0 && state.PieceKind < kPieceKinds);
        if (game.reseeds() > reseeds)
            QVERIFY(kDealableKinds.count(state.PieceKind));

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
            QVERIFY(marked == fittingSquares(state.PieceKind, pointed, [&](int square) {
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
        const double skips = textToNumber(state.label(Control::Label5).caption);
        if (what == QLatin1String("new game"))
            QCOMPARE(skips, 3.0);
        else
            QVERIFY(skips == skipsBefore ||
                    (what == QLatin1String("skip") && skips == skipsBefore - 1));

        // The all-open message comes exactly when the counter becomes 0.
        const bool becameZero = state.label(Control::Label7).caption == QLatin1String("0") &&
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

QTEST_GUILESS_MAIN(TestRandomPlay)
#include "tst_randomplay.moc"
