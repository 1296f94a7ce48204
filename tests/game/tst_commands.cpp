// SPDX-License-Identifier: GPL-3.0-or-later
// The menu, the give-up and the pointer feedback, as rules: each menu label runs its command
// alone, and the clickable labels light up and go back exactly as the pointer path says.

#include "forms/Conversions.h"
#include "GameFixture.h"
#include "texts/Texts.h"

#include <QTest>

using namespace vuklan;

namespace {
// Records what the commands asked of the windows.
class RecordingWindows final : public GameWindows {
public:
    QStringList calls;
    void showRecordsWindow() override { calls << QStringLiteral("records"); }
    void enterResultOf(double remaining) override {
        calls << QStringLiteral("give up ") + numberToText(remaining);
    }
    void closeMainWindow() override { calls << QStringLiteral("unload"); }
};

// The windows come first, so that they are made before the game that keeps them.
struct WithWindows {
    RecordingWindows windows;
};

struct Fixture : WithWindows, GameFixture {
    Fixture() : GameFixture(&windows, {0.0}) {}
};

// What the pointer feedback shows: "Label8:k" lit, "Label3", "Label9"; "plain" for white.
QStringList lit(const GameState& state) {
    QStringList on;
    for (int k = 0; k < kMenuLabels; ++k) {
        const LabelState& menu = state.label(Control::Menu, k);
        if (menu.back == colors::Blue && menu.fore == colors::White)
            on << QStringLiteral("Label8:%1").arg(k);
        else if (menu.back != colors::SystemWindow)
            Q_ASSERT(menu.back == colors::White && menu.fore == colors::Blue);
    }
    if (state.label(Control::Skip).back == colors::Yellow)
        on << QStringLiteral("Label3");
    if (state.label(Control::GiveUp).back == colors::Yellow)
        on << QStringLiteral("Label9");
    return on;
}
} // namespace

class TestCommands : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void menu_data();
    void menu();
    void giveUpPassesTheCounter();
    void feedback_data();
    void feedback();
    void eachLabelHoldsItsOwnState();
};

void TestCommands::menu_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("reseeds"); // a new game deals
    // The help text's words are checked against the design with every other text, in
    // tst_frmvuk_layout's textsAsDesigned.
    const QString help = texts::HelpText;
    QTest::newRow("Новая игра") << kMenuNewGame << QStringList{} << QStringList{} << 1;
    QTest::newRow("Справка") << kMenuHelp << QStringList{} << QStringList{help} << 0;
    QTest::newRow("Рекорды") << kMenuRecords << QStringList{"records"} << QStringList{} << 0;
    QTest::newRow("Выход") << kMenuExit << QStringList{"unload"} << QStringList{} << 0;
}

void TestCommands::menu() {
    QFETCH(int, index);
    QFETCH(QStringList, calls);
    QFETCH(QStringList, messages);
    QFETCH(int, reseeds);
    Fixture f;
    f.form.state.setCaption(Control::SkipsLeft, 0, QStringLiteral("1"));
    f.form.hoverMenu(std::int16_t(index));
    f.form.menuCommand(std::int16_t(index));
    QCOMPARE(f.windows.calls, calls);
    QCOMPARE(f.dialogs.messages, messages);
    QCOMPARE(f.random.reseeds(), reseeds);
    // Only a new game sets the skips back; no command touches the menu's colours.
    QCOMPARE(f.form.state.label(Control::SkipsLeft).caption,
             index == kMenuNewGame ? QStringLiteral("3") : QStringLiteral("1"));
    QCOMPARE(lit(f.form.state), QStringList{QStringLiteral("Label8:%1").arg(index)});
}

void TestCommands::giveUpPassesTheCounter() {
    Fixture f;
    f.form.state.pieceKind = 4;
    f.form.markAt(0);
    f.form.pressOnField(mouse_button::Left);
    f.form.giveUp();
    QCOMPARE(f.windows.calls, QStringList{"give up 99"});
    QCOMPARE(f.form.countClosed(), 99); // the give-up changes nothing here
}

