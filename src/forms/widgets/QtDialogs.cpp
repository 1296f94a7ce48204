// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/widgets/QtDialogs.h"

#include "forms/Platform.h"
#include "forms/widgets/FormWindow.h"
#include "forms/widgets/RaiseWindow.h"
#include "session/activation/WindowActivation.h"
#include "session/Log.h"
#include "texts/Texts.h"

#include <QAbstractNativeEventFilter>
#include <QAccessible>
#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <cstdint>
#include <cstdlib>
#include <xcb/xcb.h>

namespace vuklan {

namespace {
// A box opened in the middle of a handler shows the windows as they stand at that moment.
void bringWindowsUpToDate() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible())
            window->repaint();
}

// Orca 48 may handle the key that opened a box only once the box is up: it then moves its focus
// to the box's text field without saying it, and the prompt, the field's name, goes unsaid. Once
// the box is active, the field's name is told once more; a screen reader that has already said
// the field knows the name and says nothing new.
class PromptRepeat final : public QObject {
public:
    explicit PromptRepeat(QWidget* box) : QObject(box), box_(box) {
        timer_.setSingleShot(true);
        timer_.setInterval(kSettle);
        connect(&timer_, &QTimer::timeout, this, &PromptRepeat::tellName);
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == box_ && event->type() == QEvent::WindowActivate)
            timer_.start();
        return false;
    }

private:
    void tellName() {
        if (QWidget* field = box_->focusWidget()) {
            QAccessibleEvent renamed(field, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&renamed);
        }
    }

    static constexpr int kSettle = 200; // ms: a screen reader handles the key that opened the box
    QWidget* box_;
    QTimer timer_;
};

// The box belongs to the game's window that is active, or else to one of its windows: the window
// manager then keeps the box with it (above it, minimised and brought back with it).
QWidget* owner() {
    if (QWidget* active = QApplication::activeWindow())
        return active;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && qobject_cast<FormWindow*>(window))
            return window;
    return nullptr;
}

// While a box is open, a press on a window the box blocks brings the box back to the player.
//
// Under X11 Qt drops the pointer and key presses on a blocked window, and asks for the box's
// activation only when such a window gets the focus, which does nothing for a minimised box or
// one behind another window: the player's click on the waiting game would go unanswered. The
// presses are seen here first, as the X server sends them: keys as core events, the pointer's
// buttons as events of the input extension.
//
// On Wayland the click gives the blocked window the keyboard, and Qt 6.4 then activates it, not
// the box: the keys typed next would be lost. Once Qt is done, the box asks for the keyboard back,
// with the click behind it; so it does after any press on a blocked window, which also brings a
// box back from behind other windows or minimised.
//
// The box itself is never maximised or made full screen: on Wayland Qt's own frame has the
// buttons for it (and to minimise it) whatever the box's window flags say.
class BlockedPressWatch final : public QObject, public QAbstractNativeEventFilter {
public:
    BlockedPressWatch() {
        // The box comes back after Qt's own turn with the press, not in the middle of it.
        bringBack_.setSingleShot(true);
        bringBack_.setInterval(0);
        QObject::connect(&bringBack_, &QTimer::timeout, &QtDialogs::bringOpenBoxToFront);
        qApp->installNativeEventFilter(this);
        keyboardBack_.setSingleShot(true);
        keyboardBack_.setInterval(kKeyboardBackMs);
        QObject::connect(&keyboardBack_, &QTimer::timeout, [this] {
            const QWidget* box = QApplication::activeModalWidget();
            QWindow* focus = QGuiApplication::focusWindow();
            if (box == nullptr || (focus == box->windowHandle() && !pressed_))
                return;
            pressed_ = false;
            activateAfterInput(box->windowHandle(), focus != nullptr ? focus : box->windowHandle());
        });
        if (!onWayland())
            return;
        QObject::connect(qApp, &QGuiApplication::focusWindowChanged, &keyboardBack_, [this] {
            if (blockedFocus())
                keyboardBack_.start();
        });
        watchPointerPresses([this](QWindow* on) {
            const QWidget* box = QApplication::activeModalWidget();
            if (box != nullptr && on != box->windowHandle())
                keyboardBack();
        });
    }
    ~BlockedPressWatch() override {
        watchPointerPresses({}); // nothing to stop off Wayland
        qApp->removeNativeEventFilter(this);
    }
    BlockedPressWatch(const BlockedPressWatch&) = delete;
    BlockedPressWatch& operator=(const BlockedPressWatch&) = delete;

