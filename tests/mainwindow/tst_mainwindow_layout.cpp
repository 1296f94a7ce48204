// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as designed: its texts, the controls' places and fonts, captions that fit,
// the credits box that never scrolls, the background picture and the colours under any theme.

#include "forms/widgets/FlatComboStyle.h"
#include "mainwindow/ControlTable.h"
#include "MainWindowFixture.h"
#include "texts/Texts.h"

#include <QComboBox>
#include <QFontInfo>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QTextEdit>
#include <QWheelEvent>

using namespace vuklan;

class TestLayout : public QObject, private MainWindowFixture {
    Q_OBJECT
private Q_SLOTS:
    // Runs once, before any window exists, so the windows built in init() already find the test
    // fonts.
    void initTestCase() { setUpFonts(); }
    void init() { openWindow(); }
    void cleanup() { closeWindows(); }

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
    void labelColours_data();
    void labelColours();
    void frameAlongOpenEdgeSquares();
    void backgroundPicture();
    void designedColoursUnderADarkTheme();
};

// Checks the first moment of a game. The scripted random source makes the first piece predictable,
// which is why an exact kind and exact preview cells can be expected.
void TestLayout::startState() {
    QCOMPARE(window_->windowTitle(), texts::MainCaption);
    QCOMPARE(window_->size(), QSize(338, 315));
    for (int square = 0; square < kSquares; ++square) {
        QVERIFY(window_->square(square)->isVisible());
        QCOMPARE(state().squareColor(square), colors::SystemWindow);
    }
    QCOMPARE(state().label(Control::Remaining).caption, QStringLiteral("100"));
    QCOMPARE(state().label(Control::SkipsLeft).caption, QStringLiteral("3"));
    QCOMPARE(window_->levelBox()->currentText(), texts::LevelVeryEasy);
    // The cast gives both sides of the comparison the same type.
    QCOMPARE(int(state().pieceKind), 0);
    // Opening the window must seed the random source exactly once.
    QCOMPARE(random_.reseeds(), 1);
    // The preview is four cells wide, so cells 0 to 3 are its top row: piece kind 0 shows as a
    // horizontal bar of four blue cells and the other cells stay white.
    for (int cell = 0; cell < kPreviewCells; ++cell)
        QCOMPARE(state().label(Control::PreviewCell, cell).back,
                 cell < 4 ? colors::Blue : colors::White);
    // Starting a game must not bring up any message by itself.
    QCOMPARE(dialogs_.messages, QStringList{});

    // The credits box has the focus; its text can be selected, never changed.
    window_->activateWindow();
    // QApplication::focusWidget() reports a widget only while its window is active, so the focus
    // checks below have to wait for activation.
    QVERIFY(QTest::qWaitForWindowActive(window_));
    QCOMPARE(QApplication::focusWidget(), window_->creditsBox());
    QCOMPARE(window_->creditsBox()->toPlainText().count(QLatin1Char('\n')), 3);
    const QString credits = window_->creditsBox()->toPlainText();
    // The text is saved first and compared after typing and a Backspace, so both inserting and
    // deleting are covered.
    QTest::keyClicks(window_->creditsBox(), "xyz");
    QTest::keyClick(window_->creditsBox(), Qt::Key_Backspace);
    QCOMPARE(window_->creditsBox()->toPlainText(), credits);
    QTest::keyClick(window_->creditsBox(), Qt::Key_A, Qt::ControlModifier);
    // Ctrl+A still has to select, which separates a read-only box from one that ignores the
    // keyboard altogether.
    QVERIFY(window_->creditsBox()->textCursor().hasSelection());
    // Tab goes on to the difficulty box.
    QTest::keyClick(window_->creditsBox(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), window_->levelBox());
    // Tooltips.
    QCOMPARE(window_->label(Control::GiveUp)->toolTip(), texts::GiveUpTip);
    QCOMPARE(window_->levelBox()->toolTip(), texts::LevelTip);
    // A label without a designed tooltip must give an empty string.
    QCOMPARE(window_->label(Control::Skip)->toolTip(), QString());
}

