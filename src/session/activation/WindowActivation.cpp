// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/activation/WindowActivation.h"

#include "forms/Platform.h"
#include "xdg-activation-v1-client-protocol.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QGuiApplication>
#include <qpa/qplatformnativeinterface.h>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <wayland-client.h>
#include <xcb/xcb.h>

namespace vuklan {

namespace {
void registryGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface,
                    uint32_t /*version*/) {
    if (std::strcmp(interface, xdg_activation_v1_interface.name) == 0)
        *static_cast<xdg_activation_v1**>(data) = static_cast<xdg_activation_v1*>(
            wl_registry_bind(registry, name, &xdg_activation_v1_interface, 1));
}

void registryGlobalRemove(void* /*data*/, wl_registry* /*registry*/, uint32_t /*name*/) {}

const wl_registry_listener kRegistryListener{registryGlobal, registryGlobalRemove};

void tokenDone(void* data, xdg_activation_token_v1* /*token*/, const char* value) {
    *static_cast<QByteArray*>(data) = value;
}

const xdg_activation_token_v1_listener kTokenListener{tokenDone};

wl_surface* surfaceOf(QWindow* window) {
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    return window != nullptr && window->handle() != nullptr && native != nullptr
               ? static_cast<wl_surface*>(native->nativeResourceForWindow("surface", window))
               : nullptr;
}

// The presses of the pointer's buttons on the game's windows, seen on a wl_pointer of the game's
// own: the serial that the compositor gave the last one, and the window it was on. Qt keeps
// only the serial of the last event, which after a click is the release's.
class PointerPresses {
public:
    static PointerPresses* instance() {
        // Made once, with the first box, and kept: the pointer stays with Qt's connection.
        static PointerPresses* const presses = [] {
            QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
            auto* seat =
                native != nullptr
                    ? static_cast<wl_seat*>(native->nativeResourceForIntegration("wl_seat"))
                    : nullptr;
            return seat != nullptr ? new PointerPresses(seat) : nullptr;
        }();
        return presses;
    }

    // The last press's serial and window, where the player's last input was that press or its
    // release (Qt's serial is the one of the last input event).
    std::pair<uint32_t, QWindow*> lastInput(uint32_t qtSerial) const {
        if (window_ && (qtSerial == serial_ || qtSerial == releaseSerial_))
            return {serial_, window_};
        return {qtSerial, nullptr};
    }

    std::function<void(QWindow*)> pressed;

private:
    explicit PointerPresses(wl_seat* seat) {
        // On the seat's queue, which Qt dispatches on this thread; every event of every version
        // goes through the one dispatcher.
        wl_pointer* pointer = wl_seat_get_pointer(seat);
        wl_proxy_add_dispatcher(reinterpret_cast<wl_proxy*>(pointer), &PointerPresses::event,
                                nullptr, this);
    }

    static int event(const void* /*implementation*/, void* target, uint32_t opcode,
                     const wl_message* /*message*/, wl_argument* args) {
        constexpr uint32_t kEnter = 0, kLeave = 1, kButton = 3;
        auto* self =
            static_cast<PointerPresses*>(wl_proxy_get_user_data(static_cast<wl_proxy*>(target)));
        if (opcode == kEnter)
            self->under_ = reinterpret_cast<wl_surface*>(args[1].o);
        else if (opcode == kLeave)
            self->under_ = nullptr;
        else if (opcode == kButton && args[3].u == WL_POINTER_BUTTON_STATE_PRESSED)
            self->press(args[0].u);
        else if (opcode == kButton)
            self->releaseSerial_ = args[0].u;
        return 0;
    }

    void press(uint32_t pressSerial) {
        QWindow* on = nullptr;
        for (QWindow* window : QGuiApplication::topLevelWindows())
            if (under_ != nullptr && surfaceOf(window) == under_)
                on = window;
        window_ = on;
        serial_ = pressSerial;
        releaseSerial_ = pressSerial;
        if (on == nullptr)
            return;
        // Told after Qt's own turn with the press.
        QTimer::singleShot(0, qApp, [this, on = QPointer<QWindow>(on)] {
            if (on && pressed)
                pressed(on);
        });
    }

