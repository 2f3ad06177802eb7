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

using WindowEvent = std::variant<CloseRequested, Moved>;

// Receives the events of every window, on the main thread.
using WindowEventHandler = std::function<void(Window&, WindowEvent&)>;

}  // namespace framework