// The first word of "where" names a control, with an optional index after a colon, and a second
// word picks something other than its caption. "Label8:2" is the caption of control Label8 with
// index 2, and "Label9 tooltip" is the tooltip of Label9 with index 0. Rows that do not start with
// a control name, such as "help message", have a branch of their own in textsAsDesigned().
void TestLayout::textsAsDesigned_data() {
    // Every text the player can read, in the design's own words, each where the player reads it.
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("text");
    QTest::newRow("main window") << "title"
                                 << "Вуклан";
    // The two blanks between the words belong to the expected text, as the comparison is exact.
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
    // Compared character by character, including the double blank after one "После" and the blank
    // at the very end. An editor that trims or joins blanks would break this row.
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

// Brings the text named by the row onto the screen or into the dialog log, by the same clicks and
// keys a player would use where one is needed, and collects it in "shown" for a single comparison
// at the end.
void TestLayout::textsAsDesigned() {
    QFETCH(QString, where);
    QFETCH(QString, text);
    QString shown;
    const QStringList parts = where.split(QLatin1Char(' '));
    const QStringList control = parts[0].split(QLatin1Char(':'));
    // A name without a colon has no second part, so value(1) gives an empty string and toInt()
    // gives index 0. The widget found here is used only by the tooltip branch and the final
    // caption branch.
    QWidget* widget = window_->control(control[0].toLatin1().constData(), control.value(1).toInt());
    if (where == QLatin1String("title")) {
        shown = window_->windowTitle();
    } else if (parts.value(1) == QLatin1String("tooltip")) {
        shown = widget->toolTip();
    } else if (where == QLatin1String("Combo1")) {
        shown = window_->levelBox()->currentText();
    } else if (where == QLatin1String("Combo1 list")) {
        // The list is joined with bars so that one comparison covers the texts, their order and
        // their number.
        QStringList items;
        for (int i = 0; i < window_->levelBox()->count(); ++i)
            items << window_->levelBox()->itemText(i);
        shown = items.join(QLatin1Char('|'));
    } else if (where == QLatin1String("help message")) {
        click(at("Label8", 1));
        // value(0) gives an empty string when no message was logged, so a missing message fails
        // the comparison below instead of reading past the end of the list.
        shown = dialogs_.messages.value(0);
    } else if (where == QLatin1String("level message")) {
        window_->levelBox()->setFocus();
        // The key goes to the focused box and moves the choice from the first level to the second,
        // since a real change of level is what brings the message.
        QTest::keyClick(window_->levelBox(), Qt::Key_Down);
        shown = dialogs_.messages.value(0);
    } else if (where == QLatin1String("all-open message")) {
        // Opens 99 squares directly in the state, leaving only square 55 closed. With the piece
        // kind set by hand, one click there finishes the field and brings the message.
        for (int square = 0; square < kSquares; ++square)
            if (square != 55)
                state().openSquare(square);
        state().pieceKind = 4;
        click(at("Label1", 55));
        shown = dialogs_.messages.value(0);
    } else if (where == QLatin1String("name prompt")) {
        click(at("Label9"));
        shown = dialogs_.prompts.value(0);
    } else if (parts[0] == QLatin1String("records")) {
        click(at("Label8", 2));
        // The window has to exist before its title or button is read, because the next statement
        // dereferences it.
        QVERIFY(records_.window());
        shown = parts[1] == QLatin1String("title") ? records_.window()->windowTitle()
                                                   : records_.window()->okButton()->text();
    } else {
        auto* label = qobject_cast<FormLabel*>(widget);
        // A row whose name leads to something other than a FormLabel stops here, before the
        // pointer is used.
        QVERIFY(label);
        shown = label->caption();
    }
    QCOMPARE(shown, text);
}

// Field squares are 22 pixels wide but only 21 apart, so neighbours share a one-pixel border.
// Square 99 is in column 9 and row 9, which puts it at 14 + 9 * 21 = 203 both ways. The preview
// follows the same step from (238, 42): cell 15 is in column 3 and row 3, at 238 + 63 = 301 and 42
// + 63 = 105.
void TestLayout::layout_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QString>("font"); // as designed: family, points, "bold" or "regular"
    const QString window = QStringLiteral("MS Sans Serif 8.25 regular");
    const QString sansBold = QStringLiteral("MS Sans Serif 8.25 bold");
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

// Compares geometry and font with the row. The font is turned into one string so that a failure
// shows family, size and weight together.
void TestLayout::layout() {
    QFETCH(QString, name);
    QFETCH(int, index);
    QFETCH(QRect, rect);
    QFETCH(QString, font);
    QWidget* control = window_->control(name.toLatin1().constData(), index);
    QVERIFY(control);
    QCOMPARE(control->geometry(), rect);
    // The credits text is drawn with its document's default font, which can differ from the font
    // of the box, so that is the one to check.
    const QFont f = name == QLatin1String("Text2")
                        ? window_->creditsBox()->document()->defaultFont()
                        : control->font();
    // The designed family, or the metric-compatible one that stands in for it here.
    const QMap<QString, QString> standsFor{{"Liberation Sans", "MS Sans Serif"},
                                           {"Liberation Serif", "Times New Roman"}};
    // A family missing from the map is used under its own name. Liberation Sans at 8.25 points and
    // bold becomes "MS Sans Serif 8.25 bold", and whole sizes print without decimals, as in "Times
    // New Roman 12 bold".
    QCOMPARE(QStringLiteral("%1 %2 %3")
                 .arg(standsFor.value(f.family(), f.family()))
                 .arg(f.pointSizeF())
                 .arg(f.bold() ? QStringLiteral("bold") : QStringLiteral("regular")),
             font);
    QVERIFY(!f.italic() && !f.underline() && !f.strikeOut());
    // The family the player sees is the one asked for.
    QCOMPARE(QFontInfo(f).family(), f.family());
}

// The last column is the number of lines the caption must take when wrapped. Checking it catches a
// caption that still fits its label but breaks differently from the design.
void TestLayout::captionsFit_data() {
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

void TestLayout::captionsFit() {
    QFETCH(QString, name);
    QFETCH(int, index);
    QFETCH(int, lines);
    QWidget* label = window_->control(name.toLatin1().constData(), index);
    const QFontInfo info(label->font());
    // A fallback to DejaVu would change the text widths, so it is reported by name before any
    // measuring.
    QVERIFY2(!info.family().contains(QStringLiteral("DejaVu")), qPrintable(info.family()));
    // The caption as the label draws it: inside the border, wrapped at blanks.
    QString caption;
    // A control bound to the game state takes its caption from there, as with the counters, and
    // the others take it from the design table. Name and index must both match, because the four
    // Label8 entries differ only in index.
    for (const auto& design : mainWindowControls())
        if (name == QLatin1String(design.name) && design.index == index)
            caption = design.bound ? state().label(*design.bound, index).caption : design.caption;
    // One pixel of border comes off each side: the 85 by 29 preview caption leaves 83 by 27 for
    // its text.
    const QRect inside = label->rect().adjusted(1, 1, -1, -1);
    const QFontMetrics metrics(label->font());
    const QRect needed =
        metrics.boundingRect(inside, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, caption);
    QVERIFY2(needed.width() <= inside.width(), qPrintable(QString::number(needed.width())));
    QVERIFY2(needed.height() <= inside.height(), qPrintable(QString::number(needed.height())));
    // Dividing by the line spacing gives the number of lines. Rounding is needed because the
    // measured height need not be an exact multiple of it.
    QCOMPARE(qRound(double(needed.height()) / metrics.lineSpacing()), lines);
}

void TestLayout::creditsStayInView_data() {
    QTest::addColumn<QString>("action");
    QTest::newRow("Space") << "space";
    QTest::newRow("Page Down") << "pagedown";
    QTest::newRow("Ctrl+End") << "end";
    QTest::newRow("the wheel") << "wheel";
    QTest::newRow("a click near the bottom") << "click";
}

// Performs one action that would normally scroll a text box or move its caret, then checks that
// the text has not moved.
void TestLayout::creditsStayInView() {
    QFETCH(QString, action);
    QTextEdit* credits = window_->creditsBox();
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_));
    QCOMPARE(QApplication::focusWidget(), credits);
    QWidget* focused = QApplication::focusWidget();
    QWidget* viewport = credits->viewport();
    // Two pixels above the lower edge, where a click could make the box scroll to bring the
    // caret's line fully into view.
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
        // An angle of -120 is one notch of a usual mouse wheel, turned towards the user, which
        // scrolls down. The event is sent straight to the viewport, which is the part of a text
        // edit that receives wheel input.
        QWheelEvent wheel(nearBottom, viewport->mapToGlobal(nearBottom), {}, QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
    }
    // Lets any scrolling that was queued by the action happen before the positions are measured.
    QCoreApplication::processEvents();
    // The first line's top stays at the top of the box, and all three lines in view.
    QTextCursor line(credits->document());
    // cursorRect() is in viewport coordinates, so any scrolling would move this value away from 1.
    QCOMPARE(credits->cursorRect(line).top(), 1);
    // Two blocks on from the first is the third line, and its lower edge must lie above the
    // viewport's.
    line.movePosition(QTextCursor::NextBlock, QTextCursor::MoveAnchor, 2);
    QVERIFY(credits->cursorRect(line).bottom() < viewport->height());
    QCOMPARE(credits->toPlainText().count(QLatin1Char('\n')), 3);
}

