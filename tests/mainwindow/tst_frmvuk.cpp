// SPDX-License-Identifier: GPL-3.0-or-later
// The main window driven by real pointer and keyboard events: layout, marking, turning and
// placing through the widgets, the menu, the pointer feedback and the size limits.

#include "FileHelpers.h"
#include "mainwindow/ControlTable.h"
#include "mainwindow/Fonts.h"
#include "mainwindow/frmvuk.h"
#include "mainwindow/GameApplication.h"
#include "records/frmbre.h"
#include "records/RecordsFile.h"
#include "runtime/Texts.h"
#include "runtime/widgets/FlatComboStyle.h"
#include "runtime/widgets/FormGrid.h"
#include "runtime/widgets/FormLabel.h"
#include "ScriptedDialogs.h"
#include "ScriptedRandom.h"
#include "WidgetHelpers.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QWheelEvent>
#include <QWindow>

using namespace vuklan;

namespace {
// Types text as key presses, letter by letter, Cyrillic included.
void typeText(QWidget* widget, const QString& text) {
    // QTest::keyClicks works from Latin-1 characters, so Cyrillic could not go through it. Here
    // the letter travels as the event's text under Key_unknown, which is what an edit field
    // inserts.
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}
} // namespace

// Qt Test calls the private slots by name. initTestCase runs once, a slot ending in _data fills
// the table for the test of the same name, and init and cleanup run around every test and every
// data row. So each row starts with a new window, new scripts and an empty folder, and no test may
// rely on what another left behind.
class TestMainWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void startState();
    void textsAsDesigned_data();
    void textsAsDesigned();
    void layout_data();
    void layout();
    void captionsFit_data();
    void captionsFit();
    void creditsStayInView_data();
    void creditsStayInView();
    void levelTextsFit_data();
    void levelTextsFit();
    void markTurnPlaceWithThePointer();
    void openSquaresPassPointerToTheWindow();
    void highlights_data();
    void highlights();
    void menuCommands();
    void exitWithAndWithoutRecordsWindow();
    void sessionSaveWritesTheOpenTable();
    void skipAndGiveUpByClicks();
    void difficultyBox();
    void doubleClicks();
    void shortcuts_data();
    void shortcuts();
    void keyboardPlay();
    void sizeLimits();
    void backgroundPicture();
    void designedColoursUnderADarkTheme();
    void accessibility();

private:
    // The centre of a control, in the window's coordinates.
    QPoint at(const char* name, int index = 0) const {
        // geometry() is relative to the parent widget; the rectangles expected in layout() are the
        // ones used here as window coordinates. Square 0 lies at QRect(14, 14, 22, 22), so its
        // right edge is 35 and its centre (14 + 35) / 2 = 24 both ways.
        return window_->control(name, index)->geometry().center();
    }
    // Pointer events go to the native window, not to a widget, so Qt itself decides which widget
    // lies under the point. Sent straight to a widget they would bypass that choice, and the tests
    // of hidden squares and of the background would prove nothing.
    void move(QPoint p) { QTest::mouseMove(window_->windowHandle(), p); }
    // Moves first, as a real pointer must, which means a click on a square also runs a marking
    // pass with the current piece. Tests that need the old marks to survive call QTest::mouseClick
    // directly instead.
    void click(QPoint p, Qt::MouseButton button = Qt::LeftButton) {
        move(p);
        QTest::mouseClick(window_->windowHandle(), button, {}, p);
    }
    // Renders the whole window anew for each call and reads one pixel. The point is used unscaled
    // as an image coordinate, so the two agree at a device pixel ratio of 1.
    QColor pixel(QPoint p) const { return window_->grab().toImage().pixelColor(p); }
    // A reference into the live window: it must not be kept across a delete or a rebuild of
    // window_, nor asked for after the exit command has run.
    MainFormState& state() { return window_->form().state; }

    // One folder serves the whole run. cleanup empties it after each test, so a records file or a
    // picture from one test is not found by the next.
    QTemporaryDir dir_;
    QString previous_;
    // The window is handed these two objects and goes on using them: values pushed to random_
    // later decide later pieces, and messages shown later turn up in dialogs_. They therefore have
    // to stay in place while a window lives.
    ScriptedDialogs dialogs_;
    ScriptedRandom random_;
    // A QPointer turns null by itself when the window is destroyed. The exit and shortcut tests
    // read that as proof that the window is gone, and cleanup can delete it without asking whether
    // it still exists.
    QPointer<frmvuk> window_;
};

void TestMainWindow::initTestCase() {
    // The substitutes are installed before the first font is asked for, and the application font
    // is set before any window is built.
    installFontSubstitutes();
    QApplication::setFont(designFont(FontId::Window));
}

void TestMainWindow::init() {
    // Both scripts are renewed before the window exists, because starting the window already draws
    // a piece and reseeds once. Renewed afterwards, the first piece would come from the previous
    // test's script and reseeds() would not count from this window's start.
    dialogs_ = ScriptedDialogs{};
    random_ = ScriptedRandom({0.0}); // the first piece: the lying bar of four
    // The records file and the picture are looked up by names without a folder, so the current
    // directory decides where they are. The old one is kept here for cleanup to restore.
    previous_ = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir_.path()));
    window_ = new frmvuk(random_, dialogs_);
    window_->show();
    // Pointer events and window handles are only meaningful once the native window is on screen,
    // so no test starts before that.
    QVERIFY(QTest::qWaitForWindowExposed(window_));
}

void TestMainWindow::cleanup() {
    // Deleting a null pointer is allowed, which covers the tests in which the window has already
    // closed itself.
    delete window_;
    // The records window lives on when the main window goes, so it has to be closed on its own;
    // otherwise loaded() would still report it in the next test.
    if (frmbre* records = frmbre::loaded())
        records->close();
    // Lets the events left by the closing run while the folder is still there and still current.
    // The exit test finds the records file on disk after such a close, so emptying the folder any
    // earlier could leave a file for the next test.
    settle();
    // removeRecursively deletes the folder itself along with its contents, so it is made again at
    // once; without that the next init would fail in QDir::setCurrent.
    QDir(dir_.path()).removeRecursively();
    QDir().mkpath(dir_.path());
    QDir::setCurrent(previous_);
}

void TestMainWindow::startState() {
    QCOMPARE(window_->windowTitle(), texts::MainCaption);
    QCOMPARE(window_->size(), QSize(338, 315));
    // Squares start in the system's window colour. They turn white or blue only with the first
    // marking pass, so this also proves that no pointer event has reached the field yet.
    for (int square = 0; square < kSquares; ++square) {
        QVERIFY(window_->square(square)->isVisible());
        QCOMPARE(state().squareColor(square), colors::SystemWindow);
    }
    QCOMPARE(state().label(Control::Label7).caption, QStringLiteral("100"));
    QCOMPARE(state().label(Control::Label5).caption, QStringLiteral("3"));
    QCOMPARE(window_->combo1()->currentText(), texts::LevelVeryEasy);
    QCOMPARE(int(state().PieceKind), 0);
    // Start-up reseeds the generator exactly once. skipAndGiveUpByClicks builds on this and
    // expects 2 after one skip.
    QCOMPARE(random_.reseeds(), 1);
    // The preview is numbered row by row, four cells to a row. The lying bar of kind 0 fills cells
    // 0 to 3, its top row, and the other cells are white.
    for (int cell = 0; cell < kPreviewCells; ++cell)
        QCOMPARE(state().label(Control::Label2, cell).back,
                 cell < 4 ? colors::Blue : colors::White);
    QCOMPARE(dialogs_.messages, QStringList{});

    // The credits box has the focus; its text can be selected, never changed.
    QApplication::setActiveWindow(window_);
    // Without an active window QApplication::focusWidget() returns null, so every test that asks
    // about the focus activates the window and waits first.
    QVERIFY(QTest::qWaitForWindowActive(window_));
    QCOMPARE(QApplication::focusWidget(), window_->text2());
    // Three line breaks: the three lines of credits each end in one, which leaves an empty last
    // block.
    QCOMPARE(window_->text2()->toPlainText().count(QLatin1Char('\n')), 3);
    const QString credits = window_->text2()->toPlainText();
    // Letters and Backspace are tried separately, since inserting and deleting are different ways
    // to change the text. The text was copied beforehand and must come out identical.
    QTest::keyClicks(window_->text2(), "xyz");
    QTest::keyClick(window_->text2(), Qt::Key_Backspace);
    QCOMPARE(window_->text2()->toPlainText(), credits);
    QTest::keyClick(window_->text2(), Qt::Key_A, Qt::ControlModifier);
    QVERIFY(window_->text2()->textCursor().hasSelection());
    // Tab goes on to the difficulty box.
    QTest::keyClick(window_->text2(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), window_->combo1());
    // Tooltips.
    QCOMPARE(window_->label(Control::Label9)->toolTip(), texts::GiveUpTip);
    QCOMPARE(window_->combo1()->toolTip(), texts::LevelTip);
    QCOMPARE(window_->label(Control::Label3)->toolTip(), QString());
}

