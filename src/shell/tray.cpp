/*
 * Builds the tray icon and its four-item menu and dispatches the tray's events. Menu choices go by
 * item id to handle_tray_menu_event, and icon clicks go to handle_tray_icon_event. The toggle item
 * and a left click both call toggle_widget.
 */
#include "shell/tray.hpp"

#include "shell/windows.hpp"

#include <utility>

namespace shell {

framework::Result<void> build_tray(framework::App& app) {
    auto& tray = app.tray();
    auto toggle = tray.new_menu_item("show_widget", "Toggle Widget", true);
    if (!toggle) return std::unexpected(toggle.error());
    auto dashboard = tray.new_menu_item("open_dashboard", "Settings & Analytics", true);
    if (!dashboard) return std::unexpected(dashboard.error());
    auto play_pause = tray.new_menu_item("play_pause", "Play / Pause Timer", true);
    if (!play_pause) return std::unexpected(play_pause.error());
    auto quit = tray.new_menu_item("quit", "Quit Brindlet", true);
    if (!quit) return std::unexpected(quit.error());

    // The menu shows the items in this order, not the order they were made: toggle, play/pause,
    // dashboard, quit.
    auto menu = tray.new_menu({std::move(*toggle), std::move(*play_pause), std::move(*dashboard), std::move(*quit)});
    if (!menu) return std::unexpected(menu.error());

    // With menu_on_left_click false, a left click reaches handle_tray_icon_event instead of
    // opening the menu.
    return tray.new_icon(framework::TrayIconOptions{
        .icon = app.default_window_icon(),
        .menu = std::move(*menu),
        .menu_on_left_click = false,
        .on_menu_event = handle_tray_menu_event,
        .on_icon_event = handle_tray_icon_event,
    });
}

void handle_tray_menu_event(framework::App& app, std::string_view item_id) {
    // Ids are compared as text; an unknown id does nothing.
    if (item_id == "quit") {
        app.exit(0);
    } else if (item_id == "play_pause") {
        (void)app.emit("tray-play-pause", nullptr);
    } else if (item_id == "show_widget") {
        toggle_widget(app);
    } else if (item_id == "open_dashboard") {
        open_dashboard(app);
    }
}

void handle_tray_icon_event(framework::App& app, const framework::TrayIconEvent& event) {
    using Kind = framework::TrayIconEvent::Kind;
    // Only the release of the left button toggles, so one click toggles once rather than on both
    // press and release.
    if (event.kind == Kind::Click && event.button == framework::MouseButton::Left &&
        event.state == framework::ButtonState::Up)
        toggle_widget(app);
}

}  // namespace shell
