// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/GameApplication.h"
#include "mainwindow/MainWindow.h"
#include "session/SingleCopy.h"

#include <QApplication>

int main(int argc, char** argv) {
    // One game per game folder, the working directory: a second start brings the running one to
    // the front and ends, before it connects to the display or reads a font.
    vuklan::SingleCopy copy(QStringLiteral("."));
    if (copy.outcome() == vuklan::SingleCopy::Outcome::HandedOver)
        return 0;
    QApplication app(argc, argv);
    vuklan::GameApplication game;
    if (copy.outcome() == vuklan::SingleCopy::Outcome::Refused) {
        game.dialogs().message(copy.why());
        return 1;
    }
    QObject::connect(&copy, &vuklan::SingleCopy::frontRequested, &app,
                     &vuklan::GameApplication::bringToFront);
    copy.startListening();
    auto* window = new vuklan::MainWindow(game.random(), game.dialogs(), game.records());
    window->show();
    return app.exec();
}
