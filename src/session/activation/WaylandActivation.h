// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Wayland half of the activation, a module of the game's own (vuklan-wayland.so beside the
// program) that only a start on Wayland loads: it links libwayland-client, which an X11 start
// would otherwise map for nothing. WindowActivation.cpp loads it and calls it through this table;
// each call does what its namesake in WindowActivation.h says for Wayland.

#include <cstddef>
#include <functional>

class QByteArray;
class QWindow;

namespace vuklan {

struct WaylandActivationCalls {
    // Asked before any call: a module of another build of the game is not used.
    int version;
    std::size_t size;
    bool (*activateWithToken)(QWindow* window, const QByteArray& token);
    // False where the compositor has no xdg-activation: the caller marks the window as Qt can.
    bool (*askForAttention)(QWindow* window);
    void (*watchPointerPresses)(std::function<void(QWindow*)> pressed);
    bool (*activateAfterInput)(QWindow* window, QWindow* focused);
};

inline constexpr int kWaylandActivationVersion = 1;

} // namespace vuklan

// The module's one entry point.
extern "C" const vuklan::WaylandActivationCalls* vuklan_wayland_activation();