    // Holds the box in its normal state while it is open.
    void keepNormal(QWidget* box) { box->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* box = qobject_cast<QWidget*>(watched);
        if (event->type() != QEvent::WindowStateChange || box == nullptr)
            return false;
        // Maximised or full screen, the box goes back to its size at once. (Minimised, it gives
        // the keyboard to a window it blocks, and the focus watch brings it back.)
        const Qt::WindowStates state = box->windowState();
        if (state & (Qt::WindowMaximized | Qt::WindowFullScreen))
            box->setWindowState(state & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
        return false;
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t" ||
            !isPress(*static_cast<xcb_generic_event_t*>(message)))
            return false;
        const QWidget* box = QApplication::activeModalWidget();
        if (box && (box->isMinimized() || !box->isActiveWindow()))
            bringBack_.start();
        return false; // and Qt goes on as it would
    }

private:
    // How long Qt's own activation of a clicked window takes to reach the compositor.
    static constexpr int kKeyboardBackMs = 50;

    void keyboardBack() {
        pressed_ = true;
        keyboardBack_.start();
    }

    // The window that has the keyboard while an open box should have it, or none.
    static QWindow* blockedFocus() {
        const QWidget* box = QApplication::activeModalWidget();
        QWindow* focus = QGuiApplication::focusWindow();
        return box != nullptr && focus != nullptr && box->windowHandle() != focus ? focus : nullptr;
    }

    static bool isPress(const xcb_generic_event_t& event) {
        constexpr std::uint16_t kInputButtonPress = 4; // XI_ButtonPress
        const int type = event.response_type & 0x7F;
        if (type == XCB_KEY_PRESS || type == XCB_BUTTON_PRESS)
            return true;
        const auto& generic = reinterpret_cast<const xcb_ge_generic_event_t&>(event);
        return type == XCB_GE_GENERIC && generic.extension == inputOpcode() &&
               generic.event_type == kInputButtonPress;
    }

    // The input extension's number on this display, asked once; 0 where there is none.
    static int inputOpcode() {
        static const int opcode = [] {
            const auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
            if (!x11)
                return 0;
            xcb_connection_t* connection = x11->connection();
            const char name[] = "XInputExtension";
            xcb_query_extension_reply_t* reply = xcb_query_extension_reply(
                connection, xcb_query_extension(connection, sizeof name - 1, name), nullptr);
            const int found = reply && reply->present ? reply->major_opcode : 0;
            std::free(reply);
            return found;
        }();
        return opcode;
    }

    QTimer bringBack_;
    QTimer keyboardBack_;
    bool pressed_ = false; // a press on a blocked window since the box last asked
};

// A box's frame has a title and a close button, and no button to minimise or maximise it.
constexpr Qt::WindowFlags kBoxFlags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                      Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
} // namespace

void QtDialogs::bringOpenBoxToFront() {
    QWidget* box = QApplication::activeModalWidget();
    if (!box)
        return;
    raiseWindow(box);
}

void QtDialogs::message(const QString& prompt) {
    qCInfo(lcGame).noquote() << "message box:" << prompt;
    bringWindowsUpToDate();
    BlockedPressWatch watch;
    // On the heap and watched: the owner may go while the box is open (the game ended from
    // outside), and takes the box with it.
    const QPointer<QMessageBox> box = new QMessageBox(QMessageBox::NoIcon, texts::AppTitle, prompt,
                                                      QMessageBox::Ok, owner(), kBoxFlags);
    box->setTextFormat(Qt::PlainText);
    watch.keepNormal(box);
    box->exec();
    delete box;
}

QString QtDialogs::askText(const QString& prompt) {
    qCInfo(lcGame).noquote() << "input box:" << prompt;
    bringWindowsUpToDate();
    BlockedPressWatch watch;
    const QPointer<QInputDialog> box = new QInputDialog(owner(), kBoxFlags);
    watch.keepNormal(box);
    box->setWindowTitle(texts::AppTitle);
    box->setLabelText(prompt);
    box->setInputMode(QInputDialog::TextInput);
    new PromptRepeat(box);
    const bool given = box->exec() == QDialog::Accepted && box;
    QString typed = given ? box->textValue() : QString();
    delete box;
    return typed;
}

} // namespace vuklan
