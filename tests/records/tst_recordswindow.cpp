// SPDX-License-Identifier: GPL-3.0-or-later
// The records window: opening, re-opening, closing, the give-up, and files that fail.

#include "FileHelpers.h"
#include "forms/widgets/FormGrid.h"
#include "forms/widgets/FormLabel.h"
#include "GameFolder.h"
#include "NotAFile.h"
#include "records/window/RecordsWindow.h"
#include "RecordsTables.h"
#include "ScriptedDialogs.h"
#include "texts/Texts.h"
#include "WidgetHelpers.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWindow>

using namespace vuklan;

namespace {
const QByteArray kFile = tableFile();

int recordsWindows() {
    int count = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        count += dynamic_cast<RecordsWindow*>(w) != nullptr;
    return count;
}
} // namespace

class TestRecordsWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void showsTheFileAsItStands();
    void layout();
    void reopeningUsesTheSameWindowAndKeepsAnEntry();
    void closingWritesTheFile_data();
    void closingWritesTheFile();
    void keysOnTheButton_data();
    void keysOnTheButton();
    void tableByKeys();
    void giveUpEntersTheResult();
    void giveUpThatDoesNotRank();
    void entryReachesTheFileAtOnce();
    void endedWhileTheNameIsAsked_data();
    void endedWhileTheNameIsAsked();
    void endedWhileAFailedWriteIsShown();
    void hugeNameSurvivesTheFile();
    void giveUpTwiceWithoutClosingKeepsBoth();
    void missingFileStartsATable();
    void unreadableFileIsNeverReplaced_data();
    void unreadableFileIsNeverReplaced();
    void unwritableFileIsReported();
    void missingPicture();

private:
    RecordsWindow* window() const { return records_.window(); }
    QString cell(int row, bool score) const {
        const RecordsTable t = window()->table();
        return score ? t.scores[std::size_t(row)] : t.names[std::size_t(row)];
    }

    GameFolder folder_;
    ScriptedDialogs dialogs_;
    RecordsWindowHolder records_{dialogs_};
};

void TestRecordsWindow::init() {
    dialogs_ = ScriptedDialogs{};
    QVERIFY(folder_.enter());
    QVERIFY(writeFile(texts::RecordsFileName, kFile));
}

void TestRecordsWindow::cleanup() {
    if (window())
        window()->close();
    settle();
    folder_.leave();
}

void TestRecordsWindow::showsTheFileAsItStands() {
    QVERIFY(writeFile(texts::RecordsFileName,
                      crlfLines(tableLines({"  Petya, \"P\"", "<b>x</b>"}, {}) +
                                QList<QByteArray>(8, "") + QList<QByteArray>{"007", "abc"} +
                                QList<QByteArray>(8, ""))));
    records_.showRecords();
    QVERIFY(window() && window()->isVisible());
    QCOMPARE(window()->windowTitle(), texts::RecordsCaption);
    QCOMPARE(cell(0, false), QStringLiteral("  Petya, \"P\""));
    QCOMPARE(cell(1, false), QStringLiteral("<b>x</b>"));
    QCOMPARE(cell(0, true), QStringLiteral("007"));
    QCOMPARE(cell(1, true), QStringLiteral("abc"));
    QCOMPARE(dialogs_.messages, QStringList{});
}

void TestRecordsWindow::layout() {
    records_.showRecords();
    QCOMPARE(window()->size(), QSize(287, 262));
    const auto cells = window()->findChildren<FormLabel*>();
    QCOMPARE(cells.size(), 20);
    // Names and scores in one grid; the button alone takes the focus.
    QCOMPARE(cells[0]->geometry(), QRect(7, 7, 197, 22));
    QCOMPARE(cells[1]->geometry(), QRect(203, 7, 78, 22));
    QCOMPARE(cells[19]->geometry(), QRect(203, 7 + 9 * 21, 78, 22));
    QPushButton* ok = window()->okButton();
    QCOMPARE(ok->geometry(), QRect(91, 224, 120, 29));
    QCOMPARE(ok->text(), texts::Ok);
    QVERIFY(!ok->isDefault() && !ok->autoDefault());
    for (FormLabel* label : cells)
        QCOMPARE(label->focusPolicy(), Qt::NoFocus);
    // Every cell in Times New Roman 11.25 points bold, or the face that stands in for it here.
    for (FormLabel* label : cells) {
        const QFont f = label->font();
        QVERIFY2(f.family() == QLatin1String("Times New Roman") ||
                     f.family() == QLatin1String("Liberation Serif"),
                 qPrintable(f.family()));
        QCOMPARE(f.pointSizeF(), 11.25);
        QVERIFY(f.bold() && !f.italic());
    }
    QVERIFY(window()->parentWidget() == nullptr);
    QVERIFY(!window()->isModal());
}

