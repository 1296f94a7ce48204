// SPDX-License-Identifier: GPL-3.0-or-later
// The Wayland half of the activation: xdg-activation on Qt's own Wayland connection, and the
// pointer presses that a token of the game's own names. Built as the module vuklan-wayland.so,
// loaded only by a start on Wayland (WaylandActivation.h).
#include "session/activation/WaylandActivation.h"

#include "xdg-activation-v1-client-protocol.h"

#include <QByteArray>
#include <QGuiApplication>
#include <qpa/qplatformnativeinterface.h>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <cstring>
#include <wayland-client.h>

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

// One of the objects of Qt's own Wayland connection ("wl_display", "wl_seat"), or none.
template <typename Object> Object* integration(const char* name) {
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    return native != nullptr ? static_cast<Object*>(native->nativeResourceForIntegration(name))
                             : nullptr;
}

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
            auto* seat = integration<wl_seat>("wl_seat");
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
        display_ = integration<wl_display>("wl_display");
        surface_ = surfaceOf(window);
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
            auto* seat = integration<wl_seat>("wl_seat");
            auto serial = uint32_t(reinterpret_cast<quintptr>(integration<void>("serial")));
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

bool activateWithToken(QWindow* window, const QByteArray& token) {
    WaylandActivation wayland(window);
    if (!wayland.usable())
        return false;
    wayland.activate(token);
    return true;
}

bool askForAttention(QWindow* window) {
    WaylandActivation wayland(window);
    if (!wayland.usable())
        return false;
    const QByteArray token = wayland.ownToken();
    if (!token.isEmpty())
        wayland.activate(token);
    return true;
}

void watchPointerPresses(std::function<void(QWindow*)> pressed) {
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

const WaylandActivationCalls kCalls{kWaylandActivationVersion, sizeof(WaylandActivationCalls),
                                    &activateWithToken,        &askForAttention,
                                    &watchPointerPresses,      &activateAfterInput};
} // namespace

} // namespace vuklan

extern "C" __attribute__((visibility("default"))) const vuklan::WaylandActivationCalls*
vuklan_wayland_activation() {
    return &vuklan::kCalls;
}
