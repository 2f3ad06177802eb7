/*
 * Runs the start-up sequence in order: keeps autostart on, places and shows or hides the widget,
 * starts the detached tracker thread, registers the toggle shortcut and builds the tray. A failed
 * thread start or shortcut parse exits through give_up.
 */
#include "shell/setup.hpp"

#include "shell/flags.hpp"
#include "shell/onboarding.hpp"
#include "shell/placement.hpp"
#include "shell/shortcut.hpp"
#include "shell/tracker.hpp"
#include "shell/tray.hpp"
#include "shell/windows.hpp"

#include <cstdlib>
#include <iostream>
#include <system_error>
#include <thread>

namespace shell {
namespace {

[[noreturn]] void give_up(const char* message, const std::string& reason) {
    std::cerr << message << ": " << reason << '\n';
    // _Exit ends the process at once with code 101, skipping static destructors and exit handlers.
    std::_Exit(101);
}

void arrange_windows(framework::App& app) {
    const auto widget = app.get_window("widget");
    if (is_onboard_flag()) {
        open_dashboard(app);
        if (widget) {
            place_widget_at_start(*widget);
            (void)widget->hide();
            // In both branches tracking is switched on only after the start-up placement.
            WIDGET_POSITION_TRACKING.store(true);
        }
    } else if (widget) {
        place_widget_at_start(*widget);
        (void)widget->show();
        (void)widget->set_focus();
        WIDGET_POSITION_TRACKING.store(true);
    }
}

}  // namespace

framework::Result<void> setup_app(framework::App& app) { return setup_app(app, poll_widget_cursor); }

framework::Result<void> setup_app(framework::App& app, void (*tracker)(framework::App&)) {
    auto& autostart = app.autostart();
    // Autostart is enabled only when the query succeeded and reports it off; a failed query
    // changes nothing.
    if (const auto enabled = autostart.is_enabled(); enabled && !*enabled) (void)autostart.enable();

    arrange_windows(app);

    try {
        // std::ref is needed because std::thread copies its arguments. The detached thread keeps
        // the reference, so app must outlive it. The constructor throws std::system_error when no
        // thread can start.
        std::thread(tracker, std::ref(app)).detach();
    } catch (const std::system_error& error) {
        give_up("failed to spawn thread", error.what());
    }

    const auto shortcut = app.global_shortcut().parse("Ctrl+Space");
    if (!shortcut) give_up("Failed to parse default shortcut", shortcut.error().display());
    // Another program may hold the combination; the page can still register one later.
    (void)register_toggle_shortcut(app, *shortcut);

    return build_tray(app);
}

}  // namespace shell
