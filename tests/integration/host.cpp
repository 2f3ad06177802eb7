// The real framework under a real display, driven from inside its own event loop.
//
//   integration_host windows         the packaged windows and the real page
//   integration_host probe <stored>  the probe page: gate, commands, events, assets, storage;
//                                    <stored> is what localStorage must hold at load ("none")
//   integration_host drag            the drag-region mark, pressed with the real pointer
//
// Prints one line per failed check and exits 0 when every check held.

#include "framework/gtk/application.hpp"
#include "framework/app.hpp"
#include "shell/app_context.hpp"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>

#include <cstdio>
#include <functional>
#include <future>
#include <map>
#include <set>
#include <string>

namespace framework {
AssetSet probe_assets();
}

namespace {

using nlohmann::json;

int failures = 0;
framework::WindowEventHandler event_sink;

void check(bool ok, const std::string& what) {
    if (ok) return;
    ++failures;
    std::printf("FAILED: %s\n", what.c_str());
    std::fflush(stdout);
}

void finish(framework::App& app) {
    std::printf("%s\n", failures ? "some checks failed" : "all checks held");
    app.exit(failures ? 1 : 0);
}

GtkWindow* toplevel(const std::string& title) {
    GList* all = gtk_window_list_toplevels();
    GtkWindow* found = nullptr;
    for (GList* l = all; l; l = l->next)
        if (const char* t = gtk_window_get_title(GTK_WINDOW(l->data)); t && title == t) found = GTK_WINDOW(l->data);
    g_list_free(all);
    return found;
}

bool has_state(Display* display, Window xid, const char* state) {
    Atom type;
    int format;
    unsigned long count = 0, rest = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(display, xid, XInternAtom(display, "_NET_WM_STATE", False), 0, 64, False, XA_ATOM, &type,
                       &format, &count, &rest, &data);
    bool found = false;
    const Atom wanted = XInternAtom(display, state, False);
    for (unsigned long i = 0; data && i < count; ++i) found |= reinterpret_cast<Atom*>(data)[i] == wanted;
    if (data) XFree(data);
    return found;
}

// Motif hints' decorations field, or -1 when the window has none.
long motif_decorations(Display* display, Window xid) {
    Atom type;
    int format;
    unsigned long count = 0, rest = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(display, xid, XInternAtom(display, "_MOTIF_WM_HINTS", False), 0, 5, False, AnyPropertyType,
                       &type, &format, &count, &rest, &data);
    long decorations = -1;
    if (data && count >= 3 && (reinterpret_cast<long*>(data)[0] & 2)) decorations = reinterpret_cast<long*>(data)[2];
    if (data) XFree(data);
    return decorations;
}

struct Expected {
    const char* label;
    const char* title;
    int width, height;
    bool resizable, above, rgba;
    int min_width, min_height;
};

constexpr Expected kWindows[] = {
    {"widget", "Brindlet", 380, 380, false, true, true, 380, 380},
    {"main", "Pomodoro Dashboard & Settings", 980, 720, true, false, false, 800, 600},
};

void check_created_hidden(framework::App& app) {
    for (const auto& e : kWindows) {
        const std::string name = e.label;
        auto window = app.get_window(e.label);
        check(window != nullptr, name + " exists");
        check(window && window->is_visible() == false, name + " is hidden at start");
        GtkWindow* gtk = toplevel(e.title);
        check(gtk != nullptr, name + " has its title");
        if (!gtk) continue;
        check(!gtk_widget_get_mapped(GTK_WIDGET(gtk)), name + " is not mapped at start");
        check(!gtk_window_get_decorated(gtk), name + " is undecorated");
        check(bool(gtk_window_get_resizable(gtk)) == e.resizable, name + " resizable flag");
        check(!gtk_window_get_skip_taskbar_hint(gtk), name + " is in the taskbar");
        check(gtk_window_get_icon(gtk) && gdk_pixbuf_get_width(gtk_window_get_icon(gtk)) == 32, name + " has the icon");
        GdkVisual* rgba = gdk_screen_get_rgba_visual(gtk_widget_get_screen(GTK_WIDGET(gtk)));
        check((gtk_widget_get_visual(GTK_WIDGET(gtk)) == rgba) == e.rgba, name + " visual");
    }
}

// After both windows were shown: what the X server and the window manager see.
void check_mapped(framework::App&) {
    Display* display = gdk_x11_get_default_xdisplay();
    for (const auto& e : kWindows) {
        const std::string name = e.label;
        GtkWindow* gtk = toplevel(e.title);
        if (!gtk) continue;
        const Window xid = gdk_x11_window_get_xid(gtk_widget_get_window(GTK_WIDGET(gtk)));
        XWindowAttributes attributes;
        XGetWindowAttributes(display, xid, &attributes);
        check(attributes.width == e.width && attributes.height == e.height,
              name + " is " + std::to_string(e.width) + "x" + std::to_string(e.height) + ", not " +
                  std::to_string(attributes.width) + "x" + std::to_string(attributes.height));
        check((attributes.depth == 32) == e.rgba, name + " depth " + std::to_string(attributes.depth));
        check(has_state(display, xid, "_NET_WM_STATE_ABOVE") == e.above, name + " keep-above state");
        check(!has_state(display, xid, "_NET_WM_STATE_SKIP_TASKBAR"), name + " not skipped by the taskbar");
        check(motif_decorations(display, xid) == 0, name + " asks for no decorations");
        XSizeHints hints{};
        long supplied = 0;
        XGetWMNormalHints(display, xid, &hints, &supplied);
        check((hints.flags & PMinSize) && hints.min_width == e.min_width && hints.min_height == e.min_height,
              name + " minimum size " + std::to_string(hints.min_width) + "x" + std::to_string(hints.min_height));
    }
}

void after(unsigned ms, std::function<void()> work) {
    g_timeout_add(ms,
                  [](gpointer data) -> gboolean {
                      auto* w = static_cast<std::function<void()>*>(data);
                      (*w)();
                      delete w;
                      return G_SOURCE_REMOVE;
                  },
                  new std::function<void()>(std::move(work)));
}

void watchdog(framework::App& app) {
    after(60000, [&app] {
        check(false, "the scenario finished within a minute (a page, a window event or the window manager never answered)");
        finish(app);
    });
}

framework::Builder base_builder() {
    framework::Builder builder;
    builder.plugin_autostart({"--minimized"}).plugin_global_shortcut();
    return builder;
}

// Rectangles of the window's input shape as the X server holds it.
int input_rectangles(GtkWindow* gtk) {
    int count = 0, ordering = 0;
    XRectangle* rects = XShapeGetRectangles(gdk_x11_get_default_xdisplay(),
                                            gdk_x11_window_get_xid(gtk_widget_get_window(GTK_WIDGET(gtk))), ShapeInput,
                                            &count, &ordering);
    if (rects) XFree(rects);
    return count;
}

void check_click_through(framework::App& app) {
    auto widget = app.get_window("widget");
    GtkWindow* gtk = toplevel("Brindlet");
    check(widget->set_ignore_cursor_events(true).has_value(), "set_ignore_cursor_events(true)");
    gdk_display_sync(gdk_display_get_default());
    check(input_rectangles(gtk) == 0, "ignoring the cursor leaves an empty input shape");
    check(widget->set_ignore_cursor_events(false).has_value(), "set_ignore_cursor_events(false)");
    gdk_display_sync(gdk_display_get_default());
    check(input_rectangles(gtk) > 0, "taking the cursor again restores the input shape");
}

// Moves and close requests of the shown windows reach the window-event handler.
// Another thread reads the state the main loop keeps for it: it agrees with the main thread's
// answers, and follows a hide at once.
void check_read_off_main(framework::App& app) {
    const auto known = [](const auto& result) { return result ? std::optional{*result} : std::nullopt; };
    const auto seen = [known](framework::Window& w) {
        return std::tuple{known(w.is_visible()), known(w.outer_position()), known(w.scale_factor())};
    };
    auto widget = app.get_window("widget");
    const auto from_thread = [&] { return std::async(std::launch::async, [&] { return seen(*widget); }).get(); };
    check(from_thread() == seen(*widget) && std::get<0>(seen(*widget)) == true,
          "another thread reads the shown widget's visibility, position and scale as the main thread does");
    (void)widget->hide();
    check(std::get<0>(from_thread()) == false, "another thread sees the widget hidden");
}

void check_window_events(framework::App& app) {
    static std::vector<framework::PhysicalPosition> widget_moves;
    static int close_requests = 0;
    event_sink = [](framework::Window& window, framework::WindowEvent& event) {
        if (auto* close = std::get_if<framework::CloseRequested>(&event)) {
            ++close_requests;
            close->prevent_close();
        } else if (window.label() == "widget") {
            widget_moves.push_back(std::get<framework::Moved>(event).position);
        }
    };
    auto widget = app.get_window("widget");
    check(widget && widget->start_dragging().has_value() == false, "dragging without a button held is refused");
    check(widget && widget->set_position({100, 200}).has_value(), "set_position");
    gtk_window_close(toplevel("Pomodoro Dashboard & Settings"));
    // Polled, since the window manager answers in its own time; the watchdog ends a stuck run.
    static framework::App* running = &app;
    g_timeout_add(50, [](gpointer) -> gboolean {
        framework::App& app = *running;
        auto position = app.get_window("widget")->outer_position();
        const bool moved = !widget_moves.empty() && widget_moves.back() == framework::PhysicalPosition{100, 200} &&
                           position && *position == framework::PhysicalPosition{100, 200};
        if (!moved || close_requests == 0) return G_SOURCE_CONTINUE;
        check(close_requests == 1, "one close request delivered, not " + std::to_string(close_requests));
        check(app.get_window("main") != nullptr, "a refused close leaves the window");
        check_read_off_main(app);
        finish(app);
        return G_SOURCE_REMOVE;
    }, nullptr);
}

[[noreturn]] void windows_scenario() {
    static std::set<std::string> loaded;
    auto builder = base_builder();
    builder.on_window_event([](framework::Window& window, framework::WindowEvent& event) {
        if (event_sink) event_sink(window, event);
        else if (auto* close = std::get_if<framework::CloseRequested>(&event)) close->prevent_close();
    });
    builder
        .invoke_handler([](framework::App& app, framework::CommandRequest& request) {
            if (loaded.insert(request.window_label).second && loaded.size() == 2) {
                check_mapped(app);
                check_click_through(app);
                check_window_events(app);
            }
            return false;
        })
        .setup_hook([](framework::App& app) -> framework::Result<void> {
            watchdog(app);
            check_created_hidden(app);
            for (const auto& e : kWindows)
                if (auto w = app.get_window(e.label)) (void)w->show();
            return {};
        });
    auto context = shell::build_context_on_startup_thread(framework::embedded_assets(), shell::run_context_builder);
    auto app = framework::gtk::build(std::move(builder), std::move(context));
    if (!app) std::printf("FAILED: build: %s\n", app.error().display().c_str()), std::exit(1);
    framework::gtk::run(std::move(*app));
}

void check_report(const std::string& label, const json& r, const std::string& stored) {
    auto is = [&](const char* key, const json& want) {
        check(r[key] == want, label + " " + key + ": " + r[key].dump().substr(0, 300));
    };
    auto refused = [&](const char* key, const std::string& text) {
        check(r[key]["ok"] == false && r[key]["error"] == text, label + " " + key + ": " + r[key].dump());
    };
    is("stored", stored == "none" ? json(nullptr) : json(stored));
    const json dropped = {{"ok", true}, {"value", "(undefined)"}};
    is("noKey", dropped);
    is("forged", dropped);
    is("notObject", dropped);
    is("cmdNotText", dropped);
    is("own", {{"ok", true}, {"value", {{"label", label}}}});
    check(r["argsArray"]["ok"] == false, label + " argsArray refused");
    is("echo", {{"ok", true}, {"value", {{"list", {1, "two", nullptr}}, {"nested", {{"deep", true}}}}}});
    is("big", {{"ok", true}, {"value", 4 << 20}});
    refused("unknown", "Command no_such_command not found");
    refused("center", "Command window:center not allowed by the permissions");
    refused("shortcut", "Command globalShortcut:register not allowed by the permissions");
    refused("log", "Command log:log not allowed by the permissions");
    is("listen", {{"ok", true}, {"value", nullptr}});
    check(r["badEvent"]["ok"] == false, label + " badEvent refused");
    const json& frame = r["iframe"];
    check(frame["sees"] == "undefined", label + " iframe does not see the globals: " + frame.dump());
    check(frame["parentKey"] == "blocked", label + " iframe cannot read the parent's key: " + frame.dump());
    is("sameIndex", true);
    is("indexType", "text/html");
    is("scriptType", "text/javascript");
    is("missing", 404);
    is("dotted", 404);
}

[[noreturn]] void probe_scenario(std::string stored) {
    static std::string expected_stored;
    static std::map<std::string, json> reports;
    static std::set<std::string> got_event;
    expected_stored = std::move(stored);
    auto builder = base_builder();
    builder
        .invoke_handler([](framework::App& app, framework::CommandRequest& request) {
            const std::string& from = request.window_label;
            const json& args = std::get<json>(request.args);
            const std::string& name = request.name;
            if (name == "probe") request.respond(json{{"label", from}});
            else if (name == "echo") request.respond(args);
            else if (name == "iframe_call") check(false, "a call from the iframe reached the command handler");
            else if (name == "report") {
                request.respond(nullptr);
                reports[from] = args["results"];
                check_report(from, args["results"], expected_stored);
                if (reports.size() == 2) check(app.emit("probe-event", json{{"n", 7}}).has_value(), "emit");
            } else if (name == "got_event") {
                request.respond(nullptr);
                check(args["payload"] == json{{"n", 7}}, from + " event payload " + args.dump());
                if (got_event.insert(from).second && got_event.size() == 2)
                    (void)app.emit("write-storage", json{{"to", "widget"}, {"value", "kept"}});
            } else if (name == "written") {
                request.respond(nullptr);
                (void)app.emit("read-storage", json{{"to", "main"}});
            } else if (name == "read") {
                request.respond(nullptr);
                check(args["value"] == "kept", "main reads what widget stored: " + args.dump());
                finish(app);
            } else {
                return false;
            }
            return true;
        })
        .setup_hook([](framework::App& app) -> framework::Result<void> {
            watchdog(app);
            return {};
        });
    auto context = shell::build_context_on_startup_thread(framework::probe_assets(), shell::run_context_builder);
    auto app = framework::gtk::build(std::move(builder), std::move(context));
    if (!app) std::printf("FAILED: build: %s\n", app.error().display().c_str()), std::exit(1);
    framework::gtk::run(std::move(*app));
}

// A press on a child of the marked element does not move the window; one on the element does.
[[noreturn]] void drag_scenario() {
    auto builder = base_builder();
    builder
        .invoke_handler([](framework::App& app, framework::CommandRequest& request) {
            if (request.name != "report" || request.window_label != "widget") return request.name == "report";
            request.respond(nullptr);
            // The inner element's press (+50, 0) must not move the window; the mark's (+200, +100) must.
            g_spawn_command_line_async("xdotool mousemove 120 120 mousedown 1 sleep 0.3 mousemove 170 120 sleep 0.3 "
                                       "mouseup 1 sleep 0.3 mousemove 350 200 mousedown 1 sleep 0.3 "
                                       "mousemove 550 300 sleep 0.3 mouseup 1",
                                       nullptr);
            static framework::App* running = &app;
            g_timeout_add(50, [](gpointer) -> gboolean {
                auto position = running->get_window("widget")->outer_position();
                if (!position || *position == framework::PhysicalPosition{100, 100}) return G_SOURCE_CONTINUE;
                check(*position == framework::PhysicalPosition{300, 200},
                      "dragged by the mark alone to (300, 200), not (" + std::to_string(position->x) + ", " +
                          std::to_string(position->y) + ")");
                finish(*running);
                return G_SOURCE_REMOVE;
            }, nullptr);
            return true;
        })
        .setup_hook([](framework::App& app) -> framework::Result<void> {
            watchdog(app);
            auto widget = app.get_window("widget");
            (void)widget->set_position({100, 100});
            (void)widget->show();
            return {};
        });
    auto context = shell::build_context_on_startup_thread(framework::probe_assets(), shell::run_context_builder);
    auto app = framework::gtk::build(std::move(builder), std::move(context));
    if (!app) std::printf("FAILED: build: %s\n", app.error().display().c_str()), std::exit(1);
    framework::gtk::run(std::move(*app));
}

}  // namespace

int main(int argc, char** argv) {
    const std::string scenario = argc > 1 ? argv[1] : "";
    if (scenario == "windows") windows_scenario();
    if (scenario == "probe" && argc > 2) probe_scenario(argv[2]);
    if (scenario == "drag") drag_scenario();
    std::fprintf(stderr, "usage: integration_host windows | probe <stored>\n");
    return 2;
}
