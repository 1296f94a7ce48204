// SPDX-License-Identifier: GPL-3.0-or-later
// The main window played with real key events, sent where the focus really is: the difficulty
// box, the shortcuts and play on the field.

#include "MainWindowFixture.h"
#include "texts/Texts.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QTextEdit>
#include <QWheelEvent>

using namespace vuklan;

namespace {
// Types text as key presses, letter by letter, Cyrillic included.
void typeText(QWidget* widget, const QString& text) {
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}
} // namespace

class TestKeyboard : public QObject, private MainWindowFixture {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { setUpFonts(); }
    void init() { openWindow(); }
    void cleanup() { closeWindows(); }

    void difficultyBox();
    void shortcuts_data();
    void shortcuts();
    void keyboardPlay();
    void nextPlaceKey();
    void firstFocusIsVisible();
};

void TestKeyboard::difficultyBox() {
    QComboBox* box = window_->levelBox();
    QCOMPARE(box->count(), 4);
    QCOMPARE(box->itemText(3), QStringLiteral("очень сложно"));
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_));
    auto focused = [] { return QApplication::focusWidget(); };

    // The player tabs into the box and types there; the keys go where the focus really is.
    QTest::keyClick(focused(), Qt::Key_Tab);
    QCOMPARE(focused(), box);
    QTest::keyClick(focused(), Qt::Key_A, Qt::ControlModifier);
    typeText(focused(), QStringLiteral("сл"));
    QCOMPARE(box->currentText(), QStringLiteral("сл")); // nothing completed
    QTest::keyClick(focused(), Qt::Key_Return);
    typeText(focused(), QStringLiteral("ожно"));
    // A typed text equal to an entry is still only a text: Return, Enter and leaving the box by
    // Tab or by a click are no pick.
    QTest::keyClick(focused(), Qt::Key_Return);
    QTest::keyClick(focused(), Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(focused(), Qt::Key_Tab);
    QCOMPARE(focused(), window_->field());
    box->setFocus();
    QTest::mouseClick(window_->creditsBox()->viewport(), Qt::LeftButton);
    QCOMPARE(focused(), window_->creditsBox());
    QCOMPARE(dialogs_.messages, QStringList{});
    QCOMPARE(box->count(), 4);
    QCOMPARE(box->currentText(), QStringLiteral("сложно"));
    QCOMPARE(state().levelText, QStringLiteral("сложно"));

    // A pick by the arrow keys, by the wheel and from the open list is a Click.
    QTest::keyClick(focused(), Qt::Key_Tab);
    QTest::keyClick(focused(), Qt::Key_Down);
    QCOMPARE(dialogs_.messages, QStringList{texts::LevelMessage});
    const QPoint centre = box->rect().center();
    QWheelEvent wheel(centre, box->mapToGlobal(centre), {}, QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(box, &wheel);
    QCOMPARE(dialogs_.messages.size(), 2);
    box->showPopup();
    QAbstractItemView* list = box->view();
    QVERIFY(QTest::qWaitForWindowExposed(list->window()));
    const QRect item = list->visualRect(box->model()->index(1, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
    QCOMPARE(dialogs_.messages.size(), 3);
    QCOMPARE(state().levelText, QStringLiteral("легко"));
    QCOMPARE(window_->form().countClosed(), 100); // counts only at the next new game
}

void TestKeyboard::shortcuts_data() {
    QTest::addColumn<QString>("focus"); // where the keyboard focus is: Text2, Combo1 or Field
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<int>("command"); // the menu label whose Click they run
    for (const char* focus : {"Text2", "Combo1", "Field"}) {
        QTest::addRow("%s, Ctrl+N", focus) << focus << QKeySequence(Qt::CTRL | Qt::Key_N) << 0;
        QTest::addRow("%s, F1", focus) << focus << QKeySequence(Qt::Key_F1) << 1;
        QTest::addRow("%s, Ctrl+H", focus) << focus << QKeySequence(Qt::CTRL | Qt::Key_H) << 2;
        QTest::addRow("%s, Ctrl+Q", focus) << focus << QKeySequence(Qt::CTRL | Qt::Key_Q) << 3;
    }
}

void TestKeyboard::shortcuts() {
    QFETCH(QString, focus);
    QFETCH(QKeySequence, keys);
    QFETCH(int, command);
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_));
    while (QApplication::focusWidget()->objectName() != focus)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    click(at("Label3")); // a skip, which only a new game gives back
    const QString boxText = window_->levelBox()->currentText();
    const int reseeds = random_.reseeds();
    QTest::keySequence(QApplication::focusWidget(), keys);
    settle();
    QCOMPARE(random_.reseeds() > reseeds, command == 0);
    QCOMPARE(dialogs_.messages.contains(texts::HelpText), command == 1);
    QCOMPARE(records_.window() != nullptr, command == 2);
    QCOMPARE(window_.isNull(), command == 3);
    if (window_) {
        QCOMPARE(state().label(Control::SkipsLeft).caption,
                 command == 0 ? QStringLiteral("3") : QStringLiteral("2"));
        QCOMPARE(window_->levelBox()->currentText(), boxText); // the box's text is untouched
    }
}

void TestKeyboard::keyboardPlay() {
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_));
    auto key = [](Qt::Key k, Qt::KeyboardModifiers m = {}) {
        QTest::keyClick(QApplication::focusWidget(), k, m);
    };
    // credits -> difficulty box -> field: arriving there is the pointer arriving at square 0.
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), window_->field());
    QCOMPARE(marked(), (QList<int>{0, 1, 2, 3}));
    key(Qt::Key_Right);
    key(Qt::Key_Right);
    key(Qt::Key_Down);
    QCOMPARE(window_->field()->markedCell(), 12);
    QCOMPARE(marked(), (QList<int>{12, 13, 14, 15}));

    // The focus mark, an orange frame 2 pixels wide, shows on the square and changes nothing the
    // rules read.
    auto frameDots = [&](int square) {
        const QImage shot = window_->grab().toImage();
        const QPoint corner = window_->square(square)->geometry().topLeft();
        int orange = 0;
        for (int y : {2, 3})
            for (int x = 2; x < 19; ++x)
                orange += shot.pixelColor(corner + QPoint(x, y)) == QColor(0xFF, 0x80, 0x00);
        return orange;
    };
    QVERIFY(frameDots(12) >= 30);
    QCOMPARE(frameDots(13), 0); // only where the mark is
    QCOMPARE(state().squareColor(12), colors::Blue);

    // R turns, as a right press after a small move, and the turned piece shows at the mark.
    key(Qt::Key_R);
    QCOMPARE(int(state().pieceKind), 9);
    QCOMPARE(marked(), (QList<int>{12, 22, 32, 42}));
    key(Qt::Key_Left);
    QCOMPARE(marked(), (QList<int>{11, 21, 31, 41}));
    // Space places, as a left press.
    random_.push(4.5 / 21);
    key(Qt::Key_Space);
    QCOMPARE(window_->form().countClosed(), 96);
    QVERIFY(!window_->square(21)->isVisible());
    QCOMPARE(int(state().pieceKind), 4);

    // Onto an open square: the window's MouseMove, as the pointer there; a press does nothing.
    move(at("Label3") + QPoint(1, 1));
    QCOMPARE(state().label(Control::Skip).back, colors::Yellow);
    key(Qt::Key_Down);
    QCOMPARE(state().label(Control::Skip).back, colors::White);
    QCOMPARE(marked(), (QList<int>{11, 21, 31, 41})); // the placed piece's squares, now open
    key(Qt::Key_Return);
    QCOMPARE(window_->form().countClosed(), 96);
    // There the grid draws the mark over the background.
    QVERIFY(frameDots(21) >= 30);

    // The other keys of a right press, and the pointer mixed in.
    state().pieceKind = 0;
    key(Qt::Key_Right);
    QCOMPARE(marked(), (QList<int>{22, 23, 24, 25}));
    key(Qt::Key_Menu);
    QCOMPARE(int(state().pieceKind), 9);
    key(Qt::Key_F10, Qt::ShiftModifier);
    QCOMPARE(int(state().pieceKind), 0);
    // The mark follows the pointer, and a key places where both stand.
    move(at("Label1", 70));
    QCOMPARE(marked(), (QList<int>{70, 71, 72, 73}));
    QCOMPARE(window_->field()->markedCell(), 70);
    key(Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(window_->form().countClosed(), 92);
    // At the edge the mark stays; Tab goes on to the skip and the give-up, then round to the
    // credits box.
    for (int n = 0; n < 10; ++n)
        key(Qt::Key_Up);
    QCOMPARE(window_->field()->markedCell(), 0);
    QVERIFY(frameDots(0) >= 30);
    key(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), window_->label(Control::Skip));
    QCOMPARE(frameDots(0), 0); // only while the field has the keyboard
    key(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), window_->label(Control::GiveUp));
    key(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), window_->creditsBox());
}

