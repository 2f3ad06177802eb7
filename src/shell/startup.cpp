#include "shell/startup.hpp"

#include "framework/app.hpp"
#include "framework/gtk/application.hpp"
#include "platform/app_data.hpp"
#include "shell/app_context.hpp"
#include "shell/commands.hpp"
#include "shell/setup.hpp"
#include "shell/single_instance.hpp"
#include "shell/stored_data.hpp"
#include "shell/window_events.hpp"

namespace shell {

void run() {
    framework::Builder builder;
    builder.plugin_autostart({"--minimized"})
        .plugin_global_shortcut()
        .on_window_event(handle_window_event)
        .invoke_handler(handle_invoke)
        .setup_hook([](framework::App& app) { return setup_app(app); });
    auto context = build_context_on_startup_thread(framework::embedded_assets(), run_context_builder);
    // Held until the process ends; a start that cannot have the data folder ends here.
    const auto folder = platform::app_data_dir(context.identity.identifier);
    const auto claim = claim_data_folder(folder);
    // With the folder held, no web process of this program has the stored data open yet.
    if (auto kept = keep_stored_data(*folder); !kept)
        fail_start("Brindlet cannot keep its data in " + folder->string() + ": " + kept.error());
    if (claim.hand_over) builder.on_second_start(*claim.hand_over, handle_second_start);
    auto app = framework::gtk::build(std::move(builder), std::move(context));
    if (!app) fail_start("error while building the application: " + app.error().display());
    framework::gtk::run(std::move(*app));
}

void app_main() { run(); }

}  // namespace shell
