// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/GameApplication.h"

#include "records/frmbre.h"
#include "runtime/Fonts.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QLibraryInfo>
#include <QLocale>
#include <QPixmap>
#include <QTranslator>

namespace vuklan {

namespace {
// An open records window is closed as by its close box, so that its table reaches the file.
void closeRecordsWindow() {
    if (frmbre* window = frmbre::loaded())
        window->close();
}
} // namespace

GameApplication::GameApplication() {
    installFontSubstitutes();
    QApplication::setFont(designFont(FontId::Window));
    // The icon read as the PNG it is: asked to find out the format itself, the reader would load
    // every image plugin there is to ask each one.
    QImageReader icon(QStringLiteral(":/vuklan.png"), "png");
    icon.setAutoDetectImageFormat(false);
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(icon.read())));
    // Lets the desktop match the windows with the menu entry (on Wayland, their app id).
    QGuiApplication::setDesktopFileName(QStringLiteral("org.vuklan.Vuklan"));

    translator_ = new QTranslator(this);
    if (translator_->load(QLocale(QLocale::Russian), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator_);

    QObject::connect(&signals_, &QuitSignals::quitRequested, qApp, [] {
        QApplication::closeAllWindows();
        QCoreApplication::quit();
    });
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, &closeRecordsWindow);
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, qApp, &GameApplication::commitData);
}

void GameApplication::bringToFront([[maybe_unused]] const QString& activationToken,
                                   [[maybe_unused]] const QString& startupId) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible() || !qobject_cast<FormWindow*>(window))
            continue;
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        window->raise();
        window->activateWindow();
    }
}

void GameApplication::commitData() {
    if (frmbre* window = frmbre::loaded())
        window->form().WriteRecords();
}

} // namespace vuklan
