// SPDX-License-Identifier: GPL-3.0-or-later
// The records' show and give-up as rules, on a window that records what it is asked: the order of
// the steps, and nothing more done once the window is gone while a box is open.

#include "FileHelpers.h"
#include "GameFolder.h"
#include "NotAFile.h"
#include "records/RecordsFile.h"
#include "records/RecordsFlow.h"
#include "records/RecordsRules.h"
#include "RecordsTables.h"
#include "ScriptedDialogs.h"
#include "texts/Texts.h"

#include <QFileInfo>
#include <QTest>

#include <memory>

using namespace vuklan;

namespace {
// A records window without widgets: it says in `calls` what it was asked, and where its rules
// stood then.
class RecordingWindows final : public RecordsWindows {
public:
    explicit RecordingWindows(Dialogs& dialogs) : dialogs_(dialogs) {}

    QStringList calls;

    RecordsRules* loaded() override {
        return rules_ && rules_->stage() != RecordsStage::Unloading ? rules_.get() : nullptr;
    }
    RecordsRules& load() override {
        calls << QStringLiteral("load");
        rules_ = std::make_unique<RecordsRules>(dialogs_);
        return *rules_;
    }
    bool isOpen() const override { return rules_ != nullptr; }
    void show() override { calls << QStringLiteral("show (%1)").arg(stage()); }
    void announce(const QString& text) override { calls << QStringLiteral("announce ") + text; }

    // The window is closed and destroyed, as when the program is ended from outside.
    void close() {
        rules_->windowClosing();
        rules_.reset();
        calls << QStringLiteral("gone");
    }
    QString stage() const {
        if (!rules_)
            return QStringLiteral("gone");
        switch (rules_->stage()) {
        case RecordsStage::Closed:
            return QStringLiteral("closed");
        case RecordsStage::Open:
            return QStringLiteral("open");
        case RecordsStage::WaitingForName:
            return QStringLiteral("waiting for the name");
        case RecordsStage::Unloading:
            return QStringLiteral("unloading");
        }
        return {};
    }

private:
    Dialogs& dialogs_;
    std::unique_ptr<RecordsRules> rules_;
};

struct Fixture {
    ScriptedDialogs dialogs;
    RecordingWindows windows{dialogs};
    RecordsFlow flow{windows, dialogs};

    // Every box goes into the calls too, by its first words, and the window is closed while the
    // box that starts with `closeWhile` is open.
    explicit Fixture(const QString& closeWhile) {
        dialogs.whileOpen = [this, closeWhile](const QString& text) {
            windows.calls << QStringLiteral("box %1 (%2)")
                                 .arg(text.section(QLatin1Char(' '), 0, 2), windows.stage());
            if (!closeWhile.isEmpty() && text.startsWith(closeWhile))
                windows.close();
        };
    }
};

enum class FileAtStart { Table, Missing, Folder };

// Puts the records file there as the case wants it.
bool prepare(FileAtStart file) {
    switch (file) {
    case FileAtStart::Table:
        return writeFile(texts::RecordsFileName, tableFile());
    case FileAtStart::Missing:
        return true;
    case FileAtStart::Folder:
        return makeNotAFile(texts::RecordsFileName, NotAFile::Folder);
    }
    return false;
}

// The names as the records file holds them now; none where it cannot be read.
QStringList storedNames() {
    const RecordsRead read = readRecordsFile(texts::RecordsFileName);
    if (read.status == ReadStatus::Unreadable)
        return {};
    return QStringList(read.table.names.begin(), read.table.names.end());
}

QStringList withNameAt(int row, const QString& name) {
    QStringList names = kNames;
    names.insert(row, name);
    names.removeLast();
    return names;
}
} // namespace

Q_DECLARE_METATYPE(FileAtStart)

class TestRecordsFlow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { QVERIFY(folder_.enter()); }
    void cleanup() { folder_.leave(); }

    void giveUp_data();
    void giveUp();
    void showRecords_data();
    void showRecords();
    void openingAgainStoresTheTableFirst();

private:
    GameFolder folder_;
};

