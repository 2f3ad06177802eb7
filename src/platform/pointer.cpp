#include "platform/pointer.hpp"

#include <X11/Xlib.h>

namespace platform {
namespace {

struct PointerState {
    int x = 0;
    int y = 0;
    unsigned buttons = 0;
};

// This thread's own connection; Xlib connections must not be shared between threads unlocked.
class ThreadDisplay {
public:
    ~ThreadDisplay() {
        if (display_ != nullptr) XCloseDisplay(display_);
    }
    std::optional<PointerState> query() {
        if (display_ == nullptr) display_ = XOpenDisplay(nullptr);
        if (display_ == nullptr) return std::nullopt;
        Window root_return = 0;
        Window child = 0;
        PointerState state;
        int win_x = 0;
        int win_y = 0;
        if (!XQueryPointer(display_, DefaultRootWindow(display_), &root_return, &child, &state.x, &state.y, &win_x,
                           &win_y, &state.buttons))
            return std::nullopt;  // the pointer is on another screen
        return state;
    }

private:
    Display* display_ = nullptr;
};

std::optional<PointerState> query_pointer() {
    thread_local ThreadDisplay display;
    return display.query();
}

}  // namespace

std::optional<ScreenPoint> cursor_position() {
    const auto state = query_pointer();
    if (!state) return std::nullopt;
    return ScreenPoint{state->x, state->y};
}

bool mouse_button_down(MouseButton button) {
    const auto state = query_pointer();
    if (!state) return false;
    return (state->buttons & (button == MouseButton::Left ? Button1Mask : Button3Mask)) != 0;
}

}  // namespace platform