void TestKeyboard::nextPlaceKey() {
    // N on the field, and Т, the Russian letter on its key, go to the next place of the piece;
    // with Shift back. Ctrl+N stays the new game.
    QApplication::setActiveWindow(window_);
    QVERIFY(QTest::qWaitForWindowActive(window_));
    auto key = [](int k, Qt::KeyboardModifiers m = {}) {
        if (k < 0x100) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(k), m);
            return;
        }
        const QString text = m & Qt::ShiftModifier ? QStringLiteral("Т") : QStringLiteral("т");
        QKeyEvent press(QEvent::KeyPress, k, m, text);
        QKeyEvent release(QEvent::KeyRelease, k, m, text);
        QApplication::sendEvent(QApplication::focusWidget(), &press);
        QApplication::sendEvent(QApplication::focusWidget(), &release);
    };
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), window_->field());
    for (int square = 4; square < kSquares; ++square) // only row 0 stays closed
        state().openSquare(square);
    state().pieceKind = 0; // the lying bar: at 0 only
    state().closeSquare(4);
    key(Qt::Key_N); // now at 0 and 1
    QCOMPARE(window_->field()->markedCell(), 1);
    QCOMPARE(state().squareColor(4), colors::Blue);
    key(0x0422); // Т
    QCOMPARE(window_->field()->markedCell(), 0);
    key(0x0422, Qt::ShiftModifier);
    QCOMPARE(window_->field()->markedCell(), 1);
    key(Qt::Key_N, Qt::ShiftModifier);
    QCOMPARE(window_->field()->markedCell(), 0);
    QCOMPARE(state().squareColor(0), colors::Blue);
    QCOMPARE(state().squareColor(4), colors::White);
    const int reseeds = random_.reseeds();
    QTest::keySequence(QApplication::focusWidget(), QKeySequence(Qt::CTRL | Qt::Key_N));
    QVERIFY(random_.reseeds() > reseeds);
    QCOMPARE(window_->form().countClosed(), 100);
    QCOMPARE(window_->field()->markedCell(), 0);
}

void TestKeyboard::firstFocusIsVisible() {
    // The credits box has the focus at start and shows it by a ring in the highlight colour
    // just inside its border, which goes with the focus.
    QApplication::setActiveWindow(window_);
    QVERIFY(QTest::qWaitForWindowActive(window_));
    QCOMPARE(QApplication::focusWidget(), window_->creditsBox());
    const QColor highlight = window_->creditsBox()->palette().color(QPalette::Highlight);
    auto ringPixels = [&] {
        const QImage shot = window_->grab().toImage();
        const QRect box = window_->creditsBox()->geometry();
        int ring = 0;
        for (int x = box.left() + 4; x < box.right() - 4; ++x)
            ring += shot.pixelColor(x, box.top() + 1) == highlight &&
                    shot.pixelColor(x, box.bottom() - 1) == highlight;
        return ring;
    };
    QCOMPARE(ringPixels(), window_->creditsBox()->width() - 9);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(ringPixels(), 0);
}

QTEST_MAIN(TestKeyboard)
#include "tst_mainwindow_keyboard.moc"
