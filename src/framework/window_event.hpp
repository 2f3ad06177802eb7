#pragma once

#include "framework/geometry.hpp"

#include <functional>
#include <variant>

namespace framework {

class Window;

// The user or the window manager asked to close the window; unless refused it is destroyed.
struct CloseRequested {
    bool refused = false;
    void prevent_close() { refused = true; }
};

// The window's outer top-left corner moved.
struct Moved {
    PhysicalPosition position;
};

// The monitors changed: one was connected or unplugged, or one changed its size or place. Every
// window hears of it; the monitor queries already answer with the new arrangement.
struct MonitorsChanged {};

using WindowEvent = std::variant<CloseRequested, Moved, MonitorsChanged>;

// Receives the events of every window, on the main thread.
using WindowEventHandler = std::function<void(Window&, WindowEvent&)>;

}  // namespace framework
