#include "framework/gtk/application.hpp"

#include "framework/gtk/app.hpp"
#include "framework/gtk/facilities.hpp"
#include "framework/gtk/main_thread.hpp"
#include "framework/gtk/portal_shortcut.hpp"
#include "framework/gtk/rendering.hpp"
#include "platform/process.hpp"

#include <glib-unix.h>
#include <gtk/gtk.h>

#include <csignal>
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

// A logout (SIGTERM, or SIGHUP when the session's terminal goes) and Ctrl+C in a terminal end the
// program as its Quit does, from the main loop.
void quit_on_signals(GtkApp& app) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        g_unix_signal_add(
            signal,
            [](gpointer data) -> gboolean {
                static_cast<GtkApp*>(data)->exit(0);
                return G_SOURCE_CONTINUE;
            },
            &app);
}

// How long the web and network processes get to end once the views and their context are gone.
constexpr guint kProcessEndMilliseconds = 5000;

// Runs the main loop until `done` holds (looked at every 50 ms) or `limit` milliseconds passed.
void run_main_loop(guint limit, bool (*done)()) {
    struct Wait {
        bool (*done)();
        gint64 end;
    } wait{done, g_get_monotonic_time() + gint64(limit) * 1000};
    g_timeout_add(
        50,
        [](gpointer data) -> gboolean {
            const auto& wait = *static_cast<Wait*>(data);
            if (wait.done() || g_get_monotonic_time() >= wait.end) {
                gtk_main_quit();
                return G_SOURCE_REMOVE;
            }
            return G_SOURCE_CONTINUE;
        },
        &wait);
    gtk_main();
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
    quit_on_signals(app);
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
    // Closing the views lets the web and network processes end; the network process writes the
    // page's storage out as it ends, so a quit right after a credited minute keeps it.
    for (const auto& w : app.windows_)
        if (w->widget) gtk_widget_destroy(w->widget);
    app.web_context_.reset();
    run_main_loop(kProcessEndMilliseconds, [] { return platform::running_children("WebKit").empty(); });
    std::fflush(nullptr);
    ::_exit(code);
}

}  // namespace framework::gtk