void TestMainWindow::textsAsDesigned_data() {
    // Every text the player can read, in the design's own words, each where the player reads it.
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("text");
    QTest::newRow("main window") << "title"
                                 << "Вуклан";
    // The two blanks are part of the expected caption. The comparison is exact, so closing them up
    // here would make the row fail.
    QTest::newRow("preview caption") << "Label4"
                                     << "Текущая  деталь";
    QTest::newRow("skip") << "Label3"
                          << "Пропустить деталь";
    QTest::newRow("skips left") << "Label5"
                                << "3";
    QTest::newRow("remaining caption") << "Label6"
                                       << "Осталось открыть";
    QTest::newRow("remaining") << "Label7"
                               << "100";
    QTest::newRow("give up") << "Label9"
                             << "Сдаюсь";
    QTest::newRow("give-up tooltip") << "Label9 tooltip"
                                     << "Внести результат в таблицу рекордов";
    QTest::newRow("new game") << "Label8:0"
                              << "Новая игра";
    QTest::newRow("help") << "Label8:1"
                          << "Справка";
    QTest::newRow("records") << "Label8:2"
                             << "Рекорды";
    QTest::newRow("exit") << "Label8:3"
                          << "Выход";
    QTest::newRow("difficulty box") << "Combo1"
                                    << "очень легко";
    QTest::newRow("difficulty list") << "Combo1 list"
                                     << "очень легко|легко|сложно|очень сложно";
    QTest::newRow("difficulty tooltip") << "Combo1 tooltip"
                                        << "Уровень сложности.";
    // The double blank after "После" and the blank at the very end belong to the text.
    // menuCommands checks both again, along with the total length.
    QTest::newRow("help text")
        << "help message"
        << "Вуклан - логическая, нурбатная аркада. Игроку необходимо освободить как можно больше "
           "квадратов игрового поля. Фигуры можно вращать [правый клик] и можно делать 3 замены. "
           "После  того, как вы не сможете найти места для фигуры нажмите Сдаюсь для внесения "
           "результата в таблицу рекордов. В качестве результатов записывается количество "
           "неоткрытых квадратов. В игре 4 уровня сложности. Различие между ними в начальном "
           "состоянии поля. ";
    QTest::newRow("level message")
        << "level message"
        << "Для того, чтобы изменения вступили в силу начните новую игру";
    QTest::newRow("all-open message") << "all-open message"
                                      << "Невероятно! Вы открыли всё поле! Нажмите Сдаюсь для "
                                         "внесения результата в таблицу рекордов.";
    QTest::newRow("name prompt") << "name prompt"
                                 << "Ваше имя";
    QTest::newRow("records window") << "records title"
                                    << "Лучшие результаты";
    QTest::newRow("records button") << "records button"
                                    << "OK";
}

void TestMainWindow::textsAsDesigned() {
    QFETCH(QString, where);
    QFETCH(QString, text);
    QString shown;
    // The first word of "where" names the control, with an index after a colon, and the second
    // word says what to read from it. "Label8:1" gives name Label8 and index 1; "Label9 tooltip"
    // gives name Label9, and the absent index becomes 0, because value(1) of a short list is an
    // empty string and toInt() turns that into 0.
    const QStringList parts = where.split(QLatin1Char(' '));
    const QStringList control = parts[0].split(QLatin1Char(':'));
    // Looked up for every row, but used only in the tooltip branch and the last one. For rows such
    // as "title" or "help message" the first word is no control, and the result is ignored.
    QWidget* widget = window_->control(control[0].toLatin1().constData(), control.value(1).toInt());
    if (where == QLatin1String("title")) {
        shown = window_->windowTitle();
    } else if (parts.value(1) == QLatin1String("tooltip")) {
        shown = widget->toolTip();
    } else if (where == QLatin1String("Combo1")) {
        shown = window_->combo1()->currentText();
    } else if (where == QLatin1String("Combo1 list")) {
        QStringList items;
        for (int i = 0; i < window_->combo1()->count(); ++i)
            items << window_->combo1()->itemText(i);
        shown = items.join(QLatin1Char('|'));
    } else if (where == QLatin1String("help message")) {
        click(at("Label8", 1));
        // value(0) yields an empty string when no message was shown, so a missing box fails in the
        // comparison at the end instead of reading past the end of the list.
        shown = dialogs_.messages.value(0);
    } else if (where == QLatin1String("level message")) {
        // Choosing an entry with the Down key is a real pick and brings up the message. Merely
        // setting the edit text would not, as difficultyBox shows.
        window_->combo1()->setFocus();
        QTest::keyClick(window_->combo1(), Qt::Key_Down);
        shown = dialogs_.messages.value(0);
    } else if (where == QLatin1String("all-open message")) {
        // Opens everything but square 55 directly in the state and then makes the current piece
        // the single square, kind 4. One click at 55 thus opens the last square by the ordinary
        // route, and that is what brings up the message.
        for (int square = 0; square < kSquares; ++square)
            if (square != 55)
                state().openSquare(square);
        state().PieceKind = 4;
        click(at("Label1", 55));
        shown = dialogs_.messages.value(0);
    } else if (where == QLatin1String("name prompt")) {
        click(at("Label9"));
        shown = dialogs_.prompts.value(0);
    } else if (parts[0] == QLatin1String("records")) {
        click(at("Label8", 2));
        // QVERIFY leaves the function when it fails, so the two uses of loaded() below are not
        // reached with a null pointer.
        QVERIFY(frmbre::loaded());
        shown = parts[1] == QLatin1String("title") ? frmbre::loaded()->windowTitle()
                                                   : frmbre::loaded()->okButton()->text();
    } else {
        // What remains are plain captions. A row that names something other than a FormLabel stops
        // here instead of calling caption() through a null pointer.
        auto* label = qobject_cast<FormLabel*>(widget);
        QVERIFY(label);
        shown = label->caption();
    }
    QCOMPARE(shown, text);
}

