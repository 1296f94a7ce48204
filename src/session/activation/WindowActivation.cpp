// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/activation/WindowActivation.h"

#include "forms/Platform.h"
#include "session/activation/WaylandActivation.h"
#include "session/Log.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QWindow>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <optional>
#include <xcb/xcb.h>

namespace vuklan {

namespace {
// The Wayland half, from the module beside the program: loaded once, at start on Wayland
// (prepareActivation), and never elsewhere. Only that one place is tried, found from the program's
// own file
// (/proc/self/exe), so that neither the environment nor the working directory decides which code
// is loaded. Null where the module is missing or of another build; the calls then ask nothing.
const WaylandActivationCalls* wayland() {
    static const WaylandActivationCalls* const calls = []() -> const WaylandActivationCalls* {
        if (!onWayland())
            return nullptr;
        const QString program = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
        if (program.isEmpty())
            return nullptr;
        const QByteArray module =
            QFile::encodeName(QFileInfo(program).absolutePath() + QStringLiteral("/") +
                              QStringLiteral(VUKLAN_WAYLAND_MODULE));
        void* handle = dlopen(module.constData(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            qCInfo(lcGame, "no Wayland activation: %s", dlerror());
            return nullptr;
        }
        using Entry = const WaylandActivationCalls* (*)();
        const auto entry = reinterpret_cast<Entry>(dlsym(handle, "vuklan_wayland_activation"));
        const WaylandActivationCalls* found = entry != nullptr ? entry() : nullptr;
        if (found == nullptr || found->version != kWaylandActivationVersion ||
            found->size != sizeof(WaylandActivationCalls)) {
            qCInfo(lcGame, "no Wayland activation: %s is of another build", module.constData());
            return nullptr;
        }
        return found;
    }();
    return calls;
}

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
    const WaylandActivationCalls* calls = wayland();
    return calls != nullptr && calls->activateWithToken(window, token);
}

bool activateWithLaunchTime(QWindow* window, const QByteArray& startupId) {
    xcb_connection_t* connection = x11Connection();
    const qsizetype at = startupId.lastIndexOf("_TIME");
    bool valid = false;
    const uint launched = at >= 0 ? startupId.mid(at + 5).toUInt(&valid) : 0;
    if (window == nullptr || connection == nullptr || !valid)
        return false;
    const xcb_atom_t active = atom(connection, "_NET_ACTIVE_WINDOW");
    const xcb_window_t root = rootWindow(connection);
    if (active == XCB_ATOM_NONE || root == XCB_WINDOW_NONE)
        return false;
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = xcb_window_t(window->winId());
    event.type = active;
    event.data.data32[0] = 1; // asked by an application
    event.data.data32[1] = launched;
    event.data.data32[2] = XCB_NONE;
    xcb_send_event(connection, 0, root,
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
    const WaylandActivationCalls* calls = wayland();
    if (calls == nullptr || !calls->askForAttention(window))
        window->alert(0);
}

bool activeOnDesktop(QWindow* window) {
    if (window == nullptr)
        return false;
    if (xcb_connection_t* connection = x11Connection())
        return desktopActiveWindow(connection) == xcb_window_t(window->winId());
    return window->isActive();
}

void prepareActivation() {
    wayland();
}

void watchPointerPresses(std::function<void(QWindow*)> pressed) {
    if (const WaylandActivationCalls* calls = wayland())
        calls->watchPointerPresses(std::move(pressed));
}

bool activateAfterInput(QWindow* window, QWindow* focused) {
    const WaylandActivationCalls* calls = wayland();
    return calls != nullptr && calls->activateAfterInput(window, focused);
}

bool endStartupNotification(QWindow* window, const QByteArray& startupId) {
    xcb_connection_t* connection = x11Connection();
    if (window == nullptr || startupId.isEmpty() || startupId.contains('\0') ||
        connection == nullptr)
        return false;
    const xcb_atom_t begin = atom(connection, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = atom(connection, "_NET_STARTUP_INFO");
    const xcb_window_t root = rootWindow(connection);
    if (begin == XCB_ATOM_NONE || more == XCB_ATOM_NONE || root == XCB_WINDOW_NONE)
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
        xcb_send_event(connection, 0, root, XCB_EVENT_MASK_PROPERTY_CHANGE,
                       reinterpret_cast<const char*>(&event));
    }
    xcb_flush(connection);
    return true;
}

} // namespace vuklan