    wl_surface* under_ = nullptr;
    QPointer<QWindow> window_; // of the last press
    uint32_t serial_ = 0;
    uint32_t releaseSerial_ = 0;
};

// xdg-activation on Qt's own Wayland connection, for one window's surface. Its objects live on
// an event queue of their own, so that Qt's event handling never sees them.
class WaylandActivation {
public:
    explicit WaylandActivation(QWindow* window) {
        QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
        if (window == nullptr || native == nullptr || !onWayland())
            return;
        display_ = static_cast<wl_display*>(native->nativeResourceForIntegration("wl_display"));
        surface_ = static_cast<wl_surface*>(native->nativeResourceForWindow("surface", window));
        if (display_ == nullptr || surface_ == nullptr)
            return;
        queue_ = wl_display_create_queue(display_);
        auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display_));
        wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), queue_);
        registry_ = wl_display_get_registry(wrapper);
        wl_proxy_wrapper_destroy(wrapper);
        wl_registry_add_listener(registry_, &kRegistryListener, &activation_);
        wl_display_roundtrip_queue(display_, queue_);
    }
    ~WaylandActivation() {
        if (activation_ != nullptr)
            xdg_activation_v1_destroy(activation_);
        if (registry_ != nullptr)
            wl_registry_destroy(registry_);
        if (display_ != nullptr)
            wl_display_flush(display_);
        if (queue_ != nullptr)
            wl_event_queue_destroy(queue_);
    }
    WaylandActivation(const WaylandActivation&) = delete;
    WaylandActivation& operator=(const WaylandActivation&) = delete;

    bool usable() const { return activation_ != nullptr; }

    void activate(const QByteArray& token) {
        xdg_activation_v1_activate(activation_, token.constData(), surface_);
    }

    // A token of the game's own. With no input event behind it (no from), the compositor grants
    // it at most as a mark that the window wants attention; with the player's last press on a
    // window of the game, or else the last input to the window from, which has the keyboard, it
    // is as good as the player's own click.
    QByteArray ownToken(QWindow* from = nullptr) {
        QByteArray value;
        xdg_activation_token_v1* token = xdg_activation_v1_get_activation_token(activation_);
        xdg_activation_token_v1_add_listener(token, &kTokenListener, &value);
        wl_surface* surface = surface_;
        if (from != nullptr) {
            QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
            auto* seat = static_cast<wl_seat*>(native->nativeResourceForIntegration("wl_seat"));
            auto serial = uint32_t(
                reinterpret_cast<quintptr>(native->nativeResourceForIntegration("serial")));
            wl_surface* fromSurface = surfaceOf(from);
            if (const PointerPresses* presses = PointerPresses::instance()) {
                const auto [pressSerial, pressed] = presses->lastInput(serial);
                if (pressed != nullptr) {
                    serial = pressSerial;
                    fromSurface = surfaceOf(pressed);
                }
            }
            if (seat != nullptr && fromSurface != nullptr) {
                xdg_activation_token_v1_set_serial(token, serial, seat);
                surface = fromSurface;
            }
        }
        xdg_activation_token_v1_set_surface(token, surface);
        const QByteArray appId = QGuiApplication::desktopFileName().toUtf8();
        if (!appId.isEmpty())
            xdg_activation_token_v1_set_app_id(token, appId.constData());
        xdg_activation_token_v1_commit(token);
        for (int round = 0; round < 3 && value.isEmpty(); ++round)
            if (wl_display_roundtrip_queue(display_, queue_) < 0)
                break;
        xdg_activation_token_v1_destroy(token);
        return value;
    }

private:
    wl_display* display_ = nullptr;
    wl_surface* surface_ = nullptr;
    wl_event_queue* queue_ = nullptr;
    wl_registry* registry_ = nullptr;
    xdg_activation_v1* activation_ = nullptr;
};

