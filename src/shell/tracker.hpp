#pragma once

// The click-through tracker: a thread of its own that makes the transparent parts of the widget
// window let the mouse through, by switching the window's ignore-cursor-events state as the cursor
// moves over and off the timer card and the pet.

#include "framework/app.hpp"

#include <cstdint>
#include <optional>

namespace shell {

// Whether a point of the widget window (logical pixels from its top-left) lies on the timer card
// or, when a pet is shown, on the pet. Mirrors the widget view's layout: a 320 x 360 box at the
// bottom centre, 8 px above the edge, scaled about its bottom centre. Bounds are inclusive; NaN
// is never interactive.
bool widget_point_is_interactive(double x, double y, std::uint32_t scale_percent, bool has_pet);

// The system's pointer as the tracker reads it: physical screen pixels and button state.
class Pointer {
public:
    virtual ~Pointer() = default;
    virtual std::optional<framework::PhysicalPosition> position() = 0;
    virtual bool left_button_down() = 0;
    virtual bool right_button_down() = 0;
};

// One look at the cursor (everything of a polling pass but its sleep). `last_ignore` is the state
// last asked for; a pass that cannot finish leaves it as it is.
void track_widget_cursor_once(framework::App& app, Pointer& pointer, bool& last_ignore);

// The tracker thread's body: a pass every 30 ms for the life of the process.
[[noreturn]] void poll_widget_cursor(framework::App& app);

}  // namespace shell