void TestRecordsWindow::reopeningUsesTheSameWindowAndKeepsAnEntry() {
    records_.showRecords();
    RecordsWindow* first = window();
    dialogs_.answers = QStringList{QStringLiteral("Петя")};
    records_.giveUp(25);
    QCOMPARE(window(), first);
    QCOMPARE(recordsWindows(), 1);
    QCOMPARE(cell(2, false), QStringLiteral("Петя"));

    // Opening it again first stores what was entered, then reads the file back into it; a
    // minimised window comes back.
    first->showMinimized();
    records_.showRecords();
    QVERIFY(!(first->windowState() & Qt::WindowMinimized));
    QCOMPARE(window(), first);
    QCOMPARE(recordsWindows(), 1);
    QCOMPARE(cell(2, false), QStringLiteral("Петя"));
    QCOMPARE(cell(2, true), QStringLiteral("25"));
    QCOMPARE(cell(9, true), QStringLiteral("90"));
}

void TestRecordsWindow::closingWritesTheFile_data() {
    QTest::addColumn<bool>("byButton");
    QTest::newRow("OK button") << true;
    QTest::newRow("close box") << false;
}

void TestRecordsWindow::closingWritesTheFile() {
    QFETCH(bool, byButton);
    // A file of LF lines, one too many, comes back as exactly 20 CR LF lines.
    QVERIFY(writeFile(texts::RecordsFileName, tableLines(kNames, kTens).join('\n') + "\nextra\n"));
    records_.showRecords();
    QVERIFY(QTest::qWaitForWindowExposed(window()));
    if (byButton)
        QTest::mouseClick(window()->okButton(), Qt::LeftButton);
    else
        window()->windowHandle()->close();
    settle();
    QVERIFY(!window());
    QCOMPARE(readFile(texts::RecordsFileName), kFile);
}

void TestRecordsWindow::keysOnTheButton_data() {
    // Each of them closes the window.
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
    QTest::newRow("Space") << int(Qt::Key_Space);
    QTest::newRow("Esc") << int(Qt::Key_Escape);
}

void TestRecordsWindow::keysOnTheButton() {
    QFETCH(int, key);
    QVERIFY(writeFile(texts::RecordsFileName, tableLines(kNames, kTens).join('\n') + '\n'));
    records_.showRecords();
    window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window()));
    QCOMPARE(QApplication::focusWidget(), window()->okButton());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    settle();
    QVERIFY(!window());
    QCOMPARE(readFile(texts::RecordsFileName), kFile); // written as CR LF
}

