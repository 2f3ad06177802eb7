#include "platform/pointer.hpp"

#include <X11/Xlib.h>

namespace platform {
namespace {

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
        int x = 0;
        int y = 0;
        int win_x = 0;
        int win_y = 0;
        unsigned buttons = 0;
        if (!XQueryPointer(display_, DefaultRootWindow(display_), &root_return, &child, &x, &y, &win_x, &win_y,
                           &buttons))
            return std::nullopt;  // the pointer is on another screen
        return PointerState{{x, y}, (buttons & Button1Mask) != 0, (buttons & Button3Mask) != 0};
    }

private:
    Display* display_ = nullptr;
};

}  // namespace

std::optional<PointerState> pointer_state() {
    thread_local ThreadDisplay display;
    return display.query();
}

}  // namespace platform
