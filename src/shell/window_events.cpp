/*
 * Routes every window event through a visit over the event variant: a close request is vetoed and
 * the window hidden instead, and the widget's moves and monitor changes reach the position file
 * and the monitor check only while tracking is on.
 */
#include "shell/window_events.hpp"

#include "shell/flags.hpp"
#include "shell/placement.hpp"
#include "shell/position_file.hpp"

#include <type_traits>

namespace shell {

void handle_window_event(framework::Window& window, framework::WindowEvent& event) {
    // The widget's place is looked after once the start-up placement is done.
    const auto tracked_widget = [&] {
        return window.label() == "widget" && WIDGET_POSITION_TRACKING.load(std::memory_order_relaxed);
    };
    std::visit(
        [&](auto& e) {
            using Event = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<Event, framework::CloseRequested>) {
                // Vetoed first, so the window and its page outlive the request.
                e.prevent_close();
                (void)window.hide();
            } else if constexpr (std::is_same_v<Event, framework::Moved>) {
                if (tracked_widget()) save_widget_position(window.app(), e.position.x, e.position.y);
            } else if constexpr (std::is_same_v<Event, framework::MonitorsChanged>) {
                if (tracked_widget()) keep_widget_on_monitors(window);
            }
        },
        event);
}

}  // namespace shell
