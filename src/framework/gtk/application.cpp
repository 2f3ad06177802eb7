#include "framework/gtk/application.hpp"

#include "framework/gtk/app.hpp"
#include "framework/gtk/facilities.hpp"
#include "framework/gtk/main_thread.hpp"
#include "framework/gtk/portal_shortcut.hpp"
#include "framework/gtk/rendering.hpp"
#include "platform/process.hpp"

#include <gtk/gtk.h>

#include <cstdio>
#include <optional>
#include <string>
#include <unistd.h>

namespace framework::gtk {
namespace {

[[noreturn]] void die(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    std::fflush(stderr);
    ::_exit(101);
}

// The network process writes the page's storage out as it ends, after the views and the web
// context are gone: a start right after this one would read the storage before that write, and
// its own writes could be overtaken by it. A process that does not end does not hold the exit long.
void wait_for_web_processes() {
    constexpr gint64 kPatience = 10 * G_USEC_PER_SEC;
    const gint64 deadline = g_get_monotonic_time() + kPatience;
    do {
        while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
        if (platform::running_children("WebKit").empty()) return;
        g_usleep(20 * 1000);
    } while (g_get_monotonic_time() < deadline);
}

bool has_text(const std::optional<std::string>& value) { return value && !value->empty(); }

// Why GDK, allowed only X11, opened no display.
std::string missing_x_display() {
    if (const auto backends = platform::environment_variable("GDK_BACKEND"); has_text(backends)) {
        const std::string list = "," + *backends + ",";
        if (!list.contains(",x11,") && !list.contains(",*,"))
            return "GDK_BACKEND=" + *backends + " leaves out x11, the only backend Brindlet runs on";
    }
    const auto display = platform::environment_variable("DISPLAY");
    const bool wayland = is_wayland_session(g_getenv("WAYLAND_DISPLAY"), g_getenv("XDG_SESSION_TYPE"));
    if (!has_text(display))
        return wayland ? "DISPLAY is not set: this Wayland session offers no XWayland, which Brindlet runs through"
                       : "DISPLAY is not set: Brindlet needs an X server";
    return wayland ? "XWayland is not reachable at DISPLAY=" + *display
                   : "no X server is reachable at DISPLAY=" + *display;
}

}  // namespace

class Application {
public:
    std::unique_ptr<GtkApp> app;
};

void ApplicationDeleter::operator()(Application* app) const { delete app; }

Result<ApplicationPtr> build(Builder builder, AppContext context) {
    mark_main_thread();
    set_rendering_environment();
    // In a Wayland session too, through its XWayland: placing the widget, keeping it above, its
    // input shape, the move drag, the XEmbed tray and the key grab all need X11.
    gdk_set_allowed_backends("x11");
    if (!gtk_init_check(nullptr, nullptr)) return fail("cannot open the display: " + missing_x_display());
    if (!builder.autostart_args) return fail("the launch-at-login facility was not registered");
    if (!builder.global_shortcut) return fail("the global-shortcut facility was not registered");
    ApplicationPtr application(new Application);
    auto args = *builder.autostart_args;
    application->app = std::make_unique<GtkApp>(std::move(builder), std::move(context));
    GtkApp& app = *application->app;
    app.autostart_ = make_autostart(app.ctx_.identity, std::move(args));
    app.shortcut_ = make_global_shortcut(app.ctx_.identity);
    app.tray_ = make_tray(app);
    if (app.builder_.hand_over) {
        // Without it the program runs all the same; only later starts cannot bring it forward.
        if (auto listening = app.listen_for_second_starts(*app.builder_.hand_over); !listening)
            std::fprintf(stderr, "%s\n", listening.error().display().c_str());
    }
    return application;
}

void run(ApplicationPtr application) {
    GtkApp& app = *application->app;
    g_idle_add(
        [](gpointer data) -> gboolean {
            auto& app = *static_cast<GtkApp*>(data);
            if (auto made = app.create_windows(); !made) die("Failed to setup app: " + made.error().display());
            if (auto ready = app.builder_.setup(app); !ready) die("Failed to setup app: " + ready.error().display());
            if (app.hand_over_) g_socket_service_start(app.hand_over_.get());
            return G_SOURCE_REMOVE;
        },
        &app);
    gtk_main();
    const int code = app.exit_code_;
    // Closing the views lets the web and network processes end and write out the page's storage.
    for (const auto& w : app.windows_)
        if (w->widget) gtk_widget_destroy(w->widget);
    app.web_context_.reset();
    wait_for_web_processes();
    std::fflush(nullptr);
    ::_exit(code);
}

}  // namespace framework::gtk
