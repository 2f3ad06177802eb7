#pragma once

#include "framework/error.hpp"
#include "framework/geometry.hpp"

#include <optional>
#include <string>
#include <vector>

namespace framework {

class App;

// A top-level window with a web view, known by its label. Every operation may be called from
// any thread: off the main thread it is carried out by the main loop and the caller waits for
// its result. Windows live until the process ends.
class Window {
public:
    virtual ~Window() = default;

    virtual const std::string& label() const = 0;
    virtual App& app() = 0;

    virtual Result<void> show() = 0;
    virtual Result<void> hide() = 0;
    virtual Result<void> set_focus() = 0;
    virtual Result<void> center() = 0;
    virtual Result<void> minimize() = 0;
    virtual Result<void> unminimize() = 0;
    virtual Result<void> maximize() = 0;
    virtual Result<void> unmaximize() = 0;
    // Moves the window with the pointer from the last press on the window; refused when there
    // was none. Asked for after the pointer has moved on, the window is first put where the drag
    // has taken it (after the release: where the button was let go); the window manager carries
    // the move on only while the button is held, since a move it starts after the release would
    // leave it in move mode.
    virtual Result<void> start_dragging() = 0;
    virtual Result<void> set_position(PhysicalPosition position) = 0;
    // true: pointer events pass through the window to whatever lies below.
    virtual Result<void> set_ignore_cursor_events(bool ignore) = 0;
    // Loads the window's own page again from its start, as when the window was made.
    virtual Result<void> reload() = 0;

    virtual Result<bool> is_visible() = 0;
    virtual Result<bool> is_maximized() = 0;
    virtual Result<PhysicalPosition> outer_position() = 0;
    virtual Result<double> scale_factor() = 0;
    // Nothing when the system reports no such monitor.
    virtual Result<std::optional<Monitor>> primary_monitor() = 0;
    virtual Result<std::optional<Monitor>> current_monitor() = 0;
    // Every connected monitor.
    virtual Result<std::vector<Monitor>> available_monitors() = 0;
};

}  // namespace framework
