// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as assistive technology reads it: roles, names and values of its controls,
// the field and the preview as tables, and presses through the accessible actions.

#include "FileHelpers.h"
#include "forms/widgets/ScreenReaderAnnouncer.h"
#include "MainWindowFixture.h"
#include "texts/Texts.h"

#include <QAccessible>
#include <QMap>

using namespace vuklan;

// Walks the game window through Qt's accessibility interfaces, in-process, and checks that what
// they report agrees with the widgets and the game state. The long test first indexes the window's
// direct children by name, then reads the field and the preview through their table interfaces.
// After that it drives the game by real mouse events and by press actions, and looks for the
// effect in the fixture's window, dialogs and records. Its steps build on each other: later counts
// and names depend on the moves made before. The second test covers notice widgets, which appear
// once accessibility becomes active.
class TestAccessibility : public QObject, private MainWindowFixture {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { setUpFonts(); }
    // QtTest calls this before each test function and cleanup() after it, even a failed one, so
    // each test starts with its own window.
    void init() { openWindow(); }
    void cleanup() { closeWindows(); }

    void accessibility();
    void noticesWaitForAssistiveTechnology();
};

void TestAccessibility::accessibility() {
    // Qt's accessibility cache owns the interfaces, so nothing here deletes them.
    QAccessibleInterface* main = QAccessible::queryAccessibleInterface(window_);
    QVERIFY(main);
    QCOMPARE(main->role(), QAccessible::Window);
    // The window's controls, each with its role and name; the cells only within their grids.
    QMap<QString, QAccessibleInterface*> byName;
    QStringList seen;
    for (int i = 0; i < main->childCount(); ++i) {
        QAccessibleInterface* child = main->child(i);
        QCOMPARE(child->parent()->object(), window_.data());
        QCOMPARE(main->indexOfChild(child), i);
        QVERIFY(child->role() != QAccessible::Cell);
        const QString name = child->text(QAccessible::Name);
        // Text fields and combo boxes may be nameless; if both are, they share the empty key and
        // the later one replaces the earlier in the map.
        if (child->role() != QAccessible::EditableText && child->role() != QAccessible::ComboBox)
            QVERIFY2(!name.isEmpty(), qPrintable(child->object()->objectName()));
        // The key is the name at this moment. A control whose caption changes later is still found
        // under its old name.
        byName[name] = child;
        seen << QStringLiteral("%1 %2").arg(int(child->role())).arg(name);
    }
    // Twelve of these are looked up by name below: four texts, six buttons and two tables.
    QCOMPARE(main->childCount(), 14);
    // The control of that name and role, or none.
    auto expect = [&](const QString& name, QAccessible::Role role) -> QAccessibleInterface* {
        // value() gives null for an unknown name without inserting it, as operator[] would. The
        // lambda returns null rather than asserting, because QVERIFY would leave only the lambda
        // and not the test.
        QAccessibleInterface* found = byName.value(name);
        if (!found || found->role() != role)
            qWarning("no %s of role %d among: %s", qPrintable(name), int(role),
                     qPrintable(seen.join(QLatin1Char(','))));
        return found && found->role() == role ? found : nullptr;
    };
    // Two spaces here, one in the preview table's name, so the caption and the table keep separate
    // entries in the map.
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
    // Indexes count from 0 and spoken names from 1: row 2, column 3 is square 2 * 10 + 3 = 23,
    // read as row 3, column 4.
    QAccessibleInterface* square = field->cellAt(2, 3);
    QCOMPARE(square->role(), QAccessible::Cell);
    QCOMPARE(square->object(), window_->square(23));
    QCOMPARE(square->tableCellInterface()->rowIndex(), 2);
    QCOMPARE(square->tableCellInterface()->columnIndex(), 3);
    QCOMPARE(square->text(QAccessible::Name), QStringLiteral("Ряд 3, столбец 4: закрыт"));
    move(at("Label1", 23));
    QCOMPARE(square->text(QAccessible::Name),
             QStringLiteral("Ряд 3, столбец 4: закрыт, под деталью"));
    // The press places the piece, opening four squares, so the counter checked below falls from
    // 100 to 96.
    QTest::mouseClick(window_->windowHandle(), Qt::LeftButton, {}, at("Label1", 23));
    QCOMPARE(square->text(QAccessible::Name), QStringLiteral("Ряд 3, столбец 4: открыт"));
    // An opened square's widget is hidden, yet its cell must not be reported as invisible, or a
    // screen reader could pass over it.
    QVERIFY(!square->state().invisible);
    // Found under its old name, the same interface now reads the new count.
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
    QTRY_COMPARE(dialogs_.messages, QStringList{texts::HelpText});
    byName[QStringLiteral("Пропустить деталь")]->actionInterface()->doAction(
        QAccessibleActionInterface::pressAction());
    // QTRY_COMPARE runs the event loop while it waits, so the action need not finish inside
    // doAction().
    QTRY_COMPARE(state().label(Control::SkipsLeft).caption, QStringLiteral("2"));

    // The records window: a table of names and scores, and its button.
    QVERIFY(writeFile(texts::RecordsFileName,
                      crlfLines(QList<QByteArray>{"Petya"} + QList<QByteArray>(9, "") +
                                QList<QByteArray>(10, "42"))));
    // The file just written holds ten name lines, then ten score lines; only the first name is
    // filled.
    byName[QStringLiteral("Рекорды")]->actionInterface()->doAction(
        QAccessibleActionInterface::pressAction());
    QTRY_VERIFY(records_.window());
    QAccessibleInterface* records = QAccessible::queryAccessibleInterface(records_.window());
    QAccessibleTableInterface* table = nullptr;
    QAccessibleInterface* ok = nullptr;
    for (int i = 0; i < records->childCount(); ++i) {
        QAccessibleInterface* child = records->child(i);
        if (child->role() == QAccessible::Table)
            table = child->tableInterface();
        if (child->role() == QAccessible::Button)
            ok = child;
    }
    QCOMPARE(records->childCount(), 2);
    // Checked before either pointer is used, as the loop leaves null for a role it doesn't meet.
    QVERIFY(table && ok);
    QCOMPARE(ok->text(QAccessible::Name), QStringLiteral("OK"));
    QCOMPARE(table->rowCount(), 10);
    QCOMPARE(table->columnCount(), 2);
    // A row's first cell reads the whole row: its place, the name and the score.
    QCOMPARE(table->cellAt(0, 0)->text(QAccessible::Name), QStringLiteral("1. Petya, 42"));
    QCOMPARE(table->cellAt(0, 1)->text(QAccessible::Name), QStringLiteral("42"));
    // An empty name is read as a word, so the row isn't heard as a bare number and score.
    QCOMPARE(table->cellAt(1, 0)->text(QAccessible::Name), QStringLiteral("2. пусто, 42"));
    QCOMPARE(table->columnDescription(1), QStringLiteral("Результат"));
}

void TestAccessibility::noticesWaitForAssistiveTechnology() {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QSKIP("Qt 6.8 announces without notice widgets");
#else
    // No screen reader listens: the window has no notice widgets to pay for. One that starts
    // after the game gets them.
    QVERIFY(!QAccessible::isActive());
    QVERIFY(window_->findChildren<NoticeWidget*>().isEmpty());
    QAccessible::setActive(true);
    // No events run in between, so the widgets must be created within setActive() itself.
    const QList<NoticeWidget*> notices = window_->findChildren<NoticeWidget*>();
    // Switched off before the checks, since a failing one returns at once and would leave
    // accessibility active. The notices must outlive the switch, as they are used below.
    QAccessible::setActive(false);
    QCOMPARE(notices.size(), 3);
    for (NoticeWidget* notice : notices)
        QVERIFY(notice->isHidden());
#endif
}

QTEST_MAIN(TestAccessibility)
#include "tst_mainwindow_accessibility.moc"