void TestMainWindow::layout_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QString>("font"); // as designed: family, points, "bold" or "regular"
    const QString window = QStringLiteral("MS Sans Serif 8.25 regular");
    const QString sansBold = QStringLiteral("MS Sans Serif 8.25 bold");
    // Squares are 22 pixels wide but only 21 apart, so neighbours share a one-pixel border. Square
    // 9 begins at 14 + 9 * 21 = 203, and square 99 at 203 both ways. The preview follows the same
    // step: cell 15, in the last row and column, begins at 238 + 3 * 21 = 301 and 42 + 3 * 21 =
    // 105.
    QTest::newRow("square 0") << "Label1" << 0 << QRect(14, 14, 22, 22) << window;
    QTest::newRow("square 9") << "Label1" << 9 << QRect(203, 14, 22, 22) << window;
    QTest::newRow("square 10") << "Label1" << 10 << QRect(14, 35, 22, 22) << window;
    QTest::newRow("square 99") << "Label1" << 99 << QRect(203, 203, 22, 22) << window;
    QTest::newRow("preview 0") << "Label2" << 0 << QRect(238, 42, 22, 22) << window;
    QTest::newRow("preview 15") << "Label2" << 15 << QRect(301, 105, 22, 22) << window;
    QTest::newRow("preview caption") << "Label4" << 0 << QRect(238, 14, 85, 29) << sansBold;
    QTest::newRow("skip") << "Label3" << 0 << QRect(238, 126, 64, 29) << window;
    QTest::newRow("skips left") << "Label5" << 0 << QRect(301, 126, 22, 29)
                                << "Times New Roman 15.75 bold";
    QTest::newRow("difficulty") << "Combo1" << 0 << QRect(238, 154, 85, 21) << window;
    // The four menu labels also overlap by one pixel: each is 22 high and starts 21 below the one
    // before, at 175, 196, 217 and 238.
    QTest::newRow("new game") << "Label8" << 0 << QRect(238, 175, 85, 22) << sansBold;
    QTest::newRow("help") << "Label8" << 1 << QRect(238, 196, 85, 22) << sansBold;
    QTest::newRow("records") << "Label8" << 2 << QRect(238, 217, 85, 22) << sansBold;
    QTest::newRow("exit") << "Label8" << 3 << QRect(238, 238, 85, 22) << sansBold;
    QTest::newRow("remaining caption") << "Label6" << 0 << QRect(14, 238, 106, 22) << window;
    QTest::newRow("remaining") << "Label7" << 0 << QRect(119, 238, 43, 22)
                               << "Times New Roman 12 bold";
    QTest::newRow("give up") << "Label9" << 0 << QRect(161, 238, 64, 22)
                             << "Times New Roman 12 bold";
    QTest::newRow("credits") << "Text2" << 0 << QRect(14, 266, 309, 47) << window;
}

void TestMainWindow::layout() {
    QFETCH(QString, name);
    QFETCH(int, index);
    QFETCH(QRect, rect);
    QFETCH(QString, font);
    QWidget* control = window_->control(name.toLatin1().constData(), index);
    QVERIFY(control);
    QCOMPARE(control->geometry(), rect);
    // The credits are drawn by a text document, which has a default font of its own, so that one
    // is read instead of the widget's.
    const QFont f = name == QLatin1String("Text2") ? window_->text2()->document()->defaultFont()
                                                   : control->font();
    // The designed family, or the metric-compatible one that stands in for it here.
    const QMap<QString, QString> standsFor{{"Liberation Sans", "MS Sans Serif"},
                                           {"Liberation Serif", "Times New Roman"}};
    // The family is translated back to its designed name, and a family not in the map stands for
    // itself. A label in Liberation Serif at 15.75 points and bold thus reads "Times New Roman
    // 15.75 bold", the form used in the table.
    QCOMPARE(QStringLiteral("%1 %2 %3")
                 .arg(standsFor.value(f.family(), f.family()))
                 .arg(f.pointSizeF())
                 .arg(f.bold() ? QStringLiteral("bold") : QStringLiteral("regular")),
             font);
    QVERIFY(!f.italic() && !f.underline() && !f.strikeOut());
    // The family the player sees is the one asked for.
    QCOMPARE(QFontInfo(f).family(), f.family());
}

void TestMainWindow::captionsFit_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("lines");
    QTest::newRow("preview caption") << "Label4" << 0 << 2;
    QTest::newRow("skip") << "Label3" << 0 << 2;
    QTest::newRow("skips left") << "Label5" << 0 << 1;
    QTest::newRow("new game") << "Label8" << 0 << 1;
    QTest::newRow("help") << "Label8" << 1 << 1;
    QTest::newRow("records") << "Label8" << 2 << 1;
    QTest::newRow("exit") << "Label8" << 3 << 1;
    QTest::newRow("remaining caption") << "Label6" << 0 << 1;
    QTest::newRow("remaining") << "Label7" << 0 << 1;
    QTest::newRow("give up") << "Label9" << 0 << 1;
}

void TestMainWindow::captionsFit() {
    QFETCH(QString, name);
    QFETCH(int, index);
    QFETCH(int, lines);
    QWidget* label = window_->control(name.toLatin1().constData(), index);
    const QFontInfo info(label->font());
    // DejaVu here would mean that a fallback font has taken over. Its widths differ from the
    // designed family's, so the checks below would say nothing about the real captions.
    QVERIFY2(!info.family().contains(QStringLiteral("DejaVu")), qPrintable(info.family()));
    // The caption as the label draws it: inside the border, wrapped at blanks.
    QString caption;
    // A caption that can change lives in the form's state, reached through "bound"; a fixed one
    // stands in the design table itself. Name and index together pick the entry, since the four
    // Label8 entries share one name.
    for (const auto& design : mainWindowControls())
        if (name == QLatin1String(design.name) && design.index == index)
            caption = design.bound ? state().label(*design.bound, index).caption : design.caption;
    // Takes one pixel of border off each side, so a menu label of 85 by 22 leaves 83 by 20 for its
    // text.
    const QRect inside = label->rect().adjusted(1, 1, -1, -1);
    const QFontMetrics metrics(label->font());
    // boundingRect does not clip to the rectangle it is given. Extra lines make the result higher
    // and a word too long to break makes it wider, so comparing it with "inside" reveals both
    // kinds of overflow.
    const QRect needed =
        metrics.boundingRect(inside, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, caption);
    QVERIFY2(needed.width() <= inside.width(), qPrintable(QString::number(needed.width())));
    QVERIFY2(needed.height() <= inside.height(), qPrintable(QString::number(needed.height())));
    // The height of n lines is close to n line spacings but need not match exactly, because the
    // leading may not count fully for the last line. Rounding the quotient absorbs that and leaves
    // the number of lines.
    QCOMPARE(qRound(double(needed.height()) / metrics.lineSpacing()), lines);
}

void TestMainWindow::creditsStayInView_data() {
    QTest::addColumn<QString>("action");
    QTest::newRow("Space") << "space";
    QTest::newRow("Page Down") << "pagedown";
    QTest::newRow("Ctrl+End") << "end";
    QTest::newRow("the wheel") << "wheel";
    QTest::newRow("a click near the bottom") << "click";
}