void TestRecordsWindow::tableByKeys() {
    // Tab reaches the table, whose rows a screen reader reads as place, name and score, and the
    // arrows move from row to row; the mark shows only while the table has the keyboard. Esc
    // there closes the window as OK does.
    QList<QByteArray> lines = tableLines(kNames, kTens);
    lines[0] = "\xC0\xED\xFF"; // "Аня" in Windows-1251
    lines[11] = "12";
    lines[1] = "";
    QVERIFY(writeFile(texts::RecordsFileName, crlfLines(lines)));
    records_.showRecords();
    QApplication::setActiveWindow(window());
    QVERIFY(QTest::qWaitForWindowActive(window()));
    const QImage looks = window()->grab().toImage();
    QAccessible::setActive(true);
    // What the cell that has the focus tells assistive technology, as the grid reports it.
    auto focusedText = [] {
        auto* grid = qobject_cast<FormGrid*>(QApplication::focusWidget());
        if (!grid)
            return QString();
        QAccessibleInterface* cell =
            QAccessible::queryAccessibleInterface(grid->cell(grid->markedCell()));
        return cell->state().focused ? cell->text(QAccessible::Name) : QString();
    };
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget* table = QApplication::focusWidget();
    QCOMPARE(table->objectName(), QStringLiteral("Records"));
    QCOMPARE(focusedText(), QStringLiteral("1. Аня, 10"));
    QVERIFY(window()->grab().toImage() != looks); // the mark shows
    QTest::keyClick(table, Qt::Key_Down);
    QCOMPARE(focusedText(), QStringLiteral("2. пусто, 12"));
    // The row with the mark shows in the selection's colours, both its cells, and only it.
    const QColor selection = window()->palette().color(QPalette::Highlight);
    const QImage marked = window()->grab().toImage();
    QCOMPARE(marked.pixelColor(150, 7 + 21 + 11), selection); // row 2, name
    QCOMPARE(marked.pixelColor(270, 7 + 21 + 11), selection); // row 2, score
    QVERIFY(marked.pixelColor(150, 7 + 11) != selection);     // row 1
    QTest::keyClick(table, Qt::Key_Right);                    // the row stays
    QCOMPARE(focusedText(), QStringLiteral("2. пусто, 12"));
    for (int n = 0; n < 12; ++n)
        QTest::keyClick(table, Qt::Key_Down);
    QCOMPARE(focusedText(), QStringLiteral("10. j, 100"));
    QTest::keyClick(table, Qt::Key_Up);
    QCOMPARE(focusedText(), QStringLiteral("9. i, 90"));
    QTest::keyClick(table, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), window()->okButton());
    QAccessible::setActive(false);
    // Without the keyboard on the table the window looks as it did, the button's ring aside.
    const QRect grid(0, 0, window()->width(), window()->okButton()->y() - 1);
    QCOMPARE(window()->grab().toImage().copy(grid), looks.copy(grid));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    settle();
    QVERIFY(!window());
    QCOMPARE(readFile(texts::RecordsFileName), crlfLines(lines));
}

void TestRecordsWindow::giveUpEntersTheResult() {
    dialogs_.answers = QStringList{QStringLiteral("Вася\nПетров")};
    QStringList shownWhileAsking;
    dialogs_.whileOpen = [&](const QString&) {
        QVERIFY(window()->isVisible());
        for (int row = 0; row < kRecordRows; ++row)
            shownWhileAsking << cell(row, true) + QLatin1Char('/') + cell(row, false);
    };
    records_.giveUp(25);
    QCOMPARE(dialogs_.prompts, QStringList{texts::NamePrompt});
    // While the box is open the moved rows are shown; the entry row still has the old name.
    QCOMPARE(shownWhileAsking, (QStringList{"10/a", "20/b", "25/c", "30/c", "40/d", "50/e", "60/f",
                                            "70/g", "80/h", "90/i"}));
    QCOMPARE(cell(2, false), QStringLiteral("Вася Петров"));
    window()->close();
    settle();
    QCOMPARE(readFile(texts::RecordsFileName),
             crlfLines(tableLines({"a", "b", "", "c", "d", "e", "f", "g", "h", "i"},
                                  {"10", "20", "25", "30", "40", "50", "60", "70", "80", "90"}))
                 .replace("\r\n\r\nc",
                          QByteArray("\r\n\xC2\xE0\xF1\xFF \xCF\xE5\xF2\xF0\xEE\xE2\r\nc")));
}

void TestRecordsWindow::giveUpThatDoesNotRank() {
    records_.giveUp(101);
    QVERIFY(window()->isVisible());
    QCOMPARE(dialogs_.prompts, QStringList{});
    QCOMPARE(window()->table().scores[9], QStringLiteral("100"));

    // Cancel: the result stays with an empty name.
    records_.giveUp(0);
    QCOMPARE(dialogs_.prompts.size(), 1);
    QCOMPARE(cell(0, true), QStringLiteral("0"));
    QCOMPARE(cell(0, false), QString());
    QCOMPARE(cell(1, false), QStringLiteral("a"));
}

