#pragma once

#include "framework/window.hpp"
#include "framework/window_event.hpp"

namespace shell {

// Every window's events: a close request only hides the window; once WIDGET_POSITION_TRACKING is
// on, widget moves are recorded in the position file and a change of the monitors brings back a
// widget whose card they no longer show.
void handle_window_event(framework::Window& window, framework::WindowEvent& event);

}  // namespace shell
