// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/WindowActivation.h"

#include "xdg-activation-v1-client-protocol.h"

#include <QByteArray>
#include <QGuiApplication>
#include <qpa/qplatformnativeinterface.h>
#include <QWindow>

#include <cstdlib>
#include <cstring>
#include <wayland-client.h>
#include <xcb/xcb.h>

namespace vuklan {

namespace {
// Brings a window to the front or marks it as wanting attention through xdg-activation on Wayland,
// and ends a startup notification on X11. Each Wayland entry point builds a WaylandActivation that
// lives for that one call: the constructor looks for the compositor's activation object, and
// usable() has to be true before activate() or ownToken() may run. The token comes from the caller
// or from ownToken(), and activate() sends it with the window's surface. A true result means that
// the request was sent, not that the compositor granted it.
bool onPlatform(const char* name) {
    return QGuiApplication::platformName().startsWith(QLatin1String(name));
}

// Runs during the constructor's round trip, once for each global the compositor announces. data is
// the address of activation_, which stays null if the protocol is not among them; that is what
// usable() tests.
void registryGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface,
                    uint32_t /*version*/) {
    if (std::strcmp(interface, xdg_activation_v1_interface.name) == 0)
        *static_cast<xdg_activation_v1**>(data) = static_cast<xdg_activation_v1*>(
            wl_registry_bind(registry, name, &xdg_activation_v1_interface, 1));
}

void registryGlobalRemove(void* /*data*/, wl_registry* /*registry*/, uint32_t /*name*/) {}

const wl_registry_listener kRegistryListener{registryGlobal, registryGlobalRemove};

// data is the QByteArray that ownToken() waits on. The assignment copies the text, which is valid
// only during this callback.
void tokenDone(void* data, xdg_activation_token_v1* /*token*/, const char* value) {
    *static_cast<QByteArray*>(data) = value;
}

const xdg_activation_token_v1_listener kTokenListener{tokenDone};

// xdg-activation on Qt's own Wayland connection, for one window's surface. Its objects live on
// an event queue of their own, so that Qt's event handling never sees them.
class WaylandActivation {
public:
    explicit WaylandActivation(QWindow* window) {
        QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
        if (window == nullptr || native == nullptr || !onPlatform("wayland"))
            return;
        display_ = static_cast<wl_display*>(native->nativeResourceForIntegration("wl_display"));
        surface_ = static_cast<wl_surface*>(native->nativeResourceForWindow("surface", window));
        if (display_ == nullptr || surface_ == nullptr)
            return;
        queue_ = wl_display_create_queue(display_);
        // A new proxy takes over the queue of the proxy that creates it. Asking for the registry
        // through a wrapper puts it on queue_ from the start, so none of its events can land on
        // Qt's queue, and the queue of the display itself stays as it is.
        auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display_));
        wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), queue_);
        registry_ = wl_display_get_registry(wrapper);
        wl_proxy_wrapper_destroy(wrapper);
        wl_registry_add_listener(registry_, &kRegistryListener, &activation_);
        // The compositor announces its globals before it answers this round trip, so activation_
        // is settled when the call returns.
        wl_display_roundtrip_queue(display_, queue_);
    }
    ~WaylandActivation() {
        if (activation_ != nullptr)
            xdg_activation_v1_destroy(activation_);
        if (registry_ != nullptr)
            wl_registry_destroy(registry_);
        // activate() only buffers its request; this sends it, together with the destroy requests
        // above.
        if (display_ != nullptr)
            wl_display_flush(display_);
        // Last, because the proxies destroyed above were attached to this queue.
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
    // it at most as a mark that the window wants attention; with the player's last input to the
    // window from, which has the keyboard, it is as good as the player's own click.
    QByteArray ownToken(QWindow* from = nullptr) {
        QByteArray value;
        xdg_activation_token_v1* token = xdg_activation_v1_get_activation_token(activation_);
        xdg_activation_token_v1_add_listener(token, &kTokenListener, &value);
        wl_surface* surface = surface_;
        if (from != nullptr) {
            QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
            auto* seat = static_cast<wl_seat*>(native->nativeResourceForIntegration("wl_seat"));
            const auto serial = uint32_t(
                reinterpret_cast<quintptr>(native->nativeResourceForIntegration("serial")));
            auto* fromSurface =
                static_cast<wl_surface*>(native->nativeResourceForWindow("surface", from));
            if (seat != nullptr && fromSurface != nullptr) {
                // Serial and surface must belong together: the input went to the focused window,
                // so its surface replaces that of the window to be activated. If either the seat
                // or that surface is missing, the token is asked for without input.
                xdg_activation_token_v1_set_serial(token, serial, seat);
                surface = fromSurface;
            }
        }
        xdg_activation_token_v1_set_surface(token, surface);
        const QByteArray appId = QGuiApplication::desktopFileName().toUtf8();
        if (!appId.isEmpty())
            xdg_activation_token_v1_set_app_id(token, appId.constData());
        xdg_activation_token_v1_commit(token);
        // The token arrives as an event on queue_. A compositor that answers the round trips but
        // sends no token costs three of them, and the result is then empty.
        for (int round = 0; round < 3 && value.isEmpty(); ++round)
            if (wl_display_roundtrip_queue(display_, queue_) < 0)
                break;
        // The token's text stays valid after its object is gone.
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
    // The 0 lets the server create a name it does not know yet, so XCB_ATOM_NONE is left for a
    // failed request.
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return value;
}

// Escapes quotes and backslashes, so that the value cannot end early: a"b becomes "a\"b".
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
    // The token is passed on as a C string, which a zero byte would cut short.
    if (token.isEmpty() || token.contains('\0'))
        return false;
    WaylandActivation wayland(window);
    if (!wayland.usable())
        return false;
    wayland.activate(token);
    return true;
}

void askForAttention(QWindow* window) {
    if (window == nullptr)
        return;
    // Qt 6.4's alert does nothing on Wayland.
    WaylandActivation wayland(window);
    if (!wayland.usable()) {
        // Zero means no time limit: the alert lasts until the window becomes active.
        window->alert(0);
        return;
    }
    const QByteArray token = wayland.ownToken();
    if (!token.isEmpty())
        wayland.activate(token);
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
    if (window == nullptr || startupId.isEmpty() || startupId.contains('\0') || !onPlatform("xcb"))
        return false;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection == nullptr)
        return false;
    const xcb_atom_t begin = atom(connection, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = atom(connection, "_NET_STARTUP_INFO");
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (begin == XCB_ATOM_NONE || more == XCB_ATOM_NONE || screen == nullptr)
        return false;

    const QByteArray message = "remove: ID=" + quoted(startupId);
    // With its ending zero byte.
    for (qsizetype at = 0; at <= message.size(); at += 20) {
        // Zeroed, so the bytes after the piece end the message. An ID of 7 characters makes 11 + 2
        // + 7 = 20 bytes: the first event is full, and a second one, with an empty piece at 20,
        // brings the zero byte.
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 8;
        // The same window in every piece lets the receiver join them into one message.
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
