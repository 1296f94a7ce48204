// SPDX-License-Identifier: GPL-3.0-or-later
// The keys and the pointer as one pointer in the real window, and every command by key: real
// key events sent where the focus really is, real pointer events. (What a screen reader says of
// it is tested with the screen reader itself, in tests/orca.)

#include "MainWindowFixture.h"
#include "texts/Texts.h"

#include <QAccessible>
#include <QComboBox>
#include <QTextEdit>

using namespace vuklan;

class TestOnePointerWindow : public QObject, private MainWindowFixture {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { setUpFonts(); }
    void init() {
        openWindow();
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_));
    }
    void cleanup() { closeWindows(); }

    void keyAfterThePointerMovedElsewhere();
    void clickAfterTheKeysMovedTheMark();
    void turnByKeyThenPlace();
    void arrowsStopAtTheEdges();
    void keysOverAnOpenSquare_data();
    void keysOverAnOpenSquare();
    void markLeavesWithTheFocus();
    void skipAndGiveUpByLetter_data();
    void skipAndGiveUpByLetter();
    void lettersTypeInTheLevelBox();
    void buttonsInTheTabOrder_data();
    void buttonsInTheTabOrder();
    void keysForScreenReaders();

private:
    void key(int k, Qt::KeyboardModifiers m = {}) {
        if (k >= 0x0400 && k < 0x0500) // a Cyrillic letter, with the text it types
            QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key(k),
                                QString(QChar(k).toLower()), m);
        else
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(k), m);
    }
    // The pointer onto a square, from its neighbour (a move to where the pointer already is
    // would be no move).
    void pointTo(int square) {
        move(at("Label1", square ^ 1));
        move(at("Label1", square));
    }
    void tabToField() {
        while (QApplication::focusWidget() != window_->field())
            key(Qt::Key_Tab);
    }
    QList<int> open() {
        QList<int> squares;
        for (int square = 0; square < kSquares; ++square)
            if (!window_->square(square)->isVisible())
                squares << square;
        return squares;
    }
    // The focus mark along the top of a control: on a square an orange frame 2 pixels in; on a
    // button black and white dots 1 pixel in, clear of its caption.
    bool markDrawnOn(QWidget* control) {
        const QImage shot = window_->grab().toImage();
        const QPoint corner = control->geometry().topLeft();
        const bool square = control->parentWidget() == window_ &&
                            qobject_cast<FormLabel*>(control)->grid() == window_->field();
        int black = 0, white = 0, orange = 0;
        for (int x = 3; x < 18; ++x) {
            const QColor c = shot.pixelColor(corner + QPoint(x, square ? 2 : 1));
            black += c == QColor(Qt::black);
            white += c == QColor(Qt::white);
            orange += c == QColor(0xFF, 0x80, 0x00);
        }
        return square ? orange == 15 : black >= 5 && white >= 5;
    }
};

void TestOnePointerWindow::keyAfterThePointerMovedElsewhere() {
    // The field takes the focus with the mark on square 0; the pointer then marks 55. The mark
    // follows it, and Space places there; a second Space finds the square open and deals nothing.
    tabToField();
    QCOMPARE(window_->field()->markedCell(), 0);
    const int reseeds = random_.reseeds();
    pointTo(55);
    QCOMPARE(window_->field()->markedCell(), 55);
    QVERIFY(markDrawnOn(window_->square(55)));
    QVERIFY(!markDrawnOn(window_->square(0)));
    key(Qt::Key_Space);
    QCOMPARE(open(), (QList<int>{55, 56, 57, 58}));
    QCOMPARE(random_.reseeds(), reseeds + 1);
    const PieceKindValue dealt = state().pieceKind;
    key(Qt::Key_Space);
    key(Qt::Key_Return);
    QCOMPARE(open(), (QList<int>{55, 56, 57, 58}));
    QCOMPARE(random_.reseeds(), reseeds + 1);
    QCOMPARE(state().pieceKind, dealt);
    QCOMPARE(window_->label(Control::Remaining)->caption(), QStringLiteral("96"));
}

void TestOnePointerWindow::clickAfterTheKeysMovedTheMark() {
    // The pointer rests on 55; the keys take the mark to 5; a click without moving places under
    // the pointer, and a second one, now over an open square, deals nothing.
    const int reseeds = random_.reseeds();
    pointTo(55);
    tabToField();
    for (int n = 0; n < 5; ++n)
        key(Qt::Key_Up);
    QCOMPARE(marked(), (QList<int>{5, 6, 7, 8}));
    QTest::mouseClick(window_->windowHandle(), Qt::LeftButton, {}, at("Label1", 55));
    QCOMPARE(open(), (QList<int>{55, 56, 57, 58}));
    QCOMPARE(window_->field()->markedCell(), 55);
    QTest::mouseClick(window_->windowHandle(), Qt::LeftButton, {}, at("Label1", 55));
    QCOMPARE(open(), (QList<int>{55, 56, 57, 58}));
    QCOMPARE(random_.reseeds(), reseeds + 1);
}