void TestMainWindow::creditsStayInView() {
    QFETCH(QString, action);
    QTextEdit* credits = window_->text2();
    QApplication::setActiveWindow(window_);
    QVERIFY(QTest::qWaitForWindowActive(window_));
    QCOMPARE(QApplication::focusWidget(), credits);
    // The key goes to whatever really holds the focus, which was just checked to be the credits
    // box.
    QWidget* focused = QApplication::focusWidget();
    QWidget* viewport = credits->viewport();
    // Two pixels above the bottom edge. A click there puts the caret near the end of the text,
    // which in an ordinary text box can be enough to scroll it.
    const QPoint nearBottom(viewport->width() / 2, viewport->height() - 2);
    if (action == QLatin1String("space"))
        QTest::keyClick(focused, Qt::Key_Space);
    else if (action == QLatin1String("pagedown"))
        QTest::keyClick(focused, Qt::Key_PageDown);
    else if (action == QLatin1String("end"))
        QTest::keyClick(focused, Qt::Key_End, Qt::ControlModifier);
    else if (action == QLatin1String("click"))
        QTest::mouseClick(viewport, Qt::LeftButton, {}, nearBottom);
    else {
        // An angle delta of -120 is one notch of an ordinary wheel towards the user, that is,
        // downwards. The event goes to the viewport, which is where a scrolling widget receives
        // wheel input.
        QWheelEvent wheel(nearBottom, viewport->mapToGlobal(nearBottom), {}, QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
    }
    // Gives any scrolling that was only queued the chance to happen before the positions are read;
    // otherwise a late scroll would go unnoticed.
    QCoreApplication::processEvents();
    // The first line's top stays at the top of the box, and all three lines in view.
    QTextCursor line(credits->document());
    // cursorRect is measured from the top of the viewport, so scrolling down by even one pixel
    // would make this smaller than 1.
    QCOMPARE(credits->cursorRect(line).top(), 1);
    // Two blocks on from the first is the third line. Its last pixel must lie within the viewport,
    // whose lowest row is height() - 1, hence the strict comparison.
    line.movePosition(QTextCursor::NextBlock, QTextCursor::MoveAnchor, 2);
    QVERIFY(credits->cursorRect(line).bottom() < viewport->height());
    QCOMPARE(credits->toPlainText().count(QLatin1Char('\n')), 3);
}

void TestMainWindow::levelTextsFit_data() {
    QTest::addColumn<QString>("text");
    for (const char* level : {"очень легко", "легко", "сложно", "очень сложно"})
        QTest::newRow(level) << QString::fromUtf8(level);
}

void TestMainWindow::levelTextsFit() {
    QFETCH(QString, text);
    // Picked from the list, a level shows whole: the edit field does not scroll it, so the
    // caret at its end stands one text width from the caret at its start.
    QComboBox* box = window_->combo1();
    // findText returns -1 for a text that is not in the list. Selecting -1 would leave the field
    // without that text, and the comparison below would catch it.
    box->setCurrentIndex(box->findText(text));
    QLineEdit* edit = box->lineEdit();
    QCOMPARE(edit->text(), text);
    edit->end(false);
    // A line edit settles its horizontal scroll while painting, so the caret's position is only
    // right after a repaint. The same holds after home() below.
    edit->repaint();
    const int end = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    edit->home(false);
    edit->repaint();
    const int start = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    // Had the field scrolled the text by 5 pixels to show its end, the caret there would stand 5
    // pixels further left, and the difference would fall short of the text's width by those 5.
    QCOMPARE(end - start, edit->fontMetrics().horizontalAdvance(text));
    // The text stays inside the box's border, clear of the arrow.
    const QRect field = edit->geometry();
    QVERIFY2(field.left() >= 1 && field.right() < box->width() - FlatComboStyle::kArrowWidth,
             qPrintable(QStringLiteral("%1..%2").arg(field.left()).arg(field.right())));
}

void TestMainWindow::markTurnPlaceWithThePointer() {
    // The piece hangs from the square under the pointer: the lying bar at 22 covers 22 to 25. A
    // marking pass colours the whole field, so the squares outside the piece change from the
    // system colour to white.
    move(at("Label1", 22));
    for (int square = 0; square < kSquares; ++square)
        QCOMPARE(state().squareColor(square),
                 square >= 22 && square <= 25 ? colors::Blue : colors::White);
    // The state alone would not prove that the player sees the marks, so one marked and one
    // unmarked square are also read from the rendered window.
    QCOMPARE(pixel(at("Label1", 24)), QColor(Qt::blue));
    QCOMPARE(pixel(at("Label1", 26)), QColor(Qt::white));

    // Presses where the pointer already is: no move, so no new marking pass.
    QTest::mouseClick(window_->windowHandle(), Qt::RightButton, {}, at("Label1", 22));
    // A turn swaps kind 0, the lying bar, for kind 9, the upright one. In the preview the upright
    // bar fills the first column, cells 0, 4, 8 and 12, so cell 12 turns blue and cell 1 white.
    // The field still shows the old marks, as square 25 proves.
    QCOMPARE(int(state().PieceKind), 9);
    QCOMPARE(pixel(at("Label2", 12)), QColor(Qt::blue));
    QCOMPARE(pixel(at("Label2", 1)), QColor(Qt::white));
    QCOMPARE(pixel(at("Label1", 25)), QColor(Qt::blue));

    // The value picks the piece that follows the placement. The middle of the fifth of 21 equal
    // shares is 4.5 / 21, which gives kind 4 and stays clear of rounding at the edges of the
    // share.
    random_.push(4.5 / 21);
    QTest::mouseClick(window_->windowHandle(), Qt::LeftButton, {}, at("Label1", 22));
    // The squares opened are the marked ones, 22 to 25, although the current piece has meanwhile
    // become the upright bar. Placing goes by the marks, not by the piece's present shape.
    for (int square : {22, 23, 24, 25})
        QVERIFY(!window_->square(square)->isVisible());
    QCOMPARE(state().label(Control::Label7).caption, QStringLiteral("96"));
    QCOMPARE(int(state().PieceKind), 4);
    QCOMPARE(pixel(at("Label2", 0)), QColor(Qt::blue));
    QCOMPARE(pixel(at("Label2", 4)), QColor(Qt::white));
    // The window's own background shows where the squares were.
    QVERIFY(pixel(at("Label1", 23)) != QColor(Qt::blue));
}

void TestMainWindow::openSquaresPassPointerToTheWindow() {
    // Placing the lying bar at 50 opens squares 50 to 53, which makes 51 an open, hidden square
    // for the steps below.
    move(at("Label1", 50));
    QTest::mouseClick(window_->windowHandle(), Qt::LeftButton, {}, at("Label1", 50));
    QVERIFY(!window_->square(51)->isVisible());
    move(at("Label3"));
    QCOMPARE(state().label(Control::Label3).back, colors::Yellow);
    // Over an open square the window's own MouseMove runs: the highlight goes, the marks stay.
    move(at("Label1", 21));
    const VbColor markBefore = state().squareColor(21);
    move(at("Label1", 51));
    QCOMPARE(state().label(Control::Label3).back, colors::White);
    QCOMPARE(state().squareColor(21), markBefore);
    // A press there does nothing.
    const QString counter = state().label(Control::Label7).caption;
    QTest::mouseClick(window_->windowHandle(), Qt::LeftButton, {}, at("Label1", 51));
    QCOMPARE(state().label(Control::Label7).caption, counter);
}

void TestMainWindow::highlights_data() {
    QTest::addColumn<QStringList>("path"); // control names, "Label8:k", or "margin"
    QTest::addColumn<QString>("lit");      // what is lit at the end: "Label8:k", "Label3", ...
    // In these rows only the window's own background puts a light out. Moving on to a counter, a
    // preview cell, the difficulty box or the field leaves the last label lit, and moving to
    // another menu label passes the light on.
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

void TestMainWindow::highlights() {
    QFETCH(QStringList, path);
    QFETCH(QString, lit);
    // Before any pointer feedback the labels bear the designed system colour.
    QCOMPARE(state().label(Control::Label8, 0).back, colors::SystemWindow);
    QCOMPARE(state().label(Control::Label3).back, colors::SystemWindow);
    for (const QString& step : path) {
        // The point (5, 5) lies outside the controls, the nearest of which begin at 14. The field
        // ends before x = 225 and the preview begins at 238, so x = 230 lies in the strip between
        // them.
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
        const LabelState& menu = state().label(Control::Label8, k);
        // Only a label that should be dark may leave by this way. One that should be lit but was
        // never coloured goes on to the comparison and fails there.
        if (!on && menu.back == colors::SystemWindow)
            continue; // never touched
        QCOMPARE(menu.back, on ? colors::Blue : colors::White);
        QCOMPARE(menu.fore, on ? colors::White : colors::Blue);
    }
    // Both labels show their light as a yellow background. When dark they are white if a highlight
    // pass has reached them, and otherwise still in the system colour; both count as unlit.
    for (auto [control, name] :
         {std::pair{Control::Label3, "Label3"}, {Control::Label9, "Label9"}}) {
        const VbColor back = state().label(control).back;
        if (lit == QLatin1String(name))
            QCOMPARE(back, colors::Yellow);
        else
            QVERIFY(back == colors::White || back == colors::SystemWindow);
    }
    // The text colours of the skip and give-up labels never change.
    QCOMPARE(state().label(Control::Label3).fore, colors::SystemWindowText);
    QCOMPARE(state().label(Control::Label9).fore, colors::Red);
}

void TestMainWindow::menuCommands() {
    // The length pins the wording as a whole. The two checks after it name the blanks that are
    // easiest to lose when the text is edited.
    QCOMPARE(texts::HelpText.size(), 427);
    QVERIFY(texts::HelpText.contains(QStringLiteral("После  того")));
    QVERIFY(texts::HelpText.endsWith(QStringLiteral("поля. ")));

    move(at("Label1", 0));
    const PieceKindValue kind = state().PieceKind;
    bool litWhileOpen = false;
    // The callback runs while the scripted message box counts as open, the only moment at which
    // the label's light during the command can be seen. It writes to a local variable by
    // reference, so it is taken out again below before that variable goes away.
    dialogs_.whileOpen = [&](const QString&) {
        litWhileOpen = state().label(Control::Label8, 1).back == colors::Blue;
    };
    click(at("Label8", 1));
    QCOMPARE(dialogs_.messages, QStringList{texts::HelpText});
    QVERIFY(litWhileOpen); // the label stays lit while its command runs
    QCOMPARE(state().PieceKind, kind);
    QCOMPARE(window_->form().CountClosed(), 100);
    dialogs_.whileOpen = nullptr;

    // Setting the edit text is typing, not picking: it shows no message, which the count of one
    // message below confirms. The level takes effect when the new game reads it.
    window_->combo1()->setEditText(texts::LevelVeryHard);
    click(at("Label8", 0));
    const int closed = window_->form().CountClosed();
    // The very hard level opens part of the field at random, so only a range can be expected. The
    // label must show exactly the number counted in the field.
    QVERIFY(closed >= 39 && closed <= 99);
    QCOMPARE(state().label(Control::Label7).caption, QString::number(closed));
    QCOMPARE(dialogs_.messages.size(), 1);

    // The records file holds ten names and then ten scores, one to a line with CRLF endings. Any
    // of the ten scores therefore reads "7", here the fifth.
    QVERIFY(writeFile(texts::RecordsFileName,
                      crlfLines(QList<QByteArray>(10, "n") + QList<QByteArray>(10, "7"))));
    click(at("Label8", 2));
    QVERIFY(frmbre::loaded() && frmbre::loaded()->isVisible());
    QCOMPARE(frmbre::loaded()->table().scores[4], QStringLiteral("7"));
    QCOMPARE(window_->form().CountClosed(), closed);
}

void TestMainWindow::exitWithAndWithoutRecordsWindow() {
    // The program ends when no window is left; what is left is what the tests look at.
    auto windowsLeft = [] {
        // Only visible top-level widgets count. Hidden ones, such as a closed list popup, exist as
        // well but do not keep the program running. Adding a bool adds 0 or 1.
        int count = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            count += w->isVisible();
        return count;
    };
    click(at("Label8", 2));
    QVERIFY(frmbre::loaded());
    click(at("Label8", 3));
    settle();
    // settle() has let the window's deletion take place, so the QPointer is null: the exit command
    // destroys the main window and does not merely hide it, while the records window stays open.
    QVERIFY(!window_);
    QVERIFY(frmbre::loaded() && frmbre::loaded()->isVisible());
    QCOMPARE(windowsLeft(), 1);
    frmbre::loaded()->close();
    settle();
    QCOMPARE(windowsLeft(), 0);
    // sessionSaveWritesTheOpenTable shows that opening the records window creates no file, so this
    // one was written on the way out.
    QVERIFY(QFile::exists(texts::RecordsFileName));

    // Alone, "Выход" closes the last window; the close box does the same.
    for (bool closeBox : {false, true}) {
        // window_ is null at this point in both rounds, so the assignment loses no window.
        window_ = new frmvuk(random_, dialogs_);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_));
        if (closeBox)
            window_->windowHandle()->close();
        else
            click(at("Label8", 3));
        settle();
        QVERIFY(!window_);
        QCOMPARE(windowsLeft(), 0);
    }
    QVERIFY(!frmbre::loaded());
}

