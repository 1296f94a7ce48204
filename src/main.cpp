#include "mainwindow/frmvuk.h"
#include "mainwindow/GameApplication.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    vuklan::GameApplication game;
    auto* window = new vuklan::frmvuk(game.random(), game.dialogs());
    window->show();
    return app.exec();
}