void TestRecordsWindow::entryReachesTheFileAtOnce() {
    // A crash while the name is asked loses nothing: the result is on the disk before the box
    // opens, in its row with an empty name, as a Cancel would leave it.
    QByteArray whileAsked;
    dialogs_.whileOpen = [&whileAsked](const QString&) {
        whileAsked = readFile(QStringLiteral("result.vuk"));
    };
    dialogs_.answers = QStringList{QStringLiteral("Петя")};
    records_.giveUp(25);
    QCOMPARE(whileAsked,
             crlfLines(tableLines({"a", "b", "", "c", "d", "e", "f", "g", "h", "i"},
                                  {"10", "20", "25", "30", "40", "50", "60", "70", "80", "90"})));
    dialogs_.whileOpen = nullptr;
    // Nor does a crash after the name is given: the file has the entry before any closing.
    QVERIFY(window()->isVisible());
    const QByteArray entered =
        crlfLines(tableLines({"a", "b", "", "c", "d", "e", "f", "g", "h", "i"},
                             {"10", "20", "25", "30", "40", "50", "60", "70", "80", "90"}))
            .replace("\r\n\r\nc", QByteArray("\r\n\xCF\xE5\xF2\xFF\r\nc"));
    QCOMPARE(readFile(texts::RecordsFileName), entered);
    // Cancel completes an entry too, with an empty name.
    records_.giveUp(5);
    QCOMPARE(readFile(texts::RecordsFileName).left(5), QByteArray("\r\na\r\n"));
    // Closing writes the same bytes again.
    const QByteArray before = readFile(texts::RecordsFileName);
    window()->close();
    settle();
    QCOMPARE(readFile(texts::RecordsFileName), before);
}

void TestRecordsWindow::endedWhileTheNameIsAsked_data() {
    QTest::addColumn<bool>("sessionSavesFirst");
    QTest::newRow("closed") << false;
    QTest::newRow("saved by the session, then closed") << true;
}

void TestRecordsWindow::endedWhileTheNameIsAsked() {
    QFETCH(bool, sessionSavesFirst);
    // The program is ended while "Ваше имя" is open: the entry counts as cancelled. The name
    // copied down to the next row never stands twice, and the last row's name is not lost.
    QByteArray whileAsking;
    dialogs_.answers = QStringList{QStringLiteral("too late")};
    dialogs_.whileOpen = [&](const QString&) {
        if (sessionSavesFirst) {
            window()->form().writeRecords();
            whileAsking = readFile(texts::RecordsFileName);
        }
        QApplication::closeAllWindows();
    };
    records_.giveUp(25);
    settle();
    QVERIFY(!window());
    const QByteArray cancelled =
        crlfLines(tableLines({"a", "b", "", "c", "d", "e", "f", "g", "h", "i"},
                             {"10", "20", "25", "30", "40", "50", "60", "70", "80", "90"}));
    QCOMPARE(readFile(texts::RecordsFileName), cancelled);
    if (sessionSavesFirst)
        QCOMPARE(whileAsking, cancelled);
}

void TestRecordsWindow::endedWhileAFailedWriteIsShown() {
    // A second give-up with the records window open stores its table first; that write fails,
    // and the program is ended while the player reads why. The window is gone: no name is asked
    // for the second result, and nothing more is tried on the file.
    dialogs_.answers = QStringList{QStringLiteral("first"), QStringLiteral("second")};
    records_.giveUp(15);
    const QByteArray stored = readFile(texts::RecordsFileName);
    QVERIFY(stored.startsWith("a\r\nfirst\r\n"));
    dialogs_.whileOpen = [](const QString& text) {
        if (text.startsWith(QStringLiteral("Не удалось записать файл рекордов")))
            QApplication::closeAllWindows(); // as a signal or the session's end does
    };
    {
        const FileSizeLimit limit(16); // the disk takes no table from now on
        records_.giveUp(5);
    }
    settle();
    QVERIFY(!window());
    QCOMPARE(recordsWindows(), 0);
    QCOMPARE(dialogs_.prompts, QStringList{"Ваше имя"});
    QCOMPARE(dialogs_.messages.size(), 1);
    QCOMPARE(readFile(texts::RecordsFileName), stored);
}

void TestRecordsWindow::hugeNameSurvivesTheFile() {
    dialogs_.answers = QStringList{QString(100000, u'ж') + QStringLiteral("\nend")};
    records_.giveUp(5);
    const QString entered = cell(0, false);
    QCOMPARE(entered.size(), 65536);
    window()->close();
    settle();
    records_.showRecords();
    QCOMPARE(cell(0, false), entered);
    QCOMPARE(cell(0, true), QStringLiteral("5"));
    QCOMPARE(cell(1, false), QStringLiteral("a"));
}

void TestRecordsWindow::giveUpTwiceWithoutClosingKeepsBoth() {
    dialogs_.answers = QStringList{QStringLiteral("first"), QStringLiteral("second")};
    records_.giveUp(15);
    records_.giveUp(15);
    QCOMPARE(cell(1, false), QStringLiteral("second"));
    QCOMPARE(cell(2, false), QStringLiteral("first"));
    QCOMPARE(cell(3, false), QStringLiteral("b"));
}