void TestMainWindow::sessionSaveWritesTheOpenTable() {
    click(at("Label8", 2));
    QVERIFY(frmbre::loaded());
    // Opening the table writes nothing, so the file read below can only come from commitData().
    QVERIFY(!QFile::exists(texts::RecordsFileName));
    frmbre::loaded()->form().state.setName(4, QStringLiteral("Игрок"));
    // Called directly in place of a real end of session. It has to write the table as it stands in
    // the open window, including the name just changed in its state.
    GameApplication::commitData();
    QCOMPARE(readRecordsFile(texts::RecordsFileName).table.names[4], QStringLiteral("Игрок"));
    QVERIFY(frmbre::loaded() && frmbre::loaded()->isVisible()); // the game goes on
}

void TestMainWindow::skipAndGiveUpByClicks() {
    click(at("Label3"));
    QCOMPARE(state().label(Control::Label5).caption, QStringLiteral("2"));
    // One reseed from start-up and one from the skip.
    QCOMPARE(random_.reseeds(), 2);

    // The answer has to be ready before the click, because the name is asked for while the click
    // is being handled.
    dialogs_.answers = QStringList{QStringLiteral("Игрок")};
    click(at("Label9"));
    QVERIFY(frmbre::loaded());
    QCOMPARE(dialogs_.prompts, QStringList{texts::NamePrompt});
    // The score is the number of squares still closed, 100 on an untouched field, and the entry
    // takes the first row.
    QCOMPARE(frmbre::loaded()->table().scores[0], QStringLiteral("100"));
    QCOMPARE(frmbre::loaded()->table().names[0], QStringLiteral("Игрок"));
    // The give-up changes nothing in the main window.
    QCOMPARE(state().label(Control::Label5).caption, QStringLiteral("2"));
    QCOMPARE(state().label(Control::Label7).caption, QStringLiteral("100"));
}

