// SPDX-License-Identifier: GPL-3.0-or-later
// Random play through the real window: seeded pointer events anywhere on it, and after each one
// the window shows exactly the game's state.

#include "forms/Conversions.h"
#include "forms/Fonts.h"
#include "forms/widgets/FormGrid.h"
#include "forms/widgets/FormLabel.h"
#include "mainwindow/ControlTable.h"
#include "mainwindow/MainWindow.h"
#include "records/window/RecordsWindow.h"
#include "ScriptedDialogs.h"
#include "ScriptedRandom.h"
#include "Shapes.h"
#include "texts/Texts.h"
#include "WidgetHelpers.h"

#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

using namespace vuklan;

// Two long random runs, each 20000 events drawn from a fixed seed, so a failing event number comes
// up again on the next run. Each run builds its own window, random source, dialogs and records
// holder, and holds a live reference to the form's state. The first run compares state with what
// is shown after each event; the second compares the field before and after each event to judge
// which squares a press may open.
class TestRandomPlayWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pointerEverywhere();
    void pointerAndKeysMixed();
};

void TestRandomPlayWindow::pointerEverywhere() {
    QTemporaryDir dir;
    const QString previous = QDir::currentPath();
    // The records file has a relative name, so the run works in a temporary folder.
    QVERIFY(QDir::setCurrent(dir.path()));
    installFontSubstitutes();

    // The events have a random source of their own, so the number of draws the game makes does not
    // shift the sequence of events.
    EngineRandom events = seededRandom(31);
    ScriptedRandom game({}, 5);
    game.keepLog = false;
    ScriptedDialogs dialogs;
    RecordsWindowHolder records(dialogs);
    // A QPointer turns null when the window is deleted, and that is what the loop condition tests.
    QPointer<MainWindow> window = new MainWindow(game, dialogs, records);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QWindow* handle = window->windowHandle();
    const GameState& state = window->form().state;
    const QRect combo = window->levelBox()->geometry();
    const QRect exit = window->control("Label8", 3)->geometry();
    const QStringList levels = {texts::LevelVeryEasy, texts::LevelEasy, texts::LevelHard,
                                texts::LevelVeryHard, QStringLiteral("абв")};
    // Gives a whole number from 0 to n - 1 by cutting off the fraction: next() of 0.37 with n = 4
    // gives 1.
    auto pick = [&](int n) { return int(events.next() * n); };

    const int kEvents = 20000;
    int placements = 0, done = 0;
    for (int n = 0; n < kEvents && window; ++n) {
        // Mostly over the field, sometimes anywhere on the window.
        const int reseeds = game.reseeds();
        const QString counter = state.label(Control::Remaining).caption;
        // Three draws in four land in x and y from 14 to 224; pick(4) giving 0 takes the whole
        // client area.
        const QPoint p = pick(4) ? QPoint(14 + pick(211), 14 + pick(211))
                                 : QPoint(pick(kClientWidth), pick(kClientHeight));
        QTest::mouseMove(handle, p);
        QCoreApplication::processEvents();
        // Below 25 is a click, 25 and 26 set a level text, 27 and 28 start a new game, and the
        // rest only move. A click draw over the difficulty box or "Выход" falls through to the
        // level text.
        const int action = pick(100);
        // Clicks everywhere but on the difficulty box (its list would take the pointer) and on
        // "Выход" (which ends the run).
        if (action < 25 && !combo.contains(p) && !exit.contains(p)) {
            const Qt::MouseButton button = action < 15   ? Qt::LeftButton
                                           : action < 23 ? Qt::RightButton
                                                         : Qt::MiddleButton;
            // A click on the give-up label asks for a name, so one answer is ready before each
            // click; assigning the list drops an unused one.
            dialogs.answers = QStringList{QStringLiteral("имя %1").arg(n)};
            QTest::mouseClick(handle, button, {}, p);
        } else if (action < 27) {
            window->levelBox()->setEditText(levels[pick(int(levels.size()))]);
        } else if (action < 29) {
            QTest::mouseClick(handle, Qt::LeftButton, {},
                              window->control("Label8", 0)->geometry().center());
        }

        // The window shows the state: each square closed exactly when its label is shown.
        for (int i = 0; i < kSquares; ++i)
            QCOMPARE(window->square(i)->isVisible(), state.squareClosed(i));
        QCOMPARE(state.label(Control::Remaining).caption,
                 numberToText(window->form().countClosed()));
        QVERIFY(state.pieceKind >= 0 && state.pieceKind < kPieceKinds);
        // A turn changes the kind too, so the dealable set is checked only when the event
        // reseeded.
        if (game.reseeds() > reseeds)
            QVERIFY(kDealableKinds.count(state.pieceKind));
        // Counts each change of the caption, so a new game that alters it counts as well as a
        // placed piece.
        placements += state.label(Control::Remaining).caption != counter;
        done = n + 1;
        const double skips = textToNumber(state.label(Control::SkipsLeft).caption);
        QVERIFY(skips >= 0 && skips <= 3);

        // Now and then, what is on the screen: the colour of every closed square and cell.
        if (n % 500 == 0) {
            // With n % 500 this comes 40 times in a full run, first at event 0.
            QCoreApplication::processEvents();
            const QImage shot = window->grab().toImage();
            for (int i = 0; i < kSquares; ++i) {
                // An open square's label is hidden and the window's background shows there, so its
                // state colour is not on the screen.
                if (!state.squareClosed(i))
                    continue;
                const QColor expected = toQColor(state.squareColor(i), window->palette());
                QCOMPARE(shot.pixelColor(squareRect(i).center()), expected);
            }
            for (int j = 0; j < kPreviewCells; ++j)
                QCOMPARE(shot.pixelColor(previewCellRect(j).center()),
                         toQColor(state.label(Control::PreviewCell, j).back, window->palette()));
        }
        if (QTest::currentTestFailed()) {
            qWarning("after event %d at %d, %d", n, p.x(), p.y());
            break;
        }
    }
    qInfo("%d events: %d counter changes, %d deals, %d boxes, %d names asked", done, placements,
          game.reseeds(), int(dialogs.messages.size()), int(dialogs.prompts.size()));
    QCOMPARE(done, kEvents);
    // Without enough play the checks in the loop would pass while proving little.
    QVERIFY(placements > 1000);
    QVERIFY(window);
    // The window goes first, while the game, dialogs and records it was made with still exist. The
    // old folder is restored before the temporary one is removed on return.
    delete window;
    records.close();
    settle();
    QDir::setCurrent(previous);
}

