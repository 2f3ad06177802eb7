#pragma once

// The Linux implementations of the framework's facilities, made by the backend when the
// application is built (only those the builder registered).

#include "framework/app.hpp"
#include "framework/context.hpp"

#include <memory>
#include <string>
#include <vector>

namespace framework::gtk {

// Launch at login, starting this executable with exactly `args`.
std::unique_ptr<Autostart> make_autostart(const Identity& identity, std::vector<std::string> args);
// System-wide shortcuts: through the desktop's portal in a Wayland session that offers it, else
// X key grabs; the portal's dialog names them after the product. Handlers run on the main thread.
std::unique_ptr<GlobalShortcut> make_global_shortcut(const Identity& identity);
// The system tray; its handlers get `app`.
std::unique_ptr<Tray> make_tray(App& app);

}  // namespace framework::gtk