void TestMainWindow::difficultyBox() {
    QComboBox* box = window_->combo1();
    QCOMPARE(box->count(), 4);
    QCOMPARE(box->itemText(3), QStringLiteral("очень сложно"));
    QApplication::setActiveWindow(window_);
    QVERIFY(QTest::qWaitForWindowActive(window_));
    // A function rather than a stored pointer, because the focus moves during the test and each
    // key must go where it is at that moment.
    auto focused = [] { return QApplication::focusWidget(); };

    // The player tabs into the box and types there; the keys go where the focus really is.
    QTest::keyClick(focused(), Qt::Key_Tab);
    QCOMPARE(focused(), box);
    // Selects the whole text, so that typing replaces the level shown instead of adding to it.
    QTest::keyClick(focused(), Qt::Key_A, Qt::ControlModifier);
    typeText(focused(), QStringLiteral("сл"));
    // An editable QComboBox completes by default and would have turned "сл" into "сложно" at once.
    QCOMPARE(box->currentText(), QStringLiteral("сл")); // nothing completed
    // By default Return also adds an unknown text to the list. The count of 4 checked below shows
    // that it does not happen here. Typing then goes on behind the caret and completes "сложно".
    QTest::keyClick(focused(), Qt::Key_Return);
    typeText(focused(), QStringLiteral("ожно"));
    // A typed text equal to an entry is still only a text: Return, Enter and leaving the box by
    // Tab or by a click are no pick.
    QTest::keyClick(focused(), Qt::Key_Return);
    QTest::keyClick(focused(), Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(focused(), Qt::Key_Tab);
    QCOMPARE(focused(), window_->field());
    box->setFocus();
    QTest::mouseClick(window_->text2()->viewport(), Qt::LeftButton);
    QCOMPARE(focused(), window_->text2());
    QCOMPARE(dialogs_.messages, QStringList{});
    QCOMPARE(box->count(), 4);
    QCOMPARE(box->currentText(), QStringLiteral("сложно"));
    // The state follows the typed text even though no entry was picked; that is what lets a new
    // game read a typed level.
    QCOMPARE(state().combo1Text, QStringLiteral("сложно"));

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
    // The open list is a window of its own, so it needs its own wait before it can take a click.
    QVERIFY(QTest::qWaitForWindowExposed(list->window()));
    // Row 1 is the second entry, "легко". visualRect gives the item's place in the list's
    // viewport, the widget the click is sent to.
    const QRect item = list->visualRect(box->model()->index(1, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
    QCOMPARE(dialogs_.messages.size(), 3);
    QCOMPARE(state().combo1Text, QStringLiteral("легко"));
    QCOMPARE(window_->form().CountClosed(), 100); // counts only at the next new game
}

void TestMainWindow::doubleClicks() {
    // A double click as the windowing system reports it: two presses close in time and place;
    // the second may come after a small move.
    auto doubleClick = [&](QPoint first, QPoint second, Qt::MouseButton button) {
        QWindow* w = window_->windowHandle();
        // Moves the shared clock on by a second, so the first press cannot pair with an earlier
        // one. The second press follows 80 ms after the first, well within the usual double-click
        // time.
        const int t = QTest::lastMouseTimestamp += 1000;
        move(first);
        // QTest::mouseClick spaces its clicks so that two of them never become a double click. Raw
        // window events with chosen timestamps are therefore needed, and Qt's own detection
        // decides whether the pair counts as one.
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
    // Two skips would have left 1. The result of 2 shows that only the first press counted, and
    // likewise the help box below appears once.
    QCOMPARE(state().label(Control::Label5).caption, QStringLiteral("2"));
    doubleClick(at("Label8", 1), at("Label8", 1), Qt::LeftButton);
    QCOMPARE(dialogs_.messages, QStringList{texts::HelpText});

    // On the field: the first press places the lying bar at 22; the pointer slips up onto square
    // 12, where the next piece (a single square) is marked, and the second press opens nothing.
    random_.push(0.0);
    random_.push(4.5 / 21);
    window_->form().NewGame();
    // Square 22 begins at (56, 56), so the first press is at (61, 58). Four pixels up is (61, 54),
    // inside square 12, which reaches from y = 35 to 56.
    const QPoint onTheEdge = window_->square(22)->geometry().topLeft() + QPoint(5, 2);
    doubleClick(onTheEdge, onTheEdge - QPoint(0, 4), Qt::LeftButton);
    // Four squares opened by the first press. Had the second one counted too, square 12 would be
    // open and the number 95.
    QCOMPARE(window_->form().CountClosed(), 96);
    QCOMPARE(state().squareColor(12), colors::Blue);
    QVERIFY(window_->square(12)->isVisible());

    // Right presses count one by one: two turns bring the bar back.
    random_.push(0.0);
    window_->form().NewGame();
    doubleClick(at("Label1", 50), at("Label1", 50), Qt::RightButton);
    // Kind 0 turns to 9 and back to 0, so both presses of the pair counted. After another pair,
    // the single press below makes an odd number of turns and ends at kind 9.
    QCOMPARE(int(state().PieceKind), 0);
    doubleClick(at("Label1", 50), at("Label1", 50), Qt::RightButton);
    QTest::mouseClick(window_->windowHandle(), Qt::RightButton, {}, at("Label1", 50));
    QCOMPARE(int(state().PieceKind), 9);
}

void TestMainWindow::shortcuts_data() {
    QTest::addColumn<QString>("focus"); // where the keyboard focus is: Text2, Combo1 or Field
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<int>("command"); // the menu label whose Click they run
    // Three places of focus with four commands each give twelve rows. The edit boxes matter most,
    // since a text widget may take key combinations for itself before a shortcut sees them.
    for (const char* focus : {"Text2", "Combo1", "Field"}) {
        QTest::addRow("%s, Ctrl+N", focus) << focus << QKeySequence(Qt::CTRL | Qt::Key_N) << 0;
        QTest::addRow("%s, F1", focus) << focus << QKeySequence(Qt::Key_F1) << 1;
        QTest::addRow("%s, Ctrl+H", focus) << focus << QKeySequence(Qt::CTRL | Qt::Key_H) << 2;
        QTest::addRow("%s, Ctrl+Q", focus) << focus << QKeySequence(Qt::CTRL | Qt::Key_Q) << 3;
    }
}

void TestMainWindow::shortcuts() {
    QFETCH(QString, focus);
    QFETCH(QKeySequence, keys);
    QFETCH(int, command);
    QApplication::setActiveWindow(window_);
    QVERIFY(QTest::qWaitForWindowActive(window_));
    // Tabs round until the wanted widget has the focus. This ends only because the three names in
    // the table are object names of widgets in the Tab order; any other name would loop forever.
    while (QApplication::focusWidget()->objectName() != focus)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    click(at("Label3")); // a skip, which only a new game gives back
    const QString boxText = window_->combo1()->currentText();
    // Read after the skip, which reseeds as well, so that a later rise can only come from the
    // shortcut.
    const int reseeds = random_.reseeds();
    QTest::keySequence(QApplication::focusWidget(), keys);
    settle();
    // Every command has its own sign: a reseed, the help message, the records window, the vanished
    // window. Each row checks all four signs, so a shortcut must run its own command and none of
    // the others.
    QCOMPARE(random_.reseeds() > reseeds, command == 0);
    QCOMPARE(dialogs_.messages.contains(texts::HelpText), command == 1);
    QCOMPARE(frmbre::loaded() != nullptr, command == 2);
    QCOMPARE(window_.isNull(), command == 3);
    if (window_) {
        QCOMPARE(state().label(Control::Label5).caption,
                 command == 0 ? QStringLiteral("3") : QStringLiteral("2"));
        QCOMPARE(window_->combo1()->currentText(), boxText); // the box's text is untouched
    }
}

void TestMainWindow::keyboardPlay() {
    QApplication::setActiveWindow(window_);
    QVERIFY(QTest::qWaitForWindowActive(window_));
    // Looks the focus up anew for each key, since Tab moves it.
    auto key = [](Qt::Key k, Qt::KeyboardModifiers m = {}) {
        QTest::keyClick(QApplication::focusWidget(), k, m);
    };
    auto marked = [&] {
        QList<int> blue;
        for (int square = 0; square < kSquares; ++square)
            if (state().squareColor(square) == colors::Blue)
                blue << square;
        return blue;
    };
    // credits -> difficulty box -> field: arriving there is the pointer arriving at square 0.
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), window_->field());
    QCOMPARE(marked(), (QList<int>{0, 1, 2, 3}));
    // Two steps right and one down lead from 0 over 1 and 2 to 12, as a row has ten squares.
    key(Qt::Key_Right);
    key(Qt::Key_Right);
    key(Qt::Key_Down);
    QCOMPARE(window_->field()->markedCell(), 12);
    QCOMPARE(marked(), (QList<int>{12, 13, 14, 15}));

    // The focus mark, a dotted frame of black and white, shows on the square and changes nothing
    // the rules read.
    auto frameDots = [&](int square) {
        // Samples one row of pixels, 3 down from the square's top and from x = 3 to 17, where the
        // upper edge of the focus mark runs. Of these 15 pixels about half are black and half
        // white when the mark is there, so at least 5 of each is a tolerant test. A marked square
        // without it is plain blue there and counts as neither.
        const QImage shot = window_->grab().toImage();
        const QPoint corner = window_->square(square)->geometry().topLeft();
        int black = 0, white = 0;
        for (int x = 3; x < 18; ++x) {
            const QColor c = shot.pixelColor(corner + QPoint(x, 3));
            black += c == QColor(Qt::black);
            white += c == QColor(Qt::white);
        }
        return std::pair{black, white};
    };
    QVERIFY(frameDots(12).first >= 5 && frameDots(12).second >= 5);
    QVERIFY(frameDots(13).first == 0); // only where the mark is
    QCOMPARE(state().squareColor(12), colors::Blue);

    // R turns, as a right press; the marks stay until the next move.
    key(Qt::Key_R);
    QCOMPARE(int(state().PieceKind), 9);
    QCOMPARE(marked(), (QList<int>{12, 13, 14, 15}));
    // The step to 11 is a move, and only now does the turned piece show: the upright bar covers
    // 11, 21, 31 and 41, one square in each of four rows.
    key(Qt::Key_Left);
    QCOMPARE(marked(), (QList<int>{11, 21, 31, 41}));
    // Space places, as a left press.
    random_.push(4.5 / 21);
    key(Qt::Key_Space);
    QCOMPARE(window_->form().CountClosed(), 96);
    QVERIFY(!window_->square(21)->isVisible());
    QCOMPARE(int(state().PieceKind), 4);

    // Onto an open square: the window's MouseMove, as the pointer there; a press does nothing.
    move(at("Label3") + QPoint(1, 1));
    QCOMPARE(state().label(Control::Label3).back, colors::Yellow);
    // The keyboard's cell is still 11, so Down leads to 21, which the placement has just opened.
    key(Qt::Key_Down);
    QCOMPARE(state().label(Control::Label3).back, colors::White);
    QCOMPARE(marked(), (QList<int>{11, 21, 31, 41})); // the placed piece's squares, now open
    key(Qt::Key_Return);
    QCOMPARE(window_->form().CountClosed(), 96);
    // There the grid draws the mark over the background.
    QVERIFY(frameDots(21).first >= 5 && frameDots(21).second >= 5);

    // The other keys of a right press, and the pointer mixed in.
    state().PieceKind = 0;
    key(Qt::Key_Right);
    QCOMPARE(marked(), (QList<int>{22, 23, 24, 25}));
    key(Qt::Key_Menu);
    QCOMPARE(int(state().PieceKind), 9);
    key(Qt::Key_F10, Qt::ShiftModifier);
    QCOMPARE(int(state().PieceKind), 0);
    // The pointer takes the marking over while the keyboard's own cell stays at 22. Enter places
    // the piece where the marks are, at 70 to 73, and the count falls from 96 to 92.
    move(at("Label1", 70));
    QCOMPARE(marked(), (QList<int>{70, 71, 72, 73}));
    key(Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(window_->form().CountClosed(), 92);
    // At the edge the mark stays; Tab goes round to the credits box.
    for (int n = 0; n < 3; ++n)
        key(Qt::Key_Up);
    // Up from 22 leads to 12, then to 2, and the third step finds the edge and stays. Had the
    // pointer's move to 70 carried the keyboard's cell along, the result would be 40.
    QCOMPARE(window_->field()->markedCell(), 2);
    key(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), window_->text2());
}

void TestMainWindow::sizeLimits() {
    window_->showMaximized();
    QCoreApplication::processEvents();
    // The request to maximise must leave no trace in the window state, and the size stays within
    // the designed one.
    QVERIFY(!(window_->windowState() & Qt::WindowMaximized));
    QVERIFY(window_->width() <= 338 && window_->height() <= 315);

    window_->resize(500, 500);
    QCOMPARE(window_->size(), QSize(338, 315));

    window_->resize(200, 150);
    QCOMPARE(window_->size(), QSize(200, 150));
    // A smaller window only cuts the view. The exit label keeps its designed place, even where
    // that now lies outside the window.
    QCOMPARE(window_->control("Label8", 3)->geometry(), QRect(238, 238, 85, 22));
}

void TestMainWindow::backgroundPicture() {
    QVERIFY(!window_->hasPicture()); // none in this folder: the game works without it
    // Larger than the window's 338 by 315, so the picture reaches the margin that is sampled
    // below.
    QImage picture(400, 360, QImage::Format_RGB32);
    picture.fill(QColor(200, 40, 40));
    QVERIFY(picture.save(texts::PictureFileName, "JPG"));
    // The picture is looked for when a window is built, so the one opened before the file existed
    // has to be replaced. The new window draws its own first piece, hence the extra value.
    delete window_;
    random_.push(0.0);
    window_ = new frmvuk(random_, dialogs_);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_));
    QVERIFY(window_->hasPicture());
    const QColor margin = pixel(QPoint(5, 5));
    // JPEG is lossy, so a clearly red margin is asked for instead of the exact (200, 40, 40).
    QVERIFY2(margin.red() > 150 && margin.green() < 90, qPrintable(margin.name()));
    // The squares stay opaque over the picture and hide it until they are opened.
    QCOMPARE(pixel(at("Label1", 0)), window_->palette().color(QPalette::Base));
}

