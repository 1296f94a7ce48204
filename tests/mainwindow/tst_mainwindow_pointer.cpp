// SPDX-License-Identifier: GPL-3.0-or-later
// The main window played with real pointer events: marking, turning and placing, open squares,
// the pointer feedback of the clickable labels, the menu commands, skips and give-ups, and
// double clicks.

#include "FileHelpers.h"
#include "MainWindowFixture.h"
#include "texts/Texts.h"

#include <QComboBox>

using namespace vuklan;

class TestPointer : public QObject, private MainWindowFixture {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { setUpFonts(); }
    void init() { openWindow(); }
    void cleanup() { closeWindows(); }

    void markTurnPlaceWithThePointer();
    void openSquaresPassPointerToTheWindow();
    void highlights_data();
    void highlights();
    void menuCommands();
    void skipAndGiveUpByClicks();
    void doubleClicks();
};

void TestPointer::markTurnPlaceWithThePointer() {
    move(at("Label1", 22));
    for (int square = 0; square < kSquares; ++square)
        QCOMPARE(state().squareColor(square),
                 square >= 22 && square <= 25 ? colors::Blue : colors::White);
    QCOMPARE(pixel(at("Label1", 24)), QColor(Qt::blue));
    QCOMPARE(pixel(at("Label1", 26)), QColor(Qt::white));

    // Presses where the pointer already is: no move, so no new marking pass.
    QTest::mouseClick(window_->windowHandle(), Qt::RightButton, {}, at("Label1", 22));
    QCOMPARE(int(state().pieceKind), 9);
    QCOMPARE(pixel(at("Label2", 12)), QColor(Qt::blue));
    QCOMPARE(pixel(at("Label2", 1)), QColor(Qt::white));
    QCOMPARE(pixel(at("Label1", 25)), QColor(Qt::blue));

    random_.push(4.5 / 21);
    QTest::mouseClick(window_->windowHandle(), Qt::LeftButton, {}, at("Label1", 22));
    for (int square : {22, 23, 24, 25})
        QVERIFY(!window_->square(square)->isVisible());
    QCOMPARE(state().label(Control::Remaining).caption, QStringLiteral("96"));
    QCOMPARE(int(state().pieceKind), 4);
    QCOMPARE(pixel(at("Label2", 0)), QColor(Qt::blue));
    QCOMPARE(pixel(at("Label2", 4)), QColor(Qt::white));
    // The window's own background shows where the squares were.
    QVERIFY(pixel(at("Label1", 23)) != QColor(Qt::blue));
}

void TestPointer::openSquaresPassPointerToTheWindow() {
    move(at("Label1", 50));
    QTest::mouseClick(window_->windowHandle(), Qt::LeftButton, {}, at("Label1", 50));
    QVERIFY(!window_->square(51)->isVisible());
    move(at("Label3"));
    QCOMPARE(state().label(Control::Skip).back, colors::Yellow);
    // Over an open square the window's own MouseMove runs: the highlight goes, the marks stay.
    move(at("Label1", 21));
    const VbColor markBefore = state().squareColor(21);
    move(at("Label1", 51));
    QCOMPARE(state().label(Control::Skip).back, colors::White);
    QCOMPARE(state().squareColor(21), markBefore);
    // A press there does nothing.
    const QString counter = state().label(Control::Remaining).caption;
    QTest::mouseClick(window_->windowHandle(), Qt::LeftButton, {}, at("Label1", 51));
    QCOMPARE(state().label(Control::Remaining).caption, counter);
}