void TestLayout::levelTextsFit_data() {
    QTest::addColumn<QString>("text");
    for (const char* level : {"очень легко", "легко", "сложно", "очень сложно"})
        QTest::newRow(level) << QString::fromUtf8(level);
}

void TestLayout::levelTextsFit() {
    QFETCH(QString, text);
    // Picked from the list, a level shows whole: the edit field does not scroll it, so the
    // caret at its end stands one text width from the caret at its start.
    QComboBox* box = window_->levelBox();
    // A text that is not in the list gives index -1, and the comparison of the edit field's text
    // then fails.
    box->setCurrentIndex(box->findText(text));
    QLineEdit* edit = box->lineEdit();
    QCOMPARE(edit->text(), text);
    edit->end(false);
    // The line edit works out its horizontal scrolling while painting, so it is repainted at once
    // before the caret is measured, here and again after the move to the start.
    edit->repaint();
    const int end = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    edit->home(false);
    edit->repaint();
    const int start = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    // In a scrolled field the caret at the end would be held at the field's edge, and the distance
    // would come out shorter than the text.
    QCOMPARE(end - start, edit->fontMetrics().horizontalAdvance(text));
    // The text stays inside the box's border, clear of the arrow.
    const QRect field = edit->geometry();
    // The edit field must leave at least one pixel for the border on the left and must end before
    // the arrow's strip on the right.
    QVERIFY2(field.left() >= 1 && field.right() < box->width() - FlatComboStyle::kArrowWidth,
             qPrintable(QStringLiteral("%1..%2").arg(field.left()).arg(field.right())));
}