void TestMainWindow::designedColoursUnderADarkTheme() {
    // Both windows, at start and after pointer feedback, as under the standard light scheme.
    auto look = [&] {
        QList<QImage> shots;
        // Every round has its own scripts with the same first piece, so two rounds can differ only
        // in what the palette changes. They are declared before the window and outlive it.
        ScriptedRandom random({0.0});
        ScriptedDialogs dialogs;
        QPointer<frmvuk> window = new frmvuk(random, dialogs);
        window->show();
        if (!QTest::qWaitForWindowExposed(window))
            return shots;
        shots << window->grab().toImage();
        // The places come from window_, which has the same layout. Ending on the help label leaves
        // marks on the field and one menu label lit for the second picture.
        for (QPoint p : {at("Label1", 22), at("Label3"), at("Label8", 1)})
            QTest::mouseMove(window->windowHandle(), p);
        shots << window->grab().toImage();
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at("Label8", 2));
        if (frmbre* records = frmbre::loaded()) {
            shots << records->grab().toImage();
            // Closed here, so that the next round opens a records window of its own, built under
            // the palette then in force.
            records->close();
        }
        delete window;
        settle();
        return shots;
    };
    const QList<QImage> standard = look();
    // A round that fails to show one of its windows returns fewer than three pictures, and the
    // size check reports that before any picture is read by index.
    QCOMPARE(standard.size(), 3);
    QPalette dark(QColor(230, 230, 230), QColor(40, 40, 40));
    dark.setColor(QPalette::Base, QColor(25, 25, 25));
    dark.setColor(QPalette::Text, QColor(235, 235, 235));
    dark.setColor(QPalette::ButtonText, QColor(235, 235, 235));
    // The palette belongs to the whole application. It is put back before the comparisons, because
    // a failing one leaves the function at once and would hand the dark colours on to the next
    // test.
    const QPalette before = QApplication::palette();
    QApplication::setPalette(dark);
    const QList<QImage> underDark = look();
    QApplication::setPalette(before);
    QCOMPARE(underDark.size(), 3);
    for (int i = 0; i < 3; ++i)
        QVERIFY2(underDark[i] == standard[i], qPrintable(QString::number(i)));
    // The field's squares are white with dark borders, the menu label lit in blue on white text.
    QCOMPARE(standard[1].pixelColor(at("Label1", 80)), QColor(Qt::white));
    // The top left pixel of a square belongs to its border, so a low lightness there shows that
    // the border stayed dark.
    QVERIFY(standard[1].pixelColor(window_->square(80)->geometry().topLeft()).lightness() < 60);
}

