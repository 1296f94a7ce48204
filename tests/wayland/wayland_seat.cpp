// SPDX-License-Identifier: GPL-3.0-or-later
// The seat of the Wayland end-to-end test, as one long-lived client of the compositor: a virtual
// pointer (without one, sway's seat offers no pointer at all), and a launcher. It prints "ready"
// once the pointer is in the seat. Then, on standard input:
//   "launcher"  opens the launcher's window, a small square, and prints "shown" once it is up;
//   "token"     waits for a click into that window and answers with an activation token made
//               as a launcher makes it: with the click's serial, the seat, the window's surface
//               and the app id of what it starts (sway 1.10 only marks a window urgent for a
//               token without a serial);
//   "pointer"   answers "in" when the pointer is over that window, else "out";
//   "close"     closes the launcher's window again, and prints "closed".
// The end of standard input ends it.

#include "virtual-pointer-client-protocol.h"
#include "xdg-activation-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

namespace {
constexpr int kSide = 64; // the launcher's window, in pixels

struct Client {
    wl_display* display = nullptr;
    wl_seat* seat = nullptr;
    wl_compositor* compositor = nullptr;
    wl_shm* shm = nullptr;
    xdg_wm_base* shell = nullptr;
    zwlr_virtual_pointer_manager_v1* pointers = nullptr;
    xdg_activation_v1* activation = nullptr;
    wl_pointer* pointer = nullptr;

    // The launcher's window, while it is open.
    wl_surface* surface = nullptr;
    xdg_surface* shellSurface = nullptr;
    xdg_toplevel* toplevel = nullptr;
    wl_buffer* buffer = nullptr;
    bool configured = false;
    uint32_t clickSerial = 0; // the last button press on the window
    bool clicked = false;
    bool pointerIn = false; // the pointer is over the window
};

void global(void* data, wl_registry* registry, uint32_t name, const char* interface,
            uint32_t /*version*/) {
    auto* c = static_cast<Client*>(data);
    const auto bind = [&](const wl_interface* type, uint32_t version) {
        return wl_registry_bind(registry, name, type, version);
    };
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && c->seat == nullptr)
        c->seat = static_cast<wl_seat*>(bind(&wl_seat_interface, 1));
    else if (std::strcmp(interface, wl_compositor_interface.name) == 0)
        c->compositor = static_cast<wl_compositor*>(bind(&wl_compositor_interface, 1));
    else if (std::strcmp(interface, wl_shm_interface.name) == 0)
        c->shm = static_cast<wl_shm*>(bind(&wl_shm_interface, 1));
    else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0)
        c->shell = static_cast<xdg_wm_base*>(bind(&xdg_wm_base_interface, 1));
    else if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
        c->pointers = static_cast<zwlr_virtual_pointer_manager_v1*>(
            bind(&zwlr_virtual_pointer_manager_v1_interface, 1));
    else if (std::strcmp(interface, xdg_activation_v1_interface.name) == 0)
        c->activation = static_cast<xdg_activation_v1*>(bind(&xdg_activation_v1_interface, 1));
}
void globalRemove(void* /*data*/, wl_registry* /*registry*/, uint32_t /*name*/) {}
const wl_registry_listener kRegistry{global, globalRemove};

void ping(void* /*data*/, xdg_wm_base* shell, uint32_t serial) {
    xdg_wm_base_pong(shell, serial);
}
const xdg_wm_base_listener kShell{ping};

void surfaceConfigure(void* data, xdg_surface* surface, uint32_t serial) {
    xdg_surface_ack_configure(surface, serial);
    static_cast<Client*>(data)->configured = true;
}
const xdg_surface_listener kShellSurface{surfaceConfigure};

void toplevelConfigure(void*, xdg_toplevel*, int32_t, int32_t, wl_array*) {}
void toplevelClose(void*, xdg_toplevel*) {}
// Listeners gain events with the protocols' versions: those not set here are never sent at the
// versions bound.
const xdg_toplevel_listener kToplevel = [] {
    xdg_toplevel_listener listener{};
    listener.configure = toplevelConfigure;
    listener.close = toplevelClose;
    return listener;
}();

void enter(void* data, wl_pointer*, uint32_t, wl_surface* surface, wl_fixed_t, wl_fixed_t) {
    auto* c = static_cast<Client*>(data);
    c->pointerIn = surface != nullptr && surface == c->surface;
}
void leave(void* data, wl_pointer*, uint32_t, wl_surface*) {
    static_cast<Client*>(data)->pointerIn = false;
}
void motion(void*, wl_pointer*, uint32_t, wl_fixed_t, wl_fixed_t) {}
void button(void* data, wl_pointer*, uint32_t serial, uint32_t, uint32_t, uint32_t state) {
    auto* c = static_cast<Client*>(data);
    if (state == WL_POINTER_BUTTON_STATE_PRESSED && c->surface != nullptr) {
        c->clickSerial = serial;
        c->clicked = true;
    }
}
void axis(void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) {}
const wl_pointer_listener kPointer = [] {
    wl_pointer_listener listener{};
    listener.enter = enter;
    listener.leave = leave;
    listener.motion = motion;
    listener.button = button;
    listener.axis = axis;
    return listener;
}();

