#pragma once

// The window commands that arrange the widget (`widget`) and the dashboard (`main`). A missing
// window is not a failure: the command does nothing and succeeds.

#include "framework/app.hpp"

#include <string_view>

namespace shell {

// Show, then focus; the first failure is returned.
framework::Result<void> show_widget(framework::App& app);
framework::Result<void> hide_widget(framework::App& app);

// Hide a visible widget, otherwise show and focus it. Every failure is dropped; the command,
// the tray item, a left click on the tray icon and the global shortcut all use this one routine.
void toggle_widget(framework::App& app);

// What the toggle does for a hidden widget, whatever the widget's state: show, then focus, each
// failure dropped.
void show_and_focus_widget(framework::App& app);

// Centre, show, unminimise and focus the dashboard, each step's failure dropped.
void open_dashboard(framework::App& app);

// Hides the dashboard; its page and state stay alive.
framework::Result<void> close_dashboard(framework::App& app);
framework::Result<void> minimize_dashboard(framework::App& app);

// Unmaximise a maximised dashboard, else maximise it (also when the state cannot be read).
framework::Result<void> toggle_maximize_dashboard(framework::App& app);
void center_dashboard(framework::App& app);

// Starts a move of the window whose page asked.
framework::Result<void> drag_window(framework::App& app, std::string_view sender_label);

}  // namespace shell