void TestRandomPlayWindow::pointerAndKeysMixed() {
    // The pointer and the keys on the field mixed at random, the keys sent to the focus widget:
    // no deal but a skip's or a new game's without squares opened, and a press opens only a
    // piece at the pressed square (at the mark for a key, under the pointer for a button).
    QTemporaryDir dir;
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    installFontSubstitutes();

    EngineRandom events = seededRandom(61);
    ScriptedRandom game({}, 9);
    game.keepLog = false;
    ScriptedDialogs dialogs;
    RecordsWindowHolder records(dialogs);
    QPointer<MainWindow> window = new MainWindow(game, dialogs, records);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // Keys go to the application's focus widget, and there is none until the window is active.
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QWindow* handle = window->windowHandle();
    const GameState& state = window->form().state;
    auto pick = [&](int n) { return int(events.next() * n); };
    while (QApplication::focusWidget() != static_cast<QWidget*>(window->field()))
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);

    int pointed = -1; // the closed square under the pointer, if any
    int placements = 0, keyPlacements = 0, emptyDeals = 0, awayFromPress = 0;
    const int kEvents = 20000;
    for (int n = 0; n < kEvents && window; ++n) {
        // The state is a live reference, so the squares are copied before the event changes them.
        std::array<bool, kSquares> closedBefore{};
        for (int i = 0; i < kSquares; ++i)
            closedBefore[std::size_t(i)] = state.squareClosed(i);
        const int reseeds = game.reseeds();
        const PieceKindValue kindBefore = state.pieceKind;
        // Out of 100: 35 moves, 10 left and 5 right clicks, 20 arrows, 15 Space, 7 R, 5 skips and
        // 3 new games.
        const int event = pick(100);
        int pressedAt = -1;
        bool byKey = false, deals = false;
        if (event < 35) {
            const int square = pick(kSquares);
            const QPoint p = squareRect(square).center() + QPoint(pick(5) - 2, pick(5) - 2);
            QTest::mouseMove(handle, p);
            pointed = state.squareClosed(square) ? square : -1;
            if (pointed >= 0)
                QCOMPARE(window->field()->markedCell(), pointed);
        } else if (event < 50) {
            // A key may have opened this square since the pointer came to it, so it is tested
            // again.
            if (pointed >= 0 && state.squareClosed(pointed)) {
                const bool left = event < 45;
                QTest::mouseClick(handle, left ? Qt::LeftButton : Qt::RightButton, {},
                                  squareRect(pointed).center());
                // A turn must open nothing: with -1 here, squares opened by it count as away from
                // the press.
                pressedAt = left ? pointed : -1;
            }
        } else if (event < 70) {
            const Qt::Key arrows[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down};
            QTest::keyClick(QApplication::focusWidget(), arrows[pick(4)]);
        } else if (event < 92) {
            const int mark = window->field()->markedCell();
            const bool left = event < 85;
            QTest::keyClick(QApplication::focusWidget(), left ? Qt::Key_Space : Qt::Key_R);
            byKey = true;
            pressedAt = left ? mark : -1;
        } else if (event < 97) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_G);
            // This permits a deal with no squares opened but does not demand one.
            deals = true;
        } else {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::ControlModifier);
            deals = true;
        }
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(window->field()));

        QList<int> opened;
        // A new game sets the whole field afresh, so its difference from the copy is no placement.
        if (!(event >= 97))
            for (int i = 0; i < kSquares; ++i)
                if (closedBefore[std::size_t(i)] && !window->square(i)->isVisible())
                    opened << i;
        if (game.reseeds() > reseeds && !deals && opened.isEmpty())
            ++emptyDeals;
        if (!opened.isEmpty()) {
            ++placements;
            keyPlacements += byKey;
            // The fit is worked out on the field as it was before the press, since the placed
            // squares are open by now.
            auto closed = [&](int square) { return closedBefore[std::size_t(square)]; };
            bool shown = false;
            PieceKindValue kind = kindBefore;
            // A key must place the current kind. The pointer's right click turns the piece but
            // keeps the old marks, so for a button each turn is tried until the first kind
            // returns. With the bar turned to kind 9 and 22 to 25 opened, kind 9 gives 22, 32, 42,
            // 52 and fails; the next turn, kind 0, gives 22 to 25 and matches.
            do {
                shown =
                    shown || (pressedAt >= 0 && opened == fittingSquares(kind, pressedAt, closed));
                kind = turnedKind(kind);
            } while (!byKey && kind != kindBefore);
            awayFromPress += !shown;
        }
        // Stops at the first breach, so the warning names the event that caused it.
        if (emptyDeals || awayFromPress) {
            qWarning("after event %d", n);
            break;
        }
        if (QTest::currentTestFailed())
            break;
    }
    qInfo("%d events through the window: %d placements (%d by key), %d deals with nothing "
          "opened, %d placements away from the pressed square",
          kEvents, placements, keyPlacements, emptyDeals, awayFromPress);
    QCOMPARE(emptyDeals, 0);
    QCOMPARE(awayFromPress, 0);
    QVERIFY(placements > 500 && keyPlacements > 200);
    delete window;
    records.close();
    settle();
    QDir::setCurrent(previous);
}

QTEST_MAIN(TestRandomPlayWindow)
#include "tst_randomplay_window.moc"
