// SPDX-License-Identifier: GPL-3.0-or-later
// Random play through the real window: seeded pointer events anywhere on it, and after each one
// the window shows exactly the game's state.

#include "mainwindow/ControlTable.h"
#include "mainwindow/frmvuk.h"
#include "records/frmbre.h"
#include "runtime/Conversions.h"
#include "runtime/Fonts.h"
#include "runtime/Texts.h"
#include "runtime/widgets/FormLabel.h"
#include "ScriptedDialogs.h"
#include "ScriptedRandom.h"
#include "Shapes.h"
#include "WidgetHelpers.h"

#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

using namespace vuklan;

class TestRandomPlayWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pointerEverywhere();
};

void TestRandomPlayWindow::pointerEverywhere() {
    QTemporaryDir dir;
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    installFontSubstitutes();

    EngineRandom events = seededRandom(31);
    ScriptedRandom game({}, 5);
    game.keepLog = false;
    ScriptedDialogs dialogs;
    QPointer<frmvuk> window = new frmvuk(game, dialogs);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QWindow* handle = window->windowHandle();
    const MainFormState& state = window->form().state;
    const QRect combo = window->combo1()->geometry();
    const QRect exit = window->control("Label8", 3)->geometry();
    const QStringList levels = {texts::LevelVeryEasy, texts::LevelEasy, texts::LevelHard,
                                texts::LevelVeryHard, QStringLiteral("абв")};
    auto pick = [&](int n) { return int(events.rtcRandomNext() * n); };

    const int kEvents = 20000;
    int placements = 0, done = 0;
    for (int n = 0; n < kEvents && window; ++n) {
        // Mostly over the field, sometimes anywhere on the window.
        const int reseeds = game.reseeds();
        const QString counter = state.label(Control::Label7).caption;
        const QPoint p = pick(4) ? QPoint(14 + pick(211), 14 + pick(211))
                                 : QPoint(pick(kClientWidth), pick(kClientHeight));
        QTest::mouseMove(handle, p);
        QCoreApplication::processEvents();
        const int action = pick(100);
        // Clicks everywhere but on the difficulty box (its list would take the pointer) and on
        // "Выход" (which ends the run).
        if (action < 25 && !combo.contains(p) && !exit.contains(p)) {
            const Qt::MouseButton button = action < 15   ? Qt::LeftButton
                                           : action < 23 ? Qt::RightButton
                                                         : Qt::MiddleButton;
            dialogs.answers = QStringList{QStringLiteral("имя %1").arg(n)};
            QTest::mouseClick(handle, button, {}, p);
        } else if (action < 27) {
            window->combo1()->setEditText(levels[pick(int(levels.size()))]);
        } else if (action < 29) {
            QTest::mouseClick(handle, Qt::LeftButton, {},
                              window->control("Label8", 0)->geometry().center());
        }

        // The window shows the state: each square closed exactly when its label is shown.
        for (int i = 0; i < kSquares; ++i)
            QCOMPARE(window->square(i)->isVisible(), state.squareClosed(i));
        QCOMPARE(state.label(Control::Label7).caption, numberToText(window->form().CountClosed()));
        QVERIFY(state.PieceKind >= 0 && state.PieceKind < kPieceKinds);
        if (game.reseeds() > reseeds)
            QVERIFY(kDealableKinds.count(state.PieceKind));
        placements += state.label(Control::Label7).caption != counter;
        done = n + 1;
        const double skips = textToNumber(state.label(Control::Label5).caption);
        QVERIFY(skips >= 0 && skips <= 3);

        // Now and then, what is on the screen: the colour of every closed square and cell.
        if (n % 500 == 0) {
            QCoreApplication::processEvents();
            const QImage shot = window->grab().toImage();
            for (int i = 0; i < kSquares; ++i) {
                if (!state.squareClosed(i))
                    continue;
                const QColor expected = toQColor(state.squareColor(i), window->palette());
                QCOMPARE(shot.pixelColor(squareRect(i).center()), expected);
            }
            for (int j = 0; j < kPreviewCells; ++j)
                QCOMPARE(shot.pixelColor(previewCellRect(j).center()),
                         toQColor(state.label(Control::Label2, j).back, window->palette()));
        }
        if (QTest::currentTestFailed()) {
            qWarning("after event %d at %d, %d", n, p.x(), p.y());
            break;
        }
    }
    qInfo("%d events: %d counter changes, %d deals, %d boxes, %d names asked", done, placements,
          game.reseeds(), int(dialogs.messages.size()), int(dialogs.prompts.size()));
    QCOMPARE(done, kEvents);
    QVERIFY(placements > 1000);
    QVERIFY(window);
    delete window;
    if (frmbre* records = frmbre::loaded())
        records->close();
    settle();
    QDir::setCurrent(previous);
}

QTEST_MAIN(TestRandomPlayWindow)
#include "tst_randomplay_window.moc"