// A startup notification message is sent to the root window in pieces of 20 bytes, the first as
// _NET_STARTUP_INFO_BEGIN and the rest as _NET_STARTUP_INFO, ended by a zero byte.
xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return value;
}

xcb_connection_t* x11Connection() {
    if (!onX11())
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

xcb_window_t rootWindow(xcb_connection_t* connection) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    return screen != nullptr ? screen->root : xcb_window_t(XCB_WINDOW_NONE);
}

// The window that the window manager has made active (its _NET_ACTIVE_WINDOW), or where there is
// no such window manager, the one with the keyboard; none where neither can be read.
std::optional<xcb_window_t> desktopActiveWindow(xcb_connection_t* connection) {
    const xcb_atom_t active = atom(connection, "_NET_ACTIVE_WINDOW");
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, rootWindow(connection), active, XCB_ATOM_WINDOW, 0, 1),
        nullptr);
    std::optional<xcb_window_t> window;
    if (reply != nullptr && reply->format == 32 && xcb_get_property_value_length(reply) >= 4)
        window = *static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
    std::free(reply);
    if (window)
        return window;
    xcb_get_input_focus_reply_t* focus =
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
    if (focus != nullptr)
        window = focus->focus;
    std::free(focus);
    return window;
}

// Sets or clears the urgency flag of the window's WM_HINTS, keeping the rest as Qt wrote it.
void setUrgencyHint(xcb_connection_t* connection, xcb_window_t window, bool urgent) {
    constexpr uint32_t kUrgencyHint = 1U << 8;
    std::array<uint32_t, 9> hints{}; // flags, input, initial state, icon ..., window group
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, window, XCB_ATOM_WM_HINTS,
                                                XCB_ATOM_WM_HINTS, 0, hints.size()),
                               nullptr);
    if (reply != nullptr && reply->format == 32)
        std::memcpy(hints.data(), xcb_get_property_value(reply),
                    std::min(std::size_t(xcb_get_property_value_length(reply)), sizeof hints));
    std::free(reply);
    hints[0] = urgent ? hints[0] | kUrgencyHint : hints[0] & ~kUrgencyHint;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_HINTS,
                        XCB_ATOM_WM_HINTS, 32, hints.size(), hints.data());
    xcb_flush(connection);
}

// Clears the window's urgency once the window manager makes it active: it says so by changing
// _NET_ACTIVE_WINDOW on the root window. (Qt's own idea of the active window is no guide: Qt
// takes its own request for the front, which the window manager may refuse, as the answer.)
class UrgencyUntilActive final : public QObject, public QAbstractNativeEventFilter {
public:
    // Its name among the window's children, where the window finds the one it has.
    static QString name() { return QStringLiteral("vuklan-urgency-until-active"); }

    UrgencyUntilActive(QWindow* window, xcb_window_t id, xcb_atom_t active)
        : QObject(window), window_(id), active_(active) {
        setObjectName(name());
        qApp->installNativeEventFilter(this);
    }
    ~UrgencyUntilActive() override { qApp->removeNativeEventFilter(this); }
    UrgencyUntilActive(const UrgencyUntilActive&) = delete;
    UrgencyUntilActive& operator=(const UrgencyUntilActive&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if (eventType != "xcb_generic_event_t" ||
            (event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY ||
            reinterpret_cast<const xcb_property_notify_event_t*>(event)->atom != active_)
            return false;
        xcb_connection_t* connection = x11Connection();
        if (connection != nullptr && desktopActiveWindow(connection) == window_) {
            setUrgencyHint(connection, window_, false);
            deleteLater();
        }
        return false;
    }

private:
    xcb_window_t window_;
    xcb_atom_t active_;
};

QByteArray quoted(const QByteArray& value) {
    QByteArray out = "\"";
    for (const char c : value) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + '"';
}
} // namespace

