#pragma once

#include "framework/app.hpp"

#include <string_view>

namespace shell {

// The tray icon with the default window icon and its menu, top to bottom: "Toggle Widget",
// "Play / Pause Timer", "Settings & Analytics", "Quit Brindlet". A left click toggles the widget
// and does not open the menu; a right click opens it. The first failing step is returned.
framework::Result<void> build_tray(framework::App& app);

void handle_tray_menu_event(framework::App& app, std::string_view item_id);
void handle_tray_icon_event(framework::App& app, const framework::TrayIconEvent& event);

}  // namespace shell
