// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/frmvuk.h"
#include "mainwindow/GameApplication.h"
#include "runtime/SingleCopy.h"

#include <QApplication>
#include <QDir>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // One game per game folder: a second start brings the running one to the front.
    vuklan::SingleCopy copy(QDir::currentPath());
    if (copy.handedOver())
        return 0;
    vuklan::GameApplication game;
    QObject::connect(&copy, &vuklan::SingleCopy::frontRequested, &app,
                     &vuklan::GameApplication::bringToFront);
    auto* window = new vuklan::frmvuk(game.random(), game.dialogs());
    window->show();
    return app.exec();
}
