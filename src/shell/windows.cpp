/*
 * Every window command uses one lookup helper that finds a window by its label and runs a step on
 * it, treating an absent window as plain success. Commands that return a Result hand back the
 * first failure, and the void ones drop every failure.
 */
#include "shell/windows.hpp"

namespace shell {
namespace {

constexpr std::string_view widget_label = "widget";
constexpr std::string_view dashboard_label = "main";

// Runs `body` on the window of `label`; success without it when there is none.
template <class Body>
framework::Result<void> on_window(framework::App& app, std::string_view label, Body body) {
    const auto window = app.get_window(label);
    // An empty pointer means there is no window with that label; {} is a Result holding success.
    if (!window) return {};
    return body(*window);
}

// Both failures are ignored, and focus is attempted even when show failed.
void show_and_focus(framework::Window& widget) {
    (void)widget.show();
    (void)widget.set_focus();
}

}  // namespace

framework::Result<void> show_widget(framework::App& app) {
    return on_window(app, widget_label, [](framework::Window& widget) -> framework::Result<void> {
        // Focus is tried only after show succeeded; a failed show is returned as it is.
        if (auto shown = widget.show(); !shown) return shown;
        return widget.set_focus();
    });
}

framework::Result<void> hide_widget(framework::App& app) {
    return on_window(app, widget_label, [](framework::Window& widget) { return widget.hide(); });
}

void toggle_widget(framework::App& app) {
    (void)on_window(app, widget_label, [](framework::Window& widget) -> framework::Result<void> {
        // A visibility query that fails counts as hidden, so the widget is shown and focused.
        if (widget.is_visible().value_or(false)) (void)widget.hide();
        else show_and_focus(widget);
        return {};
    });
}

void show_and_focus_widget(framework::App& app) {
    (void)on_window(app, widget_label, [](framework::Window& widget) -> framework::Result<void> {
        show_and_focus(widget);
        return {};
    });
}

void open_dashboard(framework::App& app) {
    (void)on_window(app, dashboard_label, [](framework::Window& dashboard) -> framework::Result<void> {
        (void)dashboard.center();
        (void)dashboard.show();
        (void)dashboard.unminimize();
        (void)dashboard.set_focus();
        return {};
    });
}

framework::Result<void> close_dashboard(framework::App& app) {
    return on_window(app, dashboard_label, [](framework::Window& dashboard) { return dashboard.hide(); });
}

framework::Result<void> minimize_dashboard(framework::App& app) {
    return on_window(app, dashboard_label, [](framework::Window& dashboard) { return dashboard.minimize(); });
}

framework::Result<void> toggle_maximize_dashboard(framework::App& app) {
    return on_window(app, dashboard_label, [](framework::Window& dashboard) {
        return dashboard.is_maximized().value_or(false) ? dashboard.unmaximize() : dashboard.maximize();
    });
}

void center_dashboard(framework::App& app) {
    (void)on_window(app, dashboard_label, [](framework::Window& dashboard) { return dashboard.center(); });
}

framework::Result<void> drag_window(framework::App& app, std::string_view sender_label) {
    // The sender's label is used as given, so any window can be dragged, not only the widget or
    // the dashboard.
    return on_window(app, sender_label, [](framework::Window& sender) { return sender.start_dragging(); });
}

}  // namespace shell