void tokenDone(void* data, xdg_activation_token_v1* /*token*/, const char* value) {
    *static_cast<std::string*>(data) = value;
}
const xdg_activation_token_v1_listener kToken{tokenDone};

// A white square in shared memory.
wl_buffer* whiteBuffer(wl_shm* shm) {
    const int stride = kSide * 4;
    const int size = stride * kSide;
    const int fd = memfd_create("vuklan-launcher", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, size) != 0)
        return nullptr;
    void* pixels = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (pixels == MAP_FAILED) {
        close(fd);
        return nullptr;
    }
    std::memset(pixels, 0xFF, size);
    munmap(pixels, size);
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, size);
    wl_buffer* buffer =
        wl_shm_pool_create_buffer(pool, 0, kSide, kSide, stride, WL_SHM_FORMAT_XRGB8888);
    wl_shm_pool_destroy(pool);
    close(fd);
    return buffer;
}

bool openLauncher(Client& c) {
    if (c.surface != nullptr)
        return true;
    if (c.compositor == nullptr || c.shm == nullptr || c.shell == nullptr)
        return false;
    c.configured = false;
    c.clicked = false;
    c.surface = wl_compositor_create_surface(c.compositor);
    c.shellSurface = xdg_wm_base_get_xdg_surface(c.shell, c.surface);
    xdg_surface_add_listener(c.shellSurface, &kShellSurface, &c);
    c.toplevel = xdg_surface_get_toplevel(c.shellSurface);
    xdg_toplevel_add_listener(c.toplevel, &kToplevel, &c);
    xdg_toplevel_set_app_id(c.toplevel, "org.vuklan.TestLauncher");
    xdg_toplevel_set_title(c.toplevel, "launcher");
    wl_surface_commit(c.surface);
    while (!c.configured && wl_display_dispatch(c.display) >= 0) {
    }
    c.buffer = whiteBuffer(c.shm);
    if (c.buffer == nullptr)
        return false;
    wl_surface_attach(c.surface, c.buffer, 0, 0);
    wl_surface_damage(c.surface, 0, 0, kSide, kSide);
    wl_surface_commit(c.surface);
    return wl_display_roundtrip(c.display) >= 0;
}

void closeLauncher(Client& c) {
    if (c.surface == nullptr)
        return;
    xdg_toplevel_destroy(c.toplevel);
    xdg_surface_destroy(c.shellSurface);
    wl_surface_destroy(c.surface);
    wl_buffer_destroy(c.buffer);
    c.toplevel = nullptr;
    c.shellSurface = nullptr;
    c.surface = nullptr;
    c.buffer = nullptr;
    c.clicked = false;
    c.pointerIn = false;
    wl_display_roundtrip(c.display);
}

// A token for the app, with the serial of the click into the launcher's window.
std::string token(Client& c) {
    if (c.activation == nullptr || c.surface == nullptr)
        return {};
    while (!c.clicked && wl_display_dispatch(c.display) >= 0) {
    }
    std::string value;
    xdg_activation_token_v1* token = xdg_activation_v1_get_activation_token(c.activation);
    xdg_activation_token_v1_add_listener(token, &kToken, &value);
    xdg_activation_token_v1_set_serial(token, c.clickSerial, c.seat);
    xdg_activation_token_v1_set_surface(token, c.surface);
    xdg_activation_token_v1_set_app_id(token, "org.vuklan.Vuklan");
    xdg_activation_token_v1_commit(token);
    while (value.empty() && wl_display_dispatch(c.display) >= 0) {
    }
    xdg_activation_token_v1_destroy(token);
    c.clicked = false;
    return value;
}

void answer(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}
} // namespace

int main() {
    Client c;
    c.display = wl_display_connect(nullptr);
    if (c.display == nullptr) {
        std::fprintf(stderr, "wayland_seat: no compositor\n");
        return 1;
    }
    wl_registry* registry = wl_display_get_registry(c.display);
    wl_registry_add_listener(registry, &kRegistry, &c);
    wl_display_roundtrip(c.display);
    if (c.pointers == nullptr || c.seat == nullptr) {
        std::fprintf(stderr, "wayland_seat: the compositor has no virtual pointers\n");
        return 1;
    }
    if (c.shell != nullptr)
        xdg_wm_base_add_listener(c.shell, &kShell, &c);
    zwlr_virtual_pointer_manager_v1_create_virtual_pointer(c.pointers, c.seat);
    wl_display_roundtrip(c.display);
    c.pointer = wl_seat_get_pointer(c.seat);
    wl_pointer_add_listener(c.pointer, &kPointer, &c);
    wl_display_roundtrip(c.display);
    answer("ready");

    for (std::string line; std::getline(std::cin, line);) {
        if (line == "launcher")
            answer(openLauncher(c) ? "shown" : "");
        else if (line == "token")
            answer(token(c));
        else if (line == "pointer") {
            wl_display_roundtrip(c.display);
            answer(c.pointerIn ? "in" : "out");
        } else if (line == "close") {
            closeLauncher(c);
            answer("closed");
        } else
            answer("");
    }
    closeLauncher(c);
    wl_display_disconnect(c.display);
    return 0;
}