void TestLayout::labelColours_data() {
    // Each label's text and background at start, as designed: the system colours as the standard
    // light scheme has them (window background white, window text black).
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index");
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QColor>("back");
    const QColor white(255, 255, 255), black(0, 0, 0);
    QTest::newRow("preview caption, navy on light grey")
        << "Label4" << 0 << QColor(0, 0, 128) << QColor(224, 224, 224);
    QTest::newRow("skip") << "Label3" << 0 << black << white;
    QTest::newRow("skips left, blue") << "Label5" << 0 << QColor(0, 0, 255) << white;
    QTest::newRow("new game, blue") << "Label8" << 0 << QColor(0, 0, 255) << white;
    QTest::newRow("remaining caption") << "Label6" << 0 << black << white;
    QTest::newRow("remaining") << "Label7" << 0 << black << white;
    QTest::newRow("give up, red") << "Label9" << 0 << QColor(255, 0, 0) << white;
}

// Grabs one label and examines its pixels, so that a wrong palette role or a stray tint shows even
// if the label's stored colours are right.
void TestLayout::labelColours() {
    QFETCH(QString, name);
    QFETCH(int, index);
    QFETCH(QColor, text);
    QFETCH(QColor, back);
    QWidget* label = window_->control(name.toLatin1().constData(), index);
    const QImage shot = label->grab().toImage();
    // Inside the border: the background, exactly; the caption reaches the text colour exactly, and
    // its smoothed edges lie between the two.
    QCOMPARE(shot.pixelColor(2, shot.height() - 3), back);
    // Works on one colour channel and accepts the two ends in either order. For navy on light
    // grey, red may lie from 0 to 224 and blue from 128 to 224.
    auto between = [](int c, int a, int b) { return c >= std::min(a, b) && c <= std::max(a, b); };
    int strokes = 0;
    for (int y = 1; y < shot.height() - 1; ++y)
        for (int x = 1; x < shot.width() - 1; ++x) {
            const QColor c = shot.pixelColor(x, y);
            // Counts pixels in the exact text colour. At least one is required below, since an
            // empty label would pass the range check on background alone.
            strokes += c == text;
            QVERIFY2(between(c.red(), text.red(), back.red()) &&
                         between(c.green(), text.green(), back.green()) &&
                         between(c.blue(), text.blue(), back.blue()),
                     qPrintable(QStringLiteral("%1 at %2,%3").arg(c.name()).arg(x).arg(y)));
        }
    QVERIFY(strokes > 0);
}

