#pragma once

#include "framework/autostart.hpp"
#include "framework/error.hpp"
#include "framework/geometry.hpp"
#include "framework/global_shortcut.hpp"
#include "framework/tray.hpp"
#include "framework/window.hpp"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <string_view>

namespace framework {

// The running application. It lives until the process ends, so a reference to it may be kept
// anywhere, including on other threads. Window lookup and `emit` may be called from any thread;
// the facilities and `exit` from the main thread.
class App {
public:
    virtual ~App() = default;

    // The window of that label, or null when there is none.
    virtual std::shared_ptr<Window> get_window(std::string_view label) = 0;

    // Sends an event to the page of every window. The name may hold letters, digits and
    // '-', '/', ':', '_' only.
    virtual Result<void> emit(std::string_view event, const nlohmann::json& payload) = 0;

    // The per-user folder of the application's data (it need not exist yet).
    virtual Result<std::filesystem::path> app_data_dir() = 0;

    // Ends the event loop and the process with this exit code.
    virtual void exit(int code) = 0;

    virtual const Icon& default_window_icon() const = 0;

    virtual Autostart& autostart() = 0;
    virtual GlobalShortcut& global_shortcut() = 0;
    virtual Tray& tray() = 0;
};

}  // namespace framework