bool activateWithToken(QWindow* window, const QByteArray& token) {
    if (token.isEmpty() || token.contains('\0'))
        return false;
    WaylandActivation wayland(window);
    if (!wayland.usable())
        return false;
    wayland.activate(token);
    return true;
}

bool activateWithLaunchTime(QWindow* window, const QByteArray& startupId) {
    xcb_connection_t* connection = x11Connection();
    const qsizetype at = startupId.lastIndexOf("_TIME");
    bool valid = false;
    const uint launched = at >= 0 ? startupId.mid(at + 5).toUInt(&valid) : 0;
    if (window == nullptr || connection == nullptr || !valid)
        return false;
    const xcb_atom_t active = atom(connection, "_NET_ACTIVE_WINDOW");
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (active == XCB_ATOM_NONE || screen == nullptr)
        return false;
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = xcb_window_t(window->winId());
    event.type = active;
    event.data.data32[0] = 1; // asked by an application
    event.data.data32[1] = launched;
    event.data.data32[2] = XCB_NONE;
    xcb_send_event(connection, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(connection);
    return true;
}

void askForAttention(QWindow* window) {
    if (window == nullptr)
        return;
    if (xcb_connection_t* connection = x11Connection()) {
        // Window managers differ in which of the two they show; Qt's alert sets only the state.
        window->alert(0);
        const auto id = xcb_window_t(window->winId());
        setUrgencyHint(connection, id, true);
        // By name: Qt 6.8 finds children by type only for classes that moc has seen.
        if (window->findChild<QObject*>(UrgencyUntilActive::name(), Qt::FindDirectChildrenOnly) ==
            nullptr)
            new UrgencyUntilActive(window, id, atom(connection, "_NET_ACTIVE_WINDOW"));
        return;
    }
    // Qt 6.4's alert does nothing on Wayland.
    WaylandActivation wayland(window);
    if (!wayland.usable()) {
        window->alert(0);
        return;
    }
    const QByteArray token = wayland.ownToken();
    if (!token.isEmpty())
        wayland.activate(token);
}

bool activeOnDesktop(QWindow* window) {
    if (window == nullptr)
        return false;
    if (xcb_connection_t* connection = x11Connection())
        return desktopActiveWindow(connection) == xcb_window_t(window->winId());
    return window->isActive();
}

void watchPointerPresses(std::function<void(QWindow*)> pressed) {
    if (!onWayland())
        return;
    if (PointerPresses* presses = PointerPresses::instance())
        presses->pressed = std::move(pressed);
}

bool activateAfterInput(QWindow* window, QWindow* focused) {
    WaylandActivation wayland(window);
    if (focused == nullptr || !wayland.usable())
        return false;
    const QByteArray token = wayland.ownToken(focused);
    if (token.isEmpty())
        return false;
    wayland.activate(token);
    return true;
}

bool endStartupNotification(QWindow* window, const QByteArray& startupId) {
    xcb_connection_t* connection = x11Connection();
    if (window == nullptr || startupId.isEmpty() || startupId.contains('\0') ||
        connection == nullptr)
        return false;
    const xcb_atom_t begin = atom(connection, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = atom(connection, "_NET_STARTUP_INFO");
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (begin == XCB_ATOM_NONE || more == XCB_ATOM_NONE || screen == nullptr)
        return false;

    const QByteArray message = "remove: ID=" + quoted(startupId);
    // With its ending zero byte.
    for (qsizetype at = 0; at <= message.size(); at += 20) {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 8;
        event.window = xcb_window_t(window->winId());
        event.type = at == 0 ? begin : more;
        const QByteArray piece = message.mid(at, 20);
        std::memcpy(event.data.data8, piece.constData(), std::size_t(piece.size()));
        xcb_send_event(connection, 0, screen->root, XCB_EVENT_MASK_PROPERTY_CHANGE,
                       reinterpret_cast<const char*>(&event));
    }
    xcb_flush(connection);
    return true;
}

} // namespace vuklan