void TestRecordsWindow::missingFileStartsATable() {
    QFile::remove(texts::RecordsFileName);
    dialogs_.answers = QStringList{QStringLiteral("x")};
    records_.giveUp(64);
    QCOMPARE(dialogs_.messages, QStringList{});
    QCOMPARE(cell(0, true), QStringLiteral("64"));
    QCOMPARE(cell(1, true), QStringLiteral("100"));
    window()->close();
    settle();
    QCOMPARE(readFile(texts::RecordsFileName),
             crlfLines(QList<QByteArray>{"x"} + QList<QByteArray>(9, "") + QList<QByteArray>{"64"} +
                       QList<QByteArray>(9, "100")));
}

void TestRecordsWindow::unreadableFileIsNeverReplaced_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("why");
    const QString notAFile = QStringLiteral("это не обычный файл (канал, устройство или сокет)");
    QTest::newRow("folder") << int(NotAFile::Folder) << QStringLiteral("это папка, а не файл");
    QTest::newRow("fifo") << int(NotAFile::Fifo) << notAFile;
    QTest::newRow("socket") << int(NotAFile::Socket) << notAFile;
    QTest::newRow("device") << int(NotAFile::Device) << notAFile;
}

void TestRecordsWindow::unreadableFileIsNeverReplaced() {
    QFETCH(int, kind);
    QFETCH(QString, why);
    QFile::remove(texts::RecordsFileName);
    if (!makeNotAFile(texts::RecordsFileName, NotAFile(kind)))
        QSKIP("cannot make it here (a device node needs root)");
    const mode_t before = fileKind(texts::RecordsFileName);
    const FifoWatch watch(texts::RecordsFileName); // a FIFO is never opened, so never waited on
    records_.showRecords();
    QCOMPARE(dialogs_.messages.size(), 1);
    // The file and why, in that order; then what the window shows: the start table, no names
    // and 100 in every row.
    const QStringList message = dialogs_.messages[0].split(QLatin1Char('\n'));
    QCOMPARE(message.value(0),
             QStringLiteral("Не удалось прочитать файл рекордов «result.vuk»: %1.").arg(why));
    QVERIFY(message.value(1).startsWith(
        QStringLiteral("Показана начальная таблица: без имён, со счётом 100 в каждой строке.")));
    QCOMPARE(window()->table(), RecordsTable::startTable());
    // A give-up says so again, and asks no name that could not be kept.
    records_.giveUp(3);
    QCOMPARE(dialogs_.messages.size(), 2);
    QCOMPARE(dialogs_.prompts, QStringList{});
    window()->close();
    settle();
    QCOMPARE(fileKind(texts::RecordsFileName), before);
    QCOMPARE(dialogs_.messages.size(), 2); // nothing was tried on it
    QVERIFY(!watch.opened());
}

void TestRecordsWindow::unwritableFileIsReported() {
    records_.showRecords();
    window()->form().state.setName(0, QString(20000, u'ж'));
    {
        const FileSizeLimit limit(4096);
        QPointer<RecordsWindow> closing = window();
        closing->close();
        QVERIFY(!window()); // unloaded at once
        closing->close();   // a second close (at quitting, say) does not write again
    }
    settle();
    QVERIFY(!window()); // the window closes all the same
    QCOMPARE(dialogs_.messages.size(), 1);
    QVERIFY(dialogs_.messages[0].contains(texts::RecordsFileName));
    QCOMPARE(readFile(texts::RecordsFileName), kFile);
}

void TestRecordsWindow::missingPicture() {
    records_.showRecords();
    QVERIFY(!window()->hasPicture());
    window()->close();
    settle();
    QImage picture(300, 300, QImage::Format_RGB32);
    picture.fill(Qt::green);
    QVERIFY(picture.save(texts::PictureFileName, "JPG"));
    records_.showRecords();
    QVERIFY(window()->hasPicture());
    // The picture shows in the margin around the grid.
    const QImage shot = window()->grab().toImage();
    const QColor margin = shot.pixelColor(2, 2);
    QVERIFY2(margin.green() > 200 && margin.red() < 60, qPrintable(margin.name()));
}

QTEST_MAIN(TestRecordsWindow)
#include "tst_recordswindow.moc"