void TestRecordsFlow::giveUp_data() {
    QTest::addColumn<FileAtStart>("file");
    QTest::addColumn<double>("result");
    QTest::addColumn<QString>("closeWhile"); // the box during which the window goes
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QStringList>("stored"); // the names in the file afterwards

    const QString named = QStringLiteral("Петя");
    const QString asked = QStringLiteral("box Ваше имя (waiting for the name)");
    const QString unreadable = QStringLiteral("box Не удалось прочитать (open)");
    QTest::newRow("ranks") << FileAtStart::Table << 25.0 << QString()
                           << QStringList{"load", "show (closed)", asked, "show (open)",
                                          "announce Результат 25 внесён в таблицу рекордов: место "
                                          "3."}
                           << withNameAt(2, named);
    QTest::newRow("ranks first in a new file")
        << FileAtStart::Missing << 5.0 << QString()
        << QStringList{"load", "show (closed)", asked, "show (open)",
                       "announce Результат 5 внесён в таблицу рекордов: место 1."}
        << QStringList{named, "", "", "", "", "", "", "", "", ""};
    QTest::newRow("does not rank")
        << FileAtStart::Table << 101.0 << QString()
        << QStringList{"load", "show (closed)",
                       "announce Результат 101 в таблицу рекордов не вошёл."}
        << kNames;
    QTest::newRow("unreadable file")
        << FileAtStart::Folder << 5.0 << QString()
        << QStringList{"load", "show (closed)", unreadable} << QStringList{};
    QTest::newRow("gone while the unreadable file is told")
        << FileAtStart::Folder << 5.0 << QStringLiteral("Не удалось прочитать")
        << QStringList{"load", "show (closed)", unreadable, "gone"} << QStringList{};
    // The entry is stored with an empty name, as a Cancel leaves it, and the name comes too late.
    QTest::newRow("gone while the name is asked")
        << FileAtStart::Table << 25.0 << QStringLiteral("Ваше имя")
        << QStringList{"load", "show (closed)", asked, "gone"} << withNameAt(2, QString());
}

void TestRecordsFlow::giveUp() {
    QFETCH(FileAtStart, file);
    QFETCH(double, result);
    QFETCH(QString, closeWhile);
    QFETCH(QStringList, calls);
    QFETCH(QStringList, stored);
    QVERIFY(prepare(file));
    Fixture f(closeWhile);
    f.dialogs.answers = QStringList{QStringLiteral("Петя")};
    f.flow.giveUp(result);
    QCOMPARE(f.windows.calls, calls);
    QCOMPARE(storedNames(), stored);
    if (file == FileAtStart::Folder)
        QVERIFY(QFileInfo(texts::RecordsFileName).isDir()); // never written over
}

void TestRecordsFlow::showRecords_data() {
    QTest::addColumn<FileAtStart>("file");
    QTest::addColumn<QString>("closeWhile");
    QTest::addColumn<QStringList>("calls");
    const QString unreadable = QStringLiteral("box Не удалось прочитать (open)");
    QTest::newRow("the file") << FileAtStart::Table << QString()
                              << QStringList{"load", "show (open)"};
    QTest::newRow("no file") << FileAtStart::Missing << QString()
                             << QStringList{"load", "show (open)"};
    QTest::newRow("unreadable file")
        << FileAtStart::Folder << QString() << QStringList{"load", unreadable, "show (open)"};
    QTest::newRow("gone while the unreadable file is told")
        << FileAtStart::Folder << QStringLiteral("Не удалось прочитать")
        << QStringList{"load", unreadable, "gone"};
}

void TestRecordsFlow::showRecords() {
    QFETCH(FileAtStart, file);
    QFETCH(QString, closeWhile);
    QFETCH(QStringList, calls);
    QVERIFY(prepare(file));
    Fixture f(closeWhile);
    f.flow.showRecords();
    QCOMPARE(f.windows.calls, calls);
    QCOMPARE(f.dialogs.prompts, QStringList{});
}

void TestRecordsFlow::openingAgainStoresTheTableFirst() {
    // What was changed in the open window reaches the file before the file is read into the same
    // window again, for "Рекорды" and "Сдаюсь" alike.
    QVERIFY(prepare(FileAtStart::Table));
    Fixture f{QString()};
    f.flow.showRecords();
    RecordsRules* open = f.windows.loaded();
    QVERIFY(open);
    open->state.setName(0, QStringLiteral("Ж"));
    f.flow.showRecords();
    QCOMPARE(f.windows.loaded(), open);
    QCOMPARE(open->state.table().names[0], QStringLiteral("Ж"));
    open->state.setName(1, QStringLiteral("Ё"));
    f.flow.giveUp(101);
    QCOMPARE(f.windows.loaded(), open);
    QCOMPARE(open->state.table().names[1], QStringLiteral("Ё"));
    QCOMPARE(f.windows.calls.count(QStringLiteral("load")), 1);
    QCOMPARE(storedNames().mid(0, 3), (QStringList{"Ж", "Ё", "c"}));
}

QTEST_GUILESS_MAIN(TestRecordsFlow)
#include "tst_recordsflow.moc"
