#pragma once

#include <cstdint>
#include <optional>

namespace platform {

struct ScreenPoint {
    std::int32_t x;
    std::int32_t y;
};

struct PointerState {
    ScreenPoint position;  // physical screen pixels
    bool left_down;
    bool right_down;
};

// The cursor and the mouse buttons from one query, or nothing when they cannot be read. Each
// calling thread uses an X display connection of its own, opened on first use, so this may be
// called from any thread without the main loop.
std::optional<PointerState> pointer_state();

}  // namespace platform