void TestOnePointerWindow::turnByKeyThenPlace() {
    tabToField();
    key(Qt::Key_Down);
    key(Qt::Key_R); // the lying bar stands up, and shows so at the mark
    QCOMPARE(int(state().pieceKind), 9);
    QCOMPARE(marked(), (QList<int>{10, 20, 30, 40}));
    key(Qt::Key_Space);
    QCOMPARE(open(), (QList<int>{10, 20, 30, 40}));
    // The pointer's own right click keeps the old marks, as the field's rules have it.
    state().pieceKind = 0;
    pointTo(70);
    QTest::mouseClick(window_->windowHandle(), Qt::RightButton, {}, at("Label1", 70));
    QCOMPARE(marked(), (QList<int>{70, 71, 72, 73}));
    QTest::mouseClick(window_->windowHandle(), Qt::LeftButton, {}, at("Label1", 70));
    QCOMPARE(open(), (QList<int>{10, 20, 30, 40, 70, 71, 72, 73}));
}

void TestOnePointerWindow::arrowsStopAtTheEdges() {
    tabToField();
    auto at = [&](int square, const char* where) {
        QVERIFY2(window_->field()->markedCell() == square && window_->field()->hasFocus(), where);
    };
    key(Qt::Key_Left);
    key(Qt::Key_Up);
    at(0, "top left");
    for (int n = 0; n < 12; ++n)
        key(Qt::Key_Right);
    at(9, "right edge: no wrap to the next row");
    key(Qt::Key_Up);
    at(9, "top right");
    for (int n = 0; n < 12; ++n)
        key(Qt::Key_Down);
    at(99, "bottom right");
    key(Qt::Key_Right);
    at(99, "bottom right, Right");
    for (int n = 0; n < 12; ++n)
        key(Qt::Key_Left);
    at(90, "bottom left");
    key(Qt::Key_Down);
    at(90, "bottom left, Down");
}

void TestOnePointerWindow::keysOverAnOpenSquare_data() {
    QTest::addColumn<int>("k");
    QTest::newRow("Space") << int(Qt::Key_Space);
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("R") << int(Qt::Key_R);
    QTest::newRow("К") << 0x041A;
    QTest::newRow("Menu") << int(Qt::Key_Menu);
}

void TestOnePointerWindow::keysOverAnOpenSquare() {
    QFETCH(int, k);
    tabToField();
    key(Qt::Key_Space); // the bar at 0..3; the mark stays on 0, now open
    QCOMPARE(open(), (QList<int>{0, 1, 2, 3}));
    click(at("Label3")); // a skip
    tabToField();
    const PieceKindValue kind = state().pieceKind;
    const int reseeds = random_.reseeds();
    key(k);
    QCOMPARE(state().pieceKind, kind);
    QCOMPARE(random_.reseeds(), reseeds);
    QCOMPARE(window_->label(Control::SkipsLeft)->caption(), QStringLiteral("2"));
    QCOMPARE(open(), (QList<int>{0, 1, 2, 3}));
}

void TestOnePointerWindow::markLeavesWithTheFocus() {
    tabToField();
    key(Qt::Key_Down);
    QVERIFY(markDrawnOn(window_->square(10)));
    key(Qt::Key_Tab);
    QVERIFY(!window_->field()->hasFocus());
    QVERIFY(!markDrawnOn(window_->square(10)));
    // And over an open square, where the grid draws it.
    key(Qt::Key_Backtab);
    key(Qt::Key_Space);
    QVERIFY(!window_->square(10)->isVisible());
    QVERIFY(markDrawnOn(window_->square(10)));
    key(Qt::Key_Backtab);
    QVERIFY(!markDrawnOn(window_->square(10)));
}

void TestOnePointerWindow::skipAndGiveUpByLetter_data() {
    QTest::addColumn<QString>("focus"); // where the keyboard focus is
    QTest::addColumn<int>("k");
    QTest::addColumn<bool>("skip"); // a skip, or else a give-up
    for (const char* focus : {"Text2", "Field"}) {
        QTest::addRow("%s, G", focus) << focus << int(Qt::Key_G) << true;
        QTest::addRow("%s, П", focus) << focus << 0x041F << true;
        QTest::addRow("%s, C", focus) << focus << int(Qt::Key_C) << false;
        QTest::addRow("%s, С", focus) << focus << 0x0421 << false;
    }
}