void TestLayout::frameAlongOpenEdgeSquares() {
    // Where an edge square is open the frame line along the field's border shows: one pixel wide,
    // in the window text colour, on the border's own pixel column and row, the background inside.
    state().openSquare(9);
    state().openSquare(99);
    const QImage shot = window_->grab().toImage();
    const QColor line(0, 0, 0);
    const QColor inside = window_->palette().color(QPalette::Window);
    // Hides the fixture's at() within this test: here it reads a colour at a pixel of the grabbed
    // image.
    auto at = [&](int x, int y) { return shot.pixelColor(x, y); };
    // Square 9 covers rows 14 to 35. Rows 16 to 33 leave out its corners, where the frame's top
    // line and the border of the closed square below would be met.
    for (int y = 16; y < 34; ++y) { // beside square 9
        QCOMPARE(at(224, y), line);
        QCOMPARE(at(223, y), inside);
    }
    for (int y = 205; y < 223; ++y) // beside square 99
        QCOMPARE(at(224, y), line);
    // Both squares cover columns 203 to 224. Columns 205 to 222 stay clear of the closed
    // neighbour's border on the left and the frame line at 224.
    for (int x = 205; x < 223; ++x) {
        QCOMPARE(at(x, 14), line); // above square 9
        QCOMPARE(at(x, 15), inside);
        QCOMPARE(at(x, 224), line); // below square 99
        QCOMPARE(at(x, 223), inside);
    }
}