void TestCommands::feedback_data() {
    QTest::addColumn<QStringList>("path"); // "Label8:k", "Label3", "Label9", "form", "square"
    QTest::addColumn<QStringList>("lit");
    QTest::newRow("menu label") << QStringList{"Label8:2"} << QStringList{"Label8:2"};
    QTest::newRow("menu to the next")
        << QStringList{"Label8:0", "Label8:1"} << QStringList{"Label8:1"};
    QTest::newRow("menu keeps the others") << QStringList{"Label3", "Label9", "Label8:3"}
                                           << QStringList{"Label8:3", "Label3", "Label9"};
    QTest::newRow("a square clears nothing")
        << QStringList{"Label3", "Label8:1", "square"} << QStringList{"Label8:1", "Label3"};
    QTest::newRow("the background clears all")
        << QStringList{"Label3", "Label9", "Label8:0", "form"} << QStringList{};
}

void TestCommands::feedback() {
    QFETCH(QStringList, path);
    QFETCH(QStringList, lit);
    Fixture f;
    f.form.state.pieceKind = 0;
    f.form.markAt(40);
    for (const QString& step : path) {
        if (step.startsWith(QLatin1String("Label8:")))
            f.form.hoverMenu(std::int16_t(step.mid(7).toInt()));
        else if (step == QLatin1String("Label3"))
            f.form.hoverSkip();
        else if (step == QLatin1String("Label9"))
            f.form.hoverGiveUp();
        else if (step == QLatin1String("form"))
            f.form.hoverBackground();
        else
            f.form.markAt(73);
    }
    QCOMPARE(::lit(f.form.state), lit);
    // The texts of the skip and give-up labels keep their colours; the field keeps its marks
    // unless a square was crossed.
    QCOMPARE(f.form.state.label(Control::Skip).fore, colors::SystemWindowText);
    QCOMPARE(f.form.state.label(Control::GiveUp).fore, colors::Red);
    const int marked = path.contains(QStringLiteral("square")) ? 73 : 40;
    QCOMPARE(f.form.state.squareColor(marked), colors::Blue);
}

void TestCommands::eachLabelHoldsItsOwnState() {
    // A change to one label reaches no other, and the window hears of that one alone; an index
    // outside a control array names no other label.
    struct Heard final : StateObserver {
        QStringList changes;
        void squareChanged(int square) override {
            changes << QStringLiteral("square %1").arg(square);
        }
        void labelChanged(Control control, int index) override {
            changes << QStringLiteral("%1:%2").arg(int(control)).arg(index);
        }
    };
    const std::pair<Control, int> arrays[] = {{Control::PreviewCell, 16}, {Control::Skip, 1},
                                              {Control::SkipsLeft, 1},    {Control::Remaining, 1},
                                              {Control::Menu, 4},         {Control::GiveUp, 1}};
    for (auto [control, count] : arrays) {
        for (int index = 0; index < count; ++index) {
            GameState state;
            Heard heard;
            state.setObserver(&heard);
            QVERIFY(state.setCaption(control, index, QStringLiteral("x")));
            QVERIFY(state.setForeColor(control, index, colors::Yellow));
            const QString name = QStringLiteral("%1:%2").arg(int(control)).arg(index);
            QCOMPARE(heard.changes, (QStringList{name, name}));
            for (auto [other, otherCount] : arrays)
                for (int i = 0; i < otherCount; ++i)
                    if (other != control || i != index)
                        QVERIFY(state.label(other, i).caption != QLatin1String("x") &&
                                state.label(other, i).fore != colors::Yellow);
            state.setObserver(nullptr);
        }
        const GameState state;
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, state.label(control, count));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, state.label(control, -1));
    }
}

QTEST_GUILESS_MAIN(TestCommands)
#include "tst_commands.moc"
