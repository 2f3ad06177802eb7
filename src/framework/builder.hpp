#pragma once

#include "framework/command.hpp"
#include "framework/error.hpp"
#include "framework/window_event.hpp"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace framework {

class App;

// Called once on the main thread when the event loop starts, after the configured windows
// exist; an error ends the program with "Failed to setup app: {}".
using SetupHook = std::function<Result<void>(App&)>;

// What the application installs before it is built: facilities and handlers.
struct Builder {
    std::optional<std::vector<std::string>> autostart_args;
    bool global_shortcut = false;
    std::vector<WindowEventHandler> window_event_handlers;
    CommandHandler command_handler = [](App&, CommandRequest&) { return false; };
    SetupHook setup = [](App&) -> Result<void> { return {}; };

    // Launch at login, starting the program with exactly these arguments.
    Builder& plugin_autostart(std::vector<std::string> args) {
        autostart_args = std::move(args);
        return *this;
    }
    Builder& plugin_global_shortcut() {
        global_shortcut = true;
        return *this;
    }
    Builder& on_window_event(WindowEventHandler handler) {
        window_event_handlers.push_back(std::move(handler));
        return *this;
    }
    Builder& invoke_handler(CommandHandler handler) {
        command_handler = std::move(handler);
        return *this;
    }
    Builder& setup_hook(SetupHook hook) {
        setup = std::move(hook);
        return *this;
    }
};

}  // namespace framework
