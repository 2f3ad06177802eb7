#pragma once

#include <cstdint>
#include <optional>

namespace platform {

struct ScreenPoint {
    std::int32_t x;
    std::int32_t y;
};

enum class MouseButton { Left, Right };

// The cursor in physical screen pixels, or nothing when it cannot be read. Each calling thread
// uses an X display connection of its own, opened on first use, so these may be called from any
// thread without the main loop.
std::optional<ScreenPoint> cursor_position();

// Whether the button is held down now.
bool mouse_button_down(MouseButton button);

}  // namespace platform