void TestLayout::backgroundPicture() {
    QVERIFY(!window_->hasPicture()); // none in this folder: the game works without it
    QImage picture(400, 360, QImage::Format_RGB32);
    picture.fill(QColor(200, 40, 40));
    // Saved under the name the program looks for, relative to the current folder.
    QVERIFY(picture.save(texts::PictureFileName, "JPG"));
    // The first window was opened without a picture, so a new one is built now that the file
    // exists. It is stored in window_ again, which lets the fixture's helpers and cleanup() work
    // on it.
    delete window_;
    // Queued before the constructor runs, so that the new game has its scripted number ready.
    random_.push(0.0);
    window_ = new MainWindow(random_, dialogs_, records_);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_));
    QVERIFY(window_->hasPicture());
    const QColor margin = pixel(QPoint(5, 5));
    // JPEG is lossy, so the red (200, 40, 40) is checked by range and not exactly. The point (5,
    // 5) lies outside the controls, the first of which starts at (14, 14).
    QVERIFY2(margin.red() > 150 && margin.green() < 90, qPrintable(margin.name()));
    // A closed square must still cover the picture with its own background.
    QCOMPARE(pixel(at("Label1", 0)), window_->palette().color(QPalette::Base));
}

// Takes the same three pictures under two application palettes and requires them to be equal pixel
// for pixel. Both runs use the same scripted number, so the colours are the only thing that could
// differ.
void TestLayout::designedColoursUnderADarkTheme() {
    // Both windows, at start and after pointer feedback, as under the standard light scheme.
    auto look = [&] {
        // The order is the main window at start, the main window after pointer moves, and the
        // records window. The indexes used after the lambda rely on it.
        QList<QImage> shots;
        ScriptedRandom random({0.0});
        ScriptedDialogs dialogs;
        RecordsWindowHolder records(dialogs);
        QPointer<MainWindow> window = new MainWindow(random, dialogs, records);
        window->show();
        // QVERIFY cannot be used here, because it returns no value and this lambda must return a
        // list. The short list is caught by the size checks outside, as is a records window that
        // did not open.
        if (!QTest::qWaitForWindowExposed(window))
            return shots;
        shots << window->grab().toImage();
        // The pointer passes over a square, the skip label and a menu label, and ends on the menu
        // label, which is therefore the one lit in the second picture.
        for (QPoint p : {at("Label1", 22), at("Label3"), at("Label8", 1)})
            QTest::mouseMove(window->windowHandle(), p);
        shots << window->grab().toImage();
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at("Label8", 2));
        if (RecordsWindow* shown = records.window()) {
            shots << shown->grab().toImage();
            shown->close();
        }
        // The window goes before the random source, dialogs and records holder it was built with,
        // which are locals of this lambda.
        delete window;
        settle();
        return shots;
    };
    const QList<QImage> standard = look();
    QCOMPARE(standard.size(), 3);
    // The two-colour constructor takes the button colour and then the window colour and derives
    // the rest. The roles for fields and texts are then set by hand.
    QPalette dark(QColor(230, 230, 230), QColor(40, 40, 40));
    dark.setColor(QPalette::Base, QColor(25, 25, 25));
    dark.setColor(QPalette::Text, QColor(235, 235, 235));
    dark.setColor(QPalette::ButtonText, QColor(235, 235, 235));
    const QPalette before = QApplication::palette();
    QApplication::setPalette(dark);
    const QList<QImage> underDark = look();
    // Restored before the checks, because a failed check leaves the function at once and later
    // tests would otherwise run under the dark palette.
    QApplication::setPalette(before);
    QCOMPARE(underDark.size(), 3);
    for (int i = 0; i < 3; ++i)
        QVERIFY2(underDark[i] == standard[i], qPrintable(QString::number(i)));
    // The field's squares are white with dark borders, the menu label lit in blue on white text.
    QCOMPARE(standard[1].pixelColor(at("Label1", 80)), QColor(Qt::white));
    // Square 80 is in row 8, well away from square 22 in row 2 where the pointer passed, so it
    // shows the ordinary look. Its top left pixel is part of the border.
    QVERIFY(standard[1].pixelColor(window_->square(80)->geometry().topLeft()).lightness() < 60);
}

QTEST_MAIN(TestLayout)
#include "tst_mainwindow_layout.moc"