void TestPointer::highlights_data() {
    QTest::addColumn<QStringList>("path"); // control names, "Label8:k", or "margin"
    QTest::addColumn<QString>("lit");      // what is lit at the end: "Label8:k", "Label3", ...
    QTest::newRow("enter a menu label") << QStringList{"Label8:1"} << "Label8:1";
    QTest::newRow("menu to the next") << QStringList{"Label8:0", "Label8:1"} << "Label8:1";
    QTest::newRow("menu to the box") << QStringList{"Label8:0", "Combo1"} << "Label8:0";
    QTest::newRow("menu across the background") << QStringList{"Label8:2", "margin"} << "";
    QTest::newRow("skip to its counter") << QStringList{"Label3", "Label5"} << "Label3";
    QTest::newRow("skip to a preview cell") << QStringList{"Label3", "Label2:13"} << "Label3";
    QTest::newRow("skip across the background") << QStringList{"Label3", "margin"} << "";
    QTest::newRow("give up to the counter") << QStringList{"Label9", "Label7"} << "Label9";
    QTest::newRow("give up to the field") << QStringList{"Label9", "Label1:95"} << "Label9";
    QTest::newRow("give up across the background") << QStringList{"Label9", "margin"} << "";
    QTest::newRow("across the gap by the field") << QStringList{"Label8:1", "gap"} << "";
    QTest::newRow("credits box is not background") << QStringList{"Label9", "Text2"} << "Label9";
}

void TestPointer::highlights() {
    QFETCH(QStringList, path);
    QFETCH(QString, lit);
    // Before any pointer feedback the labels bear the designed system colour.
    QCOMPARE(state().label(Control::Menu, kMenuNewGame).back, colors::SystemWindow);
    QCOMPARE(state().label(Control::Skip).back, colors::SystemWindow);
    for (const QString& step : path) {
        if (step == QLatin1String("margin"))
            move(QPoint(5, 5));
        else if (step == QLatin1String("gap"))
            move(QPoint(230, 100)); // between the field and the preview
        else {
            const QStringList parts = step.split(QLatin1Char(':'));
            move(at(parts[0].toLatin1().constData(), parts.value(1).toInt()));
        }
    }
    for (int k = 0; k < kMenuLabels; ++k) {
        const bool on = lit == QStringLiteral("Label8:%1").arg(k);
        const LabelState& menu = state().label(Control::Menu, k);
        if (!on && menu.back == colors::SystemWindow)
            continue; // never touched
        QCOMPARE(menu.back, on ? colors::Blue : colors::White);
        QCOMPARE(menu.fore, on ? colors::White : colors::Blue);
    }
    for (auto [control, name] : {std::pair{Control::Skip, "Label3"}, {Control::GiveUp, "Label9"}}) {
        const VbColor back = state().label(control).back;
        if (lit == QLatin1String(name))
            QCOMPARE(back, colors::Yellow);
        else
            QVERIFY(back == colors::White || back == colors::SystemWindow);
    }
    // The text colours of the skip and give-up labels never change.
    QCOMPARE(state().label(Control::Skip).fore, colors::SystemWindowText);
    QCOMPARE(state().label(Control::GiveUp).fore, colors::Red);
}

void TestPointer::menuCommands() {
    QCOMPARE(texts::HelpText.size(), 427);
    QVERIFY(texts::HelpText.contains(QStringLiteral("После  того")));
    QVERIFY(texts::HelpText.endsWith(QStringLiteral("поля. ")));

    move(at("Label1", 0));
    const PieceKindValue kind = state().pieceKind;
    bool litWhileOpen = false;
    dialogs_.whileOpen = [&](const QString&) {
        litWhileOpen = state().label(Control::Menu, kMenuHelp).back == colors::Blue;
    };
    click(at("Label8", 1));
    QCOMPARE(dialogs_.messages, QStringList{texts::HelpText});
    QVERIFY(litWhileOpen); // the label stays lit while its command runs
    QCOMPARE(state().pieceKind, kind);
    QCOMPARE(window_->form().countClosed(), 100);
    dialogs_.whileOpen = nullptr;

    window_->levelBox()->setEditText(texts::LevelVeryHard);
    click(at("Label8", 0));
    const int closed = window_->form().countClosed();
    QVERIFY(closed >= 39 && closed <= 99);
    QCOMPARE(state().label(Control::Remaining).caption, QString::number(closed));
    QCOMPARE(dialogs_.messages.size(), 1);

    QVERIFY(writeFile(texts::RecordsFileName,
                      crlfLines(QList<QByteArray>(10, "n") + QList<QByteArray>(10, "7"))));
    click(at("Label8", 2));
    QVERIFY(records_.window() && records_.window()->isVisible());
    QCOMPARE(records_.window()->table().scores[4], QStringLiteral("7"));
    QCOMPARE(window_->form().countClosed(), closed);
}

