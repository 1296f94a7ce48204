// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/GameApplication.h"

#include "forms/Fonts.h"
#include "forms/Platform.h"
#include "forms/widgets/RaiseWindow.h"
#include "mainwindow/MainWindow.h"
#include "session/activation/WindowActivation.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QLibraryInfo>
#include <QLocale>
#include <QPixmap>
#include <QTimer>
#include <QTranslator>
#include <QWindow>

namespace vuklan {

namespace {
// How long a compositor has to activate the window before it is marked instead.
constexpr int kActivationWaitMs = 500;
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
    prepareActivation();

    translator_ = new QTranslator(this);
    if (translator_->load(QLocale(QLocale::Russian), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator_);

    QObject::connect(&signals_, &QuitSignals::quitRequested, qApp, [] {
        QApplication::closeAllWindows();
        QCoreApplication::quit();
    });
    // At the end, an open records table goes to the file; at the session manager's request to
    // save before the session ends, too, and the game goes on.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { records_.close(); });
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, this,
                     [this] { records_.writeRecords(); });
}

void GameApplication::bringToFront(const QString& activationToken, const QString& startupId) {
    QWidget* front = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible() || !qobject_cast<FormWindow*>(window))
            continue;
        raiseWindow(window); // shown already
        if (front == nullptr || dynamic_cast<MainWindow*>(window) != nullptr)
            front = window;
    }
    QtDialogs::bringOpenBoxToFront(); // the box the game waits for goes on top of them
    // The launcher's token goes to the window that should have the keyboard: an open box, or
    // else the main window.
    if (QWidget* box = QApplication::activeModalWidget())
        front = box;
    if (front == nullptr)
        return;
    QWindow* handle = front->windowHandle();
    endStartupNotification(handle, startupId.toUtf8());
    // On Wayland with the launcher's token; on X11 with the launch time in its startup id, or
    // else as Qt asks (above).
    const bool asked = activateWithToken(handle, activationToken.toUtf8()) ||
                       activateWithLaunchTime(handle, startupId.toUtf8()) || onX11();
    // Where nothing could be asked, or the compositor or window manager refuses (neither says
    // so), the window is at least marked as wanting attention.
    auto* wait = new QTimer(front); // goes with the window
    wait->setSingleShot(true);
    QObject::connect(wait, &QTimer::timeout, front, [front, wait] {
        wait->deleteLater();
        if (!activeOnDesktop(front->windowHandle()))
            askForAttention(front->windowHandle());
    });
    wait->start(asked ? kActivationWaitMs : 0);
}

} // namespace vuklan
