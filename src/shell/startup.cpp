#include "shell/startup.hpp"

#include "framework/app.hpp"
#include "framework/gtk/application.hpp"
#include "shell/app_context.hpp"

namespace shell {
namespace {

// The normal start's arrangement: the widget shown and focused, the dashboard left hidden.
framework::Result<void> setup_app(framework::App& app) {
    if (auto widget = app.get_window("widget")) {
        (void)widget->show();
        (void)widget->set_focus();
    }
    return {};
}

// Closing a window only hides it.
void handle_window_event(framework::Window& window, framework::WindowEvent& event) {
    if (auto* close = std::get_if<framework::CloseRequested>(&event)) {
        close->prevent_close();
        (void)window.hide();
    }
}

}  // namespace

void run() {
    framework::Builder builder;
    builder.plugin_autostart({"--minimized"})
        .plugin_global_shortcut()
        .on_window_event(handle_window_event)
        .setup_hook(setup_app);
    auto context = build_context_on_startup_thread(framework::embedded_assets(), run_context_builder);
    auto app = framework::gtk::build(std::move(builder), std::move(context));
    if (!app) fail_start("error while building the application: " + app.error().display());
    framework::gtk::run(std::move(*app));
}

void app_main() { run(); }

}  // namespace shell