void TestOnePointerWindow::skipAndGiveUpByLetter() {
    QFETCH(QString, focus);
    QFETCH(int, k);
    QFETCH(bool, skip);
    while (QApplication::focusWidget()->objectName() != focus)
        key(Qt::Key_Tab);
    dialogs_.answers = QStringList{QStringLiteral("Ира")};
    const int reseeds = random_.reseeds();
    QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key(k),
                        QString(QChar(k).toLower()), Qt::NoModifier);
    settle();
    QCOMPARE(window_->label(Control::SkipsLeft)->caption(),
             skip ? QStringLiteral("2") : QStringLiteral("3"));
    QCOMPARE(random_.reseeds(), reseeds + (skip ? 1 : 0));
    QCOMPARE(records_.window() != nullptr, !skip);
    QCOMPARE(dialogs_.prompts, skip ? QStringList{} : QStringList{QStringLiteral("Ваше имя")});
}

void TestOnePointerWindow::lettersTypeInTheLevelBox() {
    key(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), window_->levelBox());
    key(Qt::Key_A, Qt::ControlModifier);
    for (QChar c : QStringLiteral("gcпс"))
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(),
                            Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
    QCOMPARE(window_->levelBox()->currentText(), QStringLiteral("gcпс"));
    QCOMPARE(window_->label(Control::SkipsLeft)->caption(), QStringLiteral("3"));
    QVERIFY(!records_.window());
}

void TestOnePointerWindow::buttonsInTheTabOrder_data() {
    QTest::addColumn<int>("k");
    QTest::newRow("Space") << int(Qt::Key_Space);
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
}

void TestOnePointerWindow::buttonsInTheTabOrder() {
    QFETCH(int, k);
    tabToField();
    key(Qt::Key_Tab);
    FormLabel* skip = window_->label(Control::Skip);
    QCOMPARE(QApplication::focusWidget(), skip);
    QVERIFY(markDrawnOn(skip));
    key(k);
    QCOMPARE(skip->caption(), QStringLiteral("Пропустить деталь"));
    QCOMPARE(window_->label(Control::SkipsLeft)->caption(), QStringLiteral("2"));
    key(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), window_->label(Control::GiveUp));
    QVERIFY(!markDrawnOn(skip));
    QVERIFY(markDrawnOn(window_->label(Control::GiveUp)));
    key(k);
    settle();
    QVERIFY(records_.window());
    QCOMPARE(dialogs_.prompts, QStringList{QStringLiteral("Ваше имя")});
    // The pointer feedback's colours are untouched by the focus.
    QCOMPARE(state().label(Control::Skip).back, colors::SystemWindow);
}

void TestOnePointerWindow::keysForScreenReaders() {
    // As AT-SPI reads bindings: mnemonic, path through the menus, accelerator.
    auto binding = [](QWidget* widget) {
        QAccessibleInterface* button = QAccessible::queryAccessibleInterface(widget);
        const QStringList keys = button->actionInterface()->keyBindingsForAction(
            QAccessibleActionInterface::pressAction());
        return keys.size() == 3 && keys[0].isEmpty() && keys[1].isEmpty() ? keys[2] : QString();
    };
    QCOMPARE(binding(window_->label(Control::Menu, kMenuNewGame)), "Ctrl+N");
    QCOMPARE(binding(window_->label(Control::Menu, kMenuHelp)), "F1");
    QCOMPARE(binding(window_->label(Control::Menu, kMenuRecords)), "Ctrl+H");
    QCOMPARE(binding(window_->label(Control::Menu, kMenuExit)), "Ctrl+Q");
    QCOMPARE(binding(window_->label(Control::Skip)), "П");
    QCOMPARE(binding(window_->label(Control::GiveUp)), "С");
    QAccessibleInterface* field = QAccessible::queryAccessibleInterface(window_->field());
    const QString keys = field->text(QAccessible::Description);
    for (const char* words : {"Стрелки", "пробел или Enter", "R (К)", "G (П)", "C (С)", "Ctrl+N"})
        QVERIFY2(keys.contains(QString::fromUtf8(words)), words);
    QCOMPARE(QAccessible::queryAccessibleInterface(window_->creditsBox())->text(QAccessible::Name),
             QStringLiteral("Об игре"));
    // The level box is named by a label of its tooltip's words, which is never shown.
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(window_->levelBox());
    const auto labels = box->relations(QAccessible::Label);
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels[0].first->text(QAccessible::Name), QStringLiteral("Уровень сложности."));
    QVERIFY(!qobject_cast<QWidget*>(labels[0].first->object())->isVisible());
}

QTEST_MAIN(TestOnePointerWindow)
#include "tst_mainwindow_onepointer.moc"
