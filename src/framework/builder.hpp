#pragma once

#include "framework/command.hpp"
#include "framework/error.hpp"
#include "framework/window_event.hpp"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace framework {

class App;

// Called once on the main thread when the event loop starts, after the configured windows
// exist; an error ends the program with "Failed to setup app: {}".
using SetupHook = std::function<Result<void>(App&)>;

// Runs on the main thread when another start of the application asks this one to come forward,
// with the short request that start sent (empty when it sent none).
using SecondStartHandler = std::function<void(App&, std::string_view request)>;

// The longest request a later start may send; a longer one is cut to it.
inline constexpr std::size_t kSecondStartRequestMax = 64;

// Where later starts knock, and what a knock does.
struct HandOver {
    std::filesystem::path socket;
    SecondStartHandler handler;
};

// What the application installs before it is built: facilities and handlers.
struct Builder {
    std::optional<std::vector<std::string>> autostart_args;
    bool global_shortcut = false;
    std::vector<WindowEventHandler> window_event_handlers;
    CommandHandler command_handler = [](App&, CommandRequest&) { return false; };
    SetupHook setup = [](App&) -> Result<void> { return {}; };
    std::optional<HandOver> hand_over;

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
    // Serves a Unix socket at `socket` (one a killed process left there is replaced): each
    // connection runs `handler` with what the other side sent before closing it (at most
    // kSecondStartRequestMax bytes), from the end of the setup step on.
    Builder& on_second_start(std::filesystem::path socket, SecondStartHandler handler) {
        hand_over = HandOver{std::move(socket), std::move(handler)};
        return *this;
    }
};

}  // namespace framework
