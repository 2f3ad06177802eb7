#pragma once

#include "framework/window.hpp"
#include "framework/window_event.hpp"

namespace shell {

// Every window's events: a close request only hides the window; widget moves are recorded in
// the position file once WIDGET_POSITION_TRACKING is on.
void handle_window_event(framework::Window& window, framework::WindowEvent& event);

}  // namespace shell
