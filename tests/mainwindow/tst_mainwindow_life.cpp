// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's life: the exit with and without the records window, the session save, and
// the size limits.

#include "app/GameApplication.h"
#include "MainWindowFixture.h"
#include "records/RecordsFile.h"
#include "texts/Texts.h"

#include <QFile>

#include <cstddef>

using namespace vuklan;

class TestWindowLife : public QObject, private MainWindowFixture {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { setUpFonts(); }
    void init() { openWindow(); }
    void cleanup() { closeWindows(); }

    void exitWithAndWithoutRecordsWindow();
    void sessionSaveWritesTheOpenTable();
    void sizeLimits();
};

void TestWindowLife::exitWithAndWithoutRecordsWindow() {
    // The program ends when no window is left; what is left is what the tests look at.
    auto windowsLeft = [] {
        int count = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            count += w->isVisible();
        return count;
    };
    click(at("Label8", 2));
    QVERIFY(records_.window());
    click(at("Label8", 3));
    settle();
    QVERIFY(!window_);
    QVERIFY(records_.window() && records_.window()->isVisible());
    QCOMPARE(windowsLeft(), 1);
    records_.window()->close();
    settle();
    QCOMPARE(windowsLeft(), 0);
    QVERIFY(QFile::exists(texts::RecordsFileName));

    // Alone, "Выход" closes the last window; the close box does the same.
    for (bool closeBox : {false, true}) {
        window_ = new MainWindow(random_, dialogs_, records_);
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
    QVERIFY(!records_.window());
}

void TestWindowLife::sessionSaveWritesTheOpenTable() {
    // The game as the program makes it: the records window is the application's.
    GameApplication game;
    delete window_;
    window_ = new MainWindow(random_, dialogs_, game.records());
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_));
    click(at("Label8", 2));
    RecordsWindow* records = game.records().window();
    QVERIFY(records);
    QVERIFY(!QFile::exists(texts::RecordsFileName));
    records->form().state.setName(4, QStringLiteral("Игрок"));
    // As the session manager asks it: through the application's signal. The game's handler
    // never looks at the manager, so a stand-in for it will do.
    alignas(std::max_align_t) char manager[256] = {};
    QVERIFY(QMetaObject::invokeMethod(qApp, "commitDataRequest", Qt::DirectConnection,
                                      QGenericArgument("QSessionManager&", manager)));
    QCOMPARE(readRecordsFile(texts::RecordsFileName).table.names[4], QStringLiteral("Игрок"));
    QVERIFY(game.records().window() == records && records->isVisible()); // the game goes on
    delete window_; // before the application it was made with
}

void TestWindowLife::sizeLimits() {
    window_->showMaximized();
    QCoreApplication::processEvents();
    QVERIFY(!(window_->windowState() & Qt::WindowMaximized));
    QVERIFY(window_->width() <= 338 && window_->height() <= 315);

    window_->resize(500, 500);
    QCOMPARE(window_->size(), QSize(338, 315));

    window_->resize(200, 150);
    QCOMPARE(window_->size(), QSize(200, 150));
    QCOMPARE(window_->control("Label8", 3)->geometry(), QRect(238, 238, 85, 22));
}

QTEST_MAIN(TestWindowLife)
#include "tst_mainwindow_life.moc"