void TestPointer::skipAndGiveUpByClicks() {
    click(at("Label3"));
    QCOMPARE(state().label(Control::SkipsLeft).caption, QStringLiteral("2"));
    QCOMPARE(random_.reseeds(), 2);

    dialogs_.answers = QStringList{QStringLiteral("Игрок")};
    click(at("Label9"));
    QVERIFY(records_.window());
    QCOMPARE(dialogs_.prompts, QStringList{texts::NamePrompt});
    QCOMPARE(records_.window()->table().scores[0], QStringLiteral("100"));
    QCOMPARE(records_.window()->table().names[0], QStringLiteral("Игрок"));
    // The give-up changes nothing in the main window.
    QCOMPARE(state().label(Control::SkipsLeft).caption, QStringLiteral("2"));
    QCOMPARE(state().label(Control::Remaining).caption, QStringLiteral("100"));
}

void TestPointer::doubleClicks() {
    // A double click as the windowing system reports it: two presses close in time and place;
    // the second may come after a small move.
    auto doubleClick = [&](QPoint first, QPoint second, Qt::MouseButton button) {
        QWindow* w = window_->windowHandle();
        const int t = QTest::lastMouseTimestamp += 1000;
        move(first);
        qt_handleMouseEvent(w, first, w->mapToGlobal(first), button, button,
                            QEvent::MouseButtonPress, {}, t);
        qt_handleMouseEvent(w, first, w->mapToGlobal(first), {}, button, QEvent::MouseButtonRelease,
                            {}, t + 40);
        if (second != first)
            move(second);
        qt_handleMouseEvent(w, second, w->mapToGlobal(second), button, button,
                            QEvent::MouseButtonPress, {}, t + 80);
        qt_handleMouseEvent(w, second, w->mapToGlobal(second), {}, button,
                            QEvent::MouseButtonRelease, {}, t + 120);
        QTest::lastMouseTimestamp = t + 2000; // what follows is no part of it
    };

    // The second press of a left double click is neither a MouseDown nor a Click.
    doubleClick(at("Label3"), at("Label3"), Qt::LeftButton);
    QCOMPARE(state().label(Control::SkipsLeft).caption, QStringLiteral("2"));
    doubleClick(at("Label8", 1), at("Label8", 1), Qt::LeftButton);
    QCOMPARE(dialogs_.messages, QStringList{texts::HelpText});

    // On the field: the first press places the lying bar at 22; the pointer slips up onto square
    // 12, where the next piece (a single square) is marked, and the second press opens nothing.
    random_.push(0.0);
    random_.push(4.5 / 21);
    window_->form().newGame();
    const QPoint onTheEdge = window_->square(22)->geometry().topLeft() + QPoint(5, 2);
    doubleClick(onTheEdge, onTheEdge - QPoint(0, 4), Qt::LeftButton);
    QCOMPARE(window_->form().countClosed(), 96);
    QCOMPARE(state().squareColor(12), colors::Blue);
    QVERIFY(window_->square(12)->isVisible());

    // Right presses count one by one: two turns bring the bar back.
    random_.push(0.0);
    window_->form().newGame();
    doubleClick(at("Label1", 50), at("Label1", 50), Qt::RightButton);
    QCOMPARE(int(state().pieceKind), 0);
    doubleClick(at("Label1", 50), at("Label1", 50), Qt::RightButton);
    QTest::mouseClick(window_->windowHandle(), Qt::RightButton, {}, at("Label1", 50));
    QCOMPARE(int(state().pieceKind), 9);
}

QTEST_MAIN(TestPointer)
#include "tst_mainwindow_pointer.moc"