void TestMainWindow::accessibility() {
    QAccessibleInterface* main = QAccessible::queryAccessibleInterface(window_);
    QVERIFY(main);
    QCOMPARE(main->role(), QAccessible::Window);
    // The window's controls, each with its role and name; the cells only within their grids.
    QMap<QString, QAccessibleInterface*> byName;
    QStringList seen;
    for (int i = 0; i < main->childCount(); ++i) {
        QAccessibleInterface* child = main->child(i);
        // Parent and child must agree in both directions, because a screen reader walks the tree
        // up, down and sideways by these answers.
        QCOMPARE(child->parent()->object(), window_.data());
        QCOMPARE(main->indexOfChild(child), i);
        QVERIFY(child->role() != QAccessible::Cell);
        const QString name = child->text(QAccessible::Name);
        // The edit box and the difficulty box may go without a name; anything else without one
        // would be announced as nothing.
        if (child->role() != QAccessible::EditableText && child->role() != QAccessible::ComboBox)
            QVERIFY2(!name.isEmpty(), qPrintable(child->object()->objectName()));
        byName[name] = child;
        seen << QStringLiteral("%1 %2").arg(int(child->role())).arg(name);
    }
    // Ten labels, the credits box, the difficulty box and the two grids. The squares and preview
    // cells are not counted, since they are reached through their grids.
    QCOMPARE(main->childCount(), 14);
    // The control of that name and role, or none.
    auto expect = [&](const QString& name, QAccessible::Role role) -> QAccessibleInterface* {
        QAccessibleInterface* found = byName.value(name);
        // The warning lists what was found, because the failing QVERIFY at the call would only say
        // that a pointer was null.
        if (!found || found->role() != role)
            qWarning("no %s of role %d among: %s", qPrintable(name), int(role),
                     qPrintable(seen.join(QLatin1Char(','))));
        return found && found->role() == role ? found : nullptr;
    };
    // This is the caption with its two blanks. The preview grid below has the same words with a
    // single blank, and that keeps the two apart in byName.
    QVERIFY(expect(QStringLiteral("Текущая  деталь"), QAccessible::StaticText));
    QVERIFY(expect(QStringLiteral("Осталось открыть"), QAccessible::StaticText));
    QAccessibleInterface* remaining =
        expect(QStringLiteral("Осталось открыть: 100"), QAccessible::StaticText);
    QVERIFY(remaining);
    QCOMPARE(remaining->text(QAccessible::Value), QStringLiteral("100"));
    QVERIFY(expect(QStringLiteral("Осталось замен: 3"), QAccessible::StaticText));
    for (const char* name :
         {"Новая игра", "Справка", "Рекорды", "Выход", "Сдаюсь", "Пропустить деталь"}) {
        QAccessibleInterface* button = expect(QString::fromUtf8(name), QAccessible::Button);
        QVERIFY(button);
        QCOMPARE(button->actionInterface()->actionNames(),
                 QStringList{QAccessibleActionInterface::pressAction()});
    }
    QCOMPARE(byName[QStringLiteral("Сдаюсь")]->text(QAccessible::Description),
             QStringLiteral("Внести результат в таблицу рекордов"));

    // The field: a table of 10 x 10 squares, each with its row, column and state.
    QAccessibleInterface* fieldTable = expect(QStringLiteral("Игровое поле"), QAccessible::Table);
    QVERIFY(fieldTable);
    QAccessibleTableInterface* field = fieldTable->tableInterface();
    QVERIFY(field);
    QCOMPARE(field->rowCount(), 10);
    QCOMPARE(field->columnCount(), 10);
    // Row 2 and column 3 count from 0 and mean square 2 * 10 + 3 = 23. The spoken name counts from
    // 1 and therefore says row 3, column 4.
    QAccessibleInterface* square = field->cellAt(2, 3);
    QCOMPARE(square->role(), QAccessible::Cell);
    QCOMPARE(square->object(), window_->square(23));
    QCOMPARE(square->tableCellInterface()->rowIndex(), 2);
    QCOMPARE(square->tableCellInterface()->columnIndex(), 3);
    QCOMPARE(square->text(QAccessible::Name), QStringLiteral("Ряд 3, столбец 4: закрыт"));
    move(at("Label1", 23));
    QCOMPARE(square->text(QAccessible::Name),
             QStringLiteral("Ряд 3, столбец 4: закрыт, под деталью"));
    // Pressed where the pointer already is. The same interface must now report the square as open:
    // names are worked out when asked for, not stored.
    QTest::mouseClick(window_->windowHandle(), Qt::LeftButton, {}, at("Label1", 23));
    QCOMPARE(square->text(QAccessible::Name), QStringLiteral("Ряд 3, столбец 4: открыт"));
    // The square's widget is hidden once it is open, yet it must not be reported as invisible, or
    // a screen reader would skip it and the player could not learn that it is open.
    QVERIFY(!square->state().invisible);
    // The map still holds the interface under the name it had at the start, while the interface
    // itself gives the present count, 100 - 4 = 96.
    QCOMPARE(byName[QStringLiteral("Осталось открыть: 100")]->text(QAccessible::Name),
             QStringLiteral("Осталось открыть: 96"));

    // The preview: 4 x 4 cells.
    QAccessibleInterface* previewTable =
        expect(QStringLiteral("Текущая деталь"), QAccessible::Table);
    QVERIFY(previewTable);
    QAccessibleTableInterface* preview = previewTable->tableInterface();
    QCOMPARE(preview->rowCount(), 4);
    QCOMPARE(preview->columnCount(), 4);
    QCOMPARE(preview->cellAt(3, 3)->text(QAccessible::Name),
             QStringLiteral("Ряд 4, столбец 4: пусто"));

    // A press does what a click does.
    QAccessibleInterface* help = byName[QStringLiteral("Справка")];
    help->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // The action may take effect only when events are next handled, so the check repeats for a
    // while instead of looking once. The same goes for the skip and the records window below.
    QTRY_COMPARE(dialogs_.messages, QStringList{texts::HelpText});
    byName[QStringLiteral("Пропустить деталь")]->actionInterface()->doAction(
        QAccessibleActionInterface::pressAction());
    QTRY_COMPARE(state().label(Control::Label5).caption, QStringLiteral("2"));

    // The records window: a table of names and scores, and its button.
    QVERIFY(writeFile(texts::RecordsFileName,
                      crlfLines(QList<QByteArray>{"Petya"} + QList<QByteArray>(9, "") +
                                QList<QByteArray>(10, "42"))));
    byName[QStringLiteral("Рекорды")]->actionInterface()->doAction(
        QAccessibleActionInterface::pressAction());
    QTRY_VERIFY(frmbre::loaded());
    QAccessibleInterface* records = QAccessible::queryAccessibleInterface(frmbre::loaded());
    QAccessibleTableInterface* table = nullptr;
    QAccessibleInterface* ok = nullptr;
    for (int i = 0; i < records->childCount(); ++i) {
        QAccessibleInterface* child = records->child(i);
        if (child->role() == QAccessible::Table)
            table = child->tableInterface();
        if (child->role() == QAccessible::Button)
            ok = child;
    }
    // The grid and the button are the only children; the cells are reached through the grid, as in
    // the main window.
    QCOMPARE(records->childCount(), 2);
    QVERIFY(table && ok);
    QCOMPARE(ok->text(QAccessible::Name), QStringLiteral("OK"));
    QCOMPARE(table->rowCount(), 10);
    QCOMPARE(table->columnCount(), 2);
    QCOMPARE(table->cellAt(0, 0)->text(QAccessible::Name), QStringLiteral("Petya"));
    QCOMPARE(table->cellAt(0, 1)->text(QAccessible::Name), QStringLiteral("42"));
    // The second name in the file is empty, and the cell says so with a word instead of staying
    // silent.
    QCOMPARE(table->cellAt(1, 0)->text(QAccessible::Name), QStringLiteral("пусто"));
    QCOMPARE(table->columnDescription(1), QStringLiteral("Результат"));
}

// The test class is declared in this source file and not in a header, so the code moc generates
// for it is included below.
QTEST_MAIN(TestMainWindow)
#include "tst_frmvuk.moc"
