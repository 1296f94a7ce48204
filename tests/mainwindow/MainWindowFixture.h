// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the tests of the main window share: a fresh window for each test, in a game folder of its
// own, with scripted boxes and generator, and real pointer events at the controls' places.

#include "forms/Fonts.h"
#include "forms/widgets/FormGrid.h"
#include "forms/widgets/FormLabel.h"
#include "GameFixture.h"
#include "GameFolder.h"
#include "mainwindow/MainWindow.h"
#include "records/window/RecordsWindow.h"
#include "ScriptedDialogs.h"
#include "ScriptedRandom.h"
#include "WidgetHelpers.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QWindow>

namespace vuklan {

class MainWindowFixture {
protected:
    // For initTestCase: the fonts as the game names them.
    static void setUpFonts() {
        installFontSubstitutes();
        QApplication::setFont(designFont(FontId::Window));
    }
    // For init: the window as it starts, shown, in an empty game folder.
    void openWindow() {
        dialogs_ = ScriptedDialogs{};
        random_ = ScriptedRandom({0.0}); // the first piece: the lying bar of four
        QVERIFY(folder_.enter());
        window_ = new MainWindow(random_, dialogs_, records_);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_));
    }
    // For cleanup: every window closed, the folder emptied.
    void closeWindows() {
        delete window_;
        if (RecordsWindow* records = records_.window())
            records->close();
        settle();
        folder_.leave();
    }

    // The centre of a control, in the window's coordinates.
    QPoint at(const char* name, int index = 0) const {
        return window_->control(name, index)->geometry().center();
    }
    void move(QPoint p) { QTest::mouseMove(window_->windowHandle(), p); }
    void click(QPoint p, Qt::MouseButton button = Qt::LeftButton) {
        move(p);
        QTest::mouseClick(window_->windowHandle(), button, {}, p);
    }
    QColor pixel(QPoint p) const { return window_->grab().toImage().pixelColor(p); }
    GameState& state() { return window_->form().state; }
    // The squares shown in blue: where the piece would go.
    QList<int> marked() { return blueSquares(state()); }

    GameFolder folder_;
    ScriptedDialogs dialogs_;
    ScriptedRandom random_;
    RecordsWindowHolder records_{dialogs_};
    QPointer<MainWindow> window_;
};

} // namespace vuklan
