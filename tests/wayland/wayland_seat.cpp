// SPDX-License-Identifier: GPL-3.0-or-later
// The seat of the Wayland end-to-end test, as one long-lived client of the compositor: a virtual
// pointer (without one, sway's seat offers no pointer at all), and activation tokens such as a
// launcher gets. It prints "ready" once the pointer is in the seat; then each line "token" on
// standard input is answered with a fresh token, and the end of standard input ends it.

#include "virtual-pointer-client-protocol.h"
#include "xdg-activation-v1-client-protocol.h"

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <wayland-client.h>

namespace {
struct Globals {
    wl_seat* seat = nullptr;
    zwlr_virtual_pointer_manager_v1* pointers = nullptr;
    xdg_activation_v1* activation = nullptr;
};

void global(void* data, wl_registry* registry, uint32_t name, const char* interface,
            uint32_t /*version*/) {
    auto* g = static_cast<Globals*>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && g->seat == nullptr)
        g->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
        g->pointers = static_cast<zwlr_virtual_pointer_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
    else if (std::strcmp(interface, xdg_activation_v1_interface.name) == 0)
        g->activation = static_cast<xdg_activation_v1*>(
            wl_registry_bind(registry, name, &xdg_activation_v1_interface, 1));
}
void globalRemove(void* /*data*/, wl_registry* /*registry*/, uint32_t /*name*/) {}
const wl_registry_listener kRegistry{global, globalRemove};

void tokenDone(void* data, xdg_activation_token_v1* /*token*/, const char* value) {
    *static_cast<std::string*>(data) = value;
}
const xdg_activation_token_v1_listener kToken{tokenDone};
} // namespace

int main() {
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "wayland_seat: no compositor\n");
        return 1;
    }
    Globals g;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistry, &g);
    wl_display_roundtrip(display);
    if (g.pointers == nullptr) {
        std::fprintf(stderr, "wayland_seat: the compositor has no virtual pointers\n");
        return 1;
    }
    zwlr_virtual_pointer_manager_v1_create_virtual_pointer(g.pointers, g.seat);
    wl_display_roundtrip(display);
    std::printf("ready\n");
    std::fflush(stdout);

    for (std::string line; std::getline(std::cin, line);) {
        if (line != "token" || g.activation == nullptr) {
            std::printf("\n");
            std::fflush(stdout);
            continue;
        }
        // As a launcher asks: no surface, no serial, the app id of what it starts.
        std::string value;
        xdg_activation_token_v1* token = xdg_activation_v1_get_activation_token(g.activation);
        xdg_activation_token_v1_add_listener(token, &kToken, &value);
        xdg_activation_token_v1_set_app_id(token, "org.vuklan.Vuklan");
        xdg_activation_token_v1_commit(token);
        while (value.empty() && wl_display_dispatch(display) >= 0) {
        }
        xdg_activation_token_v1_destroy(token);
        std::printf("%s\n", value.c_str());
        std::fflush(stdout);
    }
    wl_display_disconnect(display);
    return 0;
}
