// The real framework under a real display, driven from inside its own event loop.
//
//   integration_host windows         the packaged windows and the real page
//   integration_host probe <stored>  the probe page: gate, commands, events, assets, storage;
//                                    <stored> is what localStorage must hold at load ("none")
//   integration_host drag            the drag-region mark, pressed with the real pointer
//   integration_host load            bursts of calls, valid and not, through the shell's real
//                                    command handler: every answer, in order; memory afterwards
//   integration_host navigate        loads of other addresses in both views (a page navigation, a
//                                    dropped link, a file, an unreachable site, new windows): each
//                                    view keeps its page; frames of other origins still load and
//                                    navigate
//   integration_host tour            the real page's tour in the dashboard window at 980x720: no
//                                    step's main column scrolls; the faces the page carries load
//                                    with no network
//   integration_host restart         the web process killed long after the pages started: the
//                                    page is loaded again, and when that load stalls, once more
//
// Prints one line per failed check and exits 0 when every check held.

#include "framework/gtk/application.hpp"
#include "framework/app.hpp"
#include "platform/process.hpp"
#include "shell/app_context.hpp"
#include "shell/commands.hpp"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <libsoup/soup.h>
#include <webkit2/webkit2.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace framework {
AssetSet probe_assets();
}

namespace {

using nlohmann::json;

int failures = 0;
framework::WindowEventHandler event_sink;
framework::App* running_app = nullptr;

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

// A hang guard: the load scenario alone idles for some forty seconds by design, and a busy
// two-core machine stretches the rest several times over.
void watchdog(framework::App& app) {
    after(300000, [&app] {
        check(false, "the scenario finished within five minutes (a page, a window event or the window manager never answered)");
        finish(app);
    });
}

framework::Builder base_builder() {
    framework::Builder builder;
    builder.plugin_autostart({"--minimized"}).plugin_global_shortcut();
    return builder;
}

// Builds the program around `builder` on the probe's pages (every window on `page` when one is
// named) and runs it until it ends.
[[noreturn]] void run_probe(framework::Builder builder, const std::string& page = {}) {
    auto context = shell::build_context_on_startup_thread(framework::probe_assets(), shell::run_context_builder);
    if (!page.empty())
        for (auto& window : context.windows) window.url = "/" + page + "?win=" + window.label;
    auto app = framework::gtk::build(std::move(builder), std::move(context));
    if (!app) std::printf("FAILED: build: %s\n", app.error().display().c_str()), std::exit(1);
    framework::gtk::run(std::move(*app));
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

// Moves and close requests of the shown windows reach the window-event handler.
void check_window_events(framework::App& app) {
    static std::vector<framework::PhysicalPosition> widget_moves;
    static int close_requests = 0;
    event_sink = [](framework::Window& window, framework::WindowEvent& event) {
        if (auto* close = std::get_if<framework::CloseRequested>(&event)) {
            ++close_requests;
            close->prevent_close();
        } else if (auto* move = std::get_if<framework::Moved>(&event); move && window.label() == "widget") {
            widget_moves.push_back(move->position);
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

// The web processes of a run as it ends, in the data folder, for a check once it has exited. The
// network process is held still for a second, as a loaded machine may hold it, so that an exit
// that does not wait for it is seen. What lets it go again outlives this process.
void record_web_processes() {
    std::ofstream out(std::filesystem::path(std::getenv("XDG_DATA_HOME")) / "web-processes");
    for (int pid : platform::running_children("WebKit")) out << pid << "\n";
    for (int pid : platform::running_children("WebKitNetwork")) {
        kill(pid, SIGSTOP);
        const std::string resume = "sh -c 'sleep 1; kill -CONT " + std::to_string(pid) + "'";
        g_spawn_command_line_async(resume.c_str(), nullptr);
    }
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
                if (expected_stored == "none") record_web_processes();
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
    run_probe(std::move(builder));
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
    run_probe(std::move(builder));
}

// One kind of call of a burst and the answer the page must record for it: [true, value] or
// [false, reason]. Unkeyed messages are dropped by the gate and get the empty answer.
struct LoadCall {
    json message;
    bool keyed;
    json answer;
};

std::vector<LoadCall> load_calls() {
    const auto call = [](const char* cmd, json args = json::object()) { return json{{"cmd", cmd}, {"args", args}}; };
    const auto ok = [](json value) { return json::array({true, std::move(value)}); };
    const auto refused = [](const std::string& reason) { return json::array({false, reason}); };
    const auto bad_type = [&](const char* key, const char* cmd, const char* wanted, const char* got) {
        return refused(std::string("invalid args `") + key + "` for command `" + cmd +
                       "`: [json.exception.type_error.302] type must be " + wanted + ", but is " + got);
    };
    const json dropped = ok("(undefined)");
    return {
        // The shell's commands, harmless here: the launch-at-login entry lives in a temporary home.
        {call("get_launch_on_startup"), true, ok(false)},
        {call("set_widget_has_pet", {{"hasPet", true}}), true, ok(nullptr)},
        {call("set_widget_scale", {{"scale", 125}}), true, ok(nullptr)},
        {call("is_onboard_flag"), true, ok(false)},
        {call("set_launch_on_startup", {{"enabled", false}}), true, ok(nullptr)},
        // The framework's own operations.
        {call("autostart:is_enabled"), true, ok(false)},
        {call("event:listen", {{"event", "load-noise"}}), true, ok(nullptr)},
        {call("event:emit", {{"event", "load-noise"}, {"payload", {{"n", 1}}}}), true, ok(nullptr)},
        // Unknown names, wrong arguments, refused operations.
        {call("no_such_command"), true, refused("Command no_such_command not found")},
        {call("set_widget_has_pet", {{"hasPet", "yes"}}), true,
         bad_type("hasPet", "set_widget_has_pet", "boolean", "string")},
        {call("set_widget_scale"), true,
         refused("invalid args `scale` for command `set_widget_scale`: command set_widget_scale missing required key scale")},
        {call("open_browser", {{"url", 7}}), true, bad_type("url", "open_browser", "string", "number")},
        {call("register_custom_shortcut", {{"oldShortcut", 3}, {"newShortcut", "Ctrl+K"}}), true,
         bad_type("oldShortcut", "register_custom_shortcut", "string", "number")},
        {call("set_widget_scale", json::array({1})), true,
         refused("invalid args for command `set_widget_scale`: the arguments are not an object")},
        {call("window:center"), true, refused("Command window:center not allowed by the permissions")},
        {call("globalShortcut:register", {{"shortcut", "Ctrl+K"}}), true,
         refused("Command globalShortcut:register not allowed by the permissions")},
        {call("app:name"), true, refused("Command app:name not found")},
        {call("event:emit", {{"event", "bad name!"}}), true, refused("invalid event name `bad name!`")},
        {call("window:set_ignore_cursor_events", {{"value", "no"}}), true,
         bad_type("value", "window:set_ignore_cursor_events", "boolean", "string")},
        // Dropped by the gate.
        {call("get_launch_on_startup"), false, dropped},
        {json{{"key", "forged"}, {"cmd", "get_launch_on_startup"}}, false, dropped},
        {"get_launch_on_startup", false, dropped},
        {json{{"cmd", 5}}, true, dropped},
    };
}

constexpr std::size_t kBurst = 10000;

// Resident anonymous memory in KiB: what a leak grows. Shared and file pages are left out since
// they move with whatever else maps the same libraries.
long anonymous_kib(int pid) {
    std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
    for (std::string line; std::getline(rollup, line);)
        if (line.starts_with("Anonymous:")) return std::stol(line.substr(10));
    return 0;
}

struct Memory {
    long ui_kib = 0;
    long web_kib = 0;  // the web and network processes this one started
};

Memory memory_now() {
    Memory memory{anonymous_kib(getpid()), 0};
    std::vector<int> started{getpid()};
    for (std::size_t i = 0; i < started.size(); ++i) {
        std::error_code error;
        for (const auto& task :
             std::filesystem::directory_iterator("/proc/" + std::to_string(started[i]) + "/task", error)) {
            std::ifstream children(task.path() / "children");
            for (int child; children >> child;) {
                started.push_back(child);
                memory.web_kib += anonymous_kib(child);
            }
        }
    }
    return memory;
}

std::string mib(long kib) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MiB", kib / 1024.0);
    return text;
}

void check_burst(const std::string& from, int round, const json& settled, const std::vector<LoadCall>& calls) {
    const std::string burst = from + " burst " + std::to_string(round);
    check(settled.size() == kBurst, burst + ": " + std::to_string(settled.size()) + " answers for " +
                                        std::to_string(kBurst) + " calls");
    std::size_t wrong = 0;
    for (std::size_t k = 0; k < settled.size(); ++k) {
        const std::size_t sent = settled[k][0].get<std::size_t>();
        const json answer = json::array({settled[k][1], settled[k][2]});
        const json& wanted = calls[sent % calls.size()].answer;
        if (sent == k && answer == wanted) continue;
        if (++wrong <= 3)
            check(false, burst + ": answer " + std::to_string(k) + " came for call " + std::to_string(sent) + " as " +
                             answer.dump().substr(0, 200) + ", wanted " + wanted.dump());
    }
    check(wrong == 0, burst + ": " + std::to_string(wrong) + " answers out of order or wrong");
}

// Memory is read once both processes have been idle long enough for their collectors to run and
// their idle caches to be given back, which happens some ten seconds after a burst (measured); if
// that comes late, the check waits a little longer. After 10,000 calls from each window this
// process and the web processes came back to within 1 and 2 MiB of where the warm-up burst left
// them, and within 6 MiB on a machine busy with other work; the bounds allow more than that, and
// a kilobyte kept for every call exceeds them.
constexpr unsigned kSettleMs = 11000;
constexpr unsigned kMemoryPatienceMs = 10000;
constexpr long kUiDriftKib = 8 * 1024;
constexpr long kWebDriftKib = 16 * 1024;

// Polls until both processes are back near `before`, for a while, and checks that they were.
void await_memory_back(framework::App& app, Memory before) {
    static unsigned waited = 0;
    const Memory now = memory_now();
    const bool back = now.ui_kib <= before.ui_kib + kUiDriftKib && now.web_kib <= before.web_kib + kWebDriftKib;
    if (!back && waited < kMemoryPatienceMs) {
        waited += 500;
        after(500, [&app, before] { await_memory_back(app, before); });
        return;
    }
    std::printf("memory after the measured burst (%u ms later): ui %s, web %s\n", kSettleMs + waited,
                mib(now.ui_kib).c_str(), mib(now.web_kib).c_str());
    check(back, "memory came back to within " + mib(kUiDriftKib) + " (ui) and " + mib(kWebDriftKib) +
                    " (web) of where the warm-up burst left it");
    finish(app);
}

// Both windows fire a warm-up burst, which fills the caches, and then the measured one. Memory is
// read once the processes have been idle for a while after each.
[[noreturn]] void load_scenario() {
    static const std::vector<LoadCall> calls = load_calls();
    static std::map<int, std::set<std::string>> reported;
    static Memory at_load, after_warm_up;
    auto builder = base_builder();
    builder
        .invoke_handler([](framework::App& app, framework::CommandRequest& request) {
            const json& args = std::get<json>(request.args);
            if (request.name == "load_plan") {
                if (at_load.ui_kib == 0) at_load = memory_now();
                json messages = json::array();
                for (const auto& c : calls) messages.push_back({{"message", c.message}, {"keyed", c.keyed}});
                request.respond(json{{"count", kBurst}, {"messages", messages}});
                return true;
            }
            if (request.name != "load_report") return shell::handle_invoke(app, request);
            request.respond(nullptr);
            const int round = args["round"].get<int>();
            std::printf("%s burst %d: %zu answers in %.0f ms\n", request.window_label.c_str(), round,
                        args["settled"].size(), args["ms"].get<double>());
            check_burst(request.window_label, round, args["settled"], calls);
            if (reported[round].insert(request.window_label).second && reported[round].size() == 2)
                after(kSettleMs, [&app, round] {
                    if (round == 2) return await_memory_back(app, after_warm_up);
                    after_warm_up = memory_now();
                    std::printf("memory at load: ui %s, web %s; after the warm-up burst: ui %s, web %s\n",
                                mib(at_load.ui_kib).c_str(), mib(at_load.web_kib).c_str(),
                                mib(after_warm_up.ui_kib).c_str(), mib(after_warm_up.web_kib).c_str());
                    check(app.emit("load-go", json{{"round", 2}}).has_value(), "emit load-go");
                });
            return true;
        })
        .setup_hook([](framework::App& app) -> framework::Result<void> {
            watchdog(app);
            return {};
        });
    run_probe(std::move(builder), "load.html");
}

// Pages of another origin, served on the loopback address; remembers every path asked for.
struct ForeignSite {
    SoupServer* server = nullptr;
    std::string base;  // "http://127.0.0.1:<port>"
    std::set<std::string> asked;
} foreign;

void open_foreign_site() {
    foreign.server = soup_server_new(nullptr, nullptr);
    soup_server_add_handler(
        foreign.server, nullptr,
        [](SoupServer*, SoupServerMessage* message, const char* path, GHashTable*, gpointer) {
            foreign.asked.insert(path);
            static const std::map<std::string, std::string> pages = {
                {"/frame.html", "<script>location.href = '/frame-next.html';</script>"},
                {"/frame-next.html", "<script>parent.postMessage('frame-next', '*');</script>"},
            };
            const auto page = pages.find(path);
            const std::string body = page != pages.end() ? page->second : "<p>another site</p>";
            soup_server_message_set_status(message, 200, nullptr);
            soup_server_message_set_response(message, "text/html", SOUP_MEMORY_COPY, body.data(), body.size());
        },
        nullptr, nullptr);
    GError* error = nullptr;
    if (!soup_server_listen_local(foreign.server, 0, SOUP_SERVER_LISTEN_IPV4_ONLY, &error))
        std::printf("FAILED: the loopback server: %s\n", error->message), std::exit(1);
    GSList* uris = soup_server_get_uris(foreign.server);
    foreign.base = "http://127.0.0.1:" + std::to_string(g_uri_get_port(static_cast<GUri*>(uris->data)));
    g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
}

// One way of sending a view elsewhere: from its page, from outside it, or by a drop on it.
struct Departure {
    enum Way { page, outside, drop } way;
    const char* name;
    std::string uri;
};

const std::vector<Departure>& departures() {
    static const std::vector<Departure> all = [] {
        const std::string dropped = (std::filesystem::temp_directory_path() / "brindlet-dropped.txt").string();
        std::ofstream(dropped) << "a file dropped on a window\n";
        const std::string& base = foreign.base;
        return std::vector<Departure>{
            {Departure::page, "a navigation of the page to another site", base + "/top.html"},
            {Departure::drop, "a link dropped on the view", base + "/dropped-link.html"},
            {Departure::outside, "a load of a file", "file://" + dropped},
            {Departure::outside, "an address that cannot be reached", "https://brindlet-test.invalid/"},
        };
    }();
    return all;
}

// A view's way through the departures: each is started, and once its load has finished the view
// must still show its own page, with the document that was there before.
struct ViewRun {
    std::string label;
    WebKitWebView* view = nullptr;
    std::size_t next = 0;
    bool awaited = false;  // a departure is under way, until its load finished
    bool started = false;  // its load has started
};

void depart(framework::App& app, ViewRun& run);

// A small window in the top left corner that offers a link to drag, as a browser would. (A file
// dragged there would not load at all: a page of the application's origin may not show local files.)
void open_drag_source() {
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "drag source");
    gtk_window_set_default_size(GTK_WINDOW(window), 100, 100);
    gtk_window_move(GTK_WINDOW(window), 0, 0);
    GtkWidget* box = gtk_event_box_new();
    gtk_container_add(GTK_CONTAINER(window), box);
    GtkTargetEntry target{const_cast<gchar*>("text/uri-list"), 0, 0};
    gtk_drag_source_set(box, GDK_BUTTON1_MASK, &target, 1, GDK_ACTION_COPY);
    const auto give = +[](GtkWidget*, GdkDragContext*, GtkSelectionData* data, guint, guint, gpointer) {
        gchar* uris[] = {const_cast<gchar*>(departures()[1].uri.c_str()), nullptr};
        gtk_selection_data_set_uris(data, uris);
    };
    g_signal_connect(box, "drag-data-get", G_CALLBACK(give), nullptr);
    gtk_widget_show_all(window);
}

// Drags from the source window onto the middle of the view with the real pointer.
void drag_onto(WebKitWebView* view) {
    GtkWidget* window = gtk_widget_get_toplevel(GTK_WIDGET(view));
    int x = 0, y = 0, width = 0, height = 0;
    gtk_window_get_position(GTK_WINDOW(window), &x, &y);
    gtk_window_get_size(GTK_WINDOW(window), &width, &height);
    const int to_x = x + width / 2, to_y = y + height / 2;
    const std::string drag = "xdotool mousemove 50 50 mousedown 1 sleep 0.3 mousemove 60 60 sleep 0.3 mousemove " +
                             std::to_string((50 + to_x) / 2) + " " + std::to_string((50 + to_y) / 2) +
                             " sleep 0.3 mousemove " + std::to_string(to_x) + " " + std::to_string(to_y) +
                             " sleep 0.3 mousemove " + std::to_string(to_x + 5) + " " + std::to_string(to_y + 5) +
                             " sleep 0.5 mouseup 1";
    g_spawn_command_line_async(drag.c_str(), nullptr);
}

void check_stayed(framework::App& app, ViewRun& run) {
    const Departure& gone = departures()[run.next - 1];
    const char* uri = webkit_web_view_get_uri(run.view);
    const std::string what = run.label + " after " + gone.name;
    check(uri && std::string_view(uri).starts_with("brindlet://localhost/"),
          what + " shows " + (uri ? uri : "nothing") + ", not its own page");
    static std::map<WebKitWebView*, std::pair<framework::App*, ViewRun*>> asking;
    asking[run.view] = {&app, &run};
    webkit_web_view_evaluate_javascript(
        run.view, "window.__stillHere === true", -1, nullptr, nullptr, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer) {
            auto* view = WEBKIT_WEB_VIEW(source);
            auto [app, run] = asking[view];
            JSCValue* value = webkit_web_view_evaluate_javascript_finish(view, result, nullptr);
            const bool kept = value && jsc_value_to_boolean(value);
            if (value) g_object_unref(value);
            check(kept, run->label + " after " + departures()[run->next - 1].name + " no longer holds its document");
            if (failures) return finish(*app);
            depart(*app, *run);
        },
        nullptr);
}

void depart(framework::App& app, ViewRun& run) {
    const auto& all = departures();
    if (run.next == all.size()) {
        (void)app.emit("nav-frames", json{{"to", run.label}, {"base", foreign.base}});
        return;
    }
    const Departure& d = all[run.next++];
    run.awaited = true;
    run.started = false;
    if (d.way == Departure::page) (void)app.emit("nav-go", json{{"to", run.label}, {"uri", d.uri}});
    if (d.way == Departure::outside) webkit_web_view_load_uri(run.view, d.uri.c_str());
    if (d.way == Departure::drop) drag_onto(run.view);
}

[[noreturn]] void navigate_scenario() {
    static std::map<std::string, ViewRun> runs;
    auto builder = base_builder();
    builder
        .invoke_handler([](framework::App& app, framework::CommandRequest& request) {
            const json& args = std::get<json>(request.args);
            ViewRun& run = runs[request.window_label];
            if (request.name == "nav_ready") {
                request.respond(nullptr);
                if (!args["again"].get<bool>()) {
                    run.label = request.window_label;
                    const char* title = run.label == "widget" ? "Brindlet" : "Pomodoro Dashboard & Settings";
                    run.view = WEBKIT_WEB_VIEW(gtk_bin_get_child(GTK_BIN(toplevel(title))));
                    g_signal_connect(run.view, "load-changed",
                                     G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer data) {
                                         auto* run = static_cast<ViewRun*>(data);
                                         if (!run->awaited) return;
                                         if (event == WEBKIT_LOAD_STARTED) run->started = true;
                                         if (event == WEBKIT_LOAD_FINISHED && run->started) {
                                             run->awaited = false;
                                             after(0, [run] { check_stayed(*running_app, *run); });
                                         }
                                     }),
                                     &run);
                    // One view after the other: a drop takes the one pointer.
                    if (runs.size() == 2 && runs["widget"].view && runs["main"].view) depart(app, runs["widget"]);
                    return true;
                }
                if (run.label == "widget") {
                    depart(app, runs["main"]);
                    return true;
                }
                check(!foreign.asked.contains("/opened.html") && !foreign.asked.contains("/blank.html"),
                      "no new window asked for its page");
                finish(app);
                return true;
            }
            if (request.name == "frames") {
                request.respond(nullptr);
                check(args["reached"] == true, run.label + ": a frame of another origin loaded and navigated");
                check(args["opened"] == false, run.label + ": window.open gave no window");
                (void)app.emit("nav-own", json{{"to", run.label}});
                return true;
            }
            return false;
        })
        .setup_hook([](framework::App& app) -> framework::Result<void> {
            running_app = &app;
            watchdog(app);
            open_drag_source();
            if (auto widget = app.get_window("widget")) (void)widget->set_position({1400, 60});
            for (const char* label : {"widget", "main"})
                if (auto w = app.get_window(label)) (void)w->show();
            return {};
        });
    open_foreign_site();
    run_probe(std::move(builder), "navigate.html");
}

// Walks the tour from its first step with its forward buttons and answers, as JSON, the steps
// whose main column scrolls (whatever does not fit the window makes it scroll) and the faces the
// page's own assets give for each weight the online stylesheet names.
constexpr const char* kTourWalk = R"js(
const until = async (ready) => { while (!ready()) await new Promise((wake) => setTimeout(wake, 50)); };
const progress = () => document.querySelector('[role="progressbar"][aria-label="Tour progress"]');
await until(() => innerWidth === 980 && innerHeight === 720 && progress() !== null);
await document.fonts.ready;
const overflowing = [];
for (let step = 1; ; step++) {
  await until(() => progress()?.getAttribute('aria-valuenow') === String(step));
  const entering = document.getAnimations().filter((a) => a.animationName === 'popIn');
  await Promise.all(entering.map((a) => a.finished));
  const main = document.querySelector('main');
  const past = main.scrollHeight - main.clientHeight;
  if (past > 0) overflowing.push(`step ${step}: ${past} px past the window`);
  if (step === 20) break;
  document.querySelector('main button:has(svg.lucide-arrow-right)').click();
}
const wanted = ['500 16px "Space Grotesk"', '700 16px "Space Grotesk"', '16px "Press Start 2P"',
  'italic 400 16px "Playfair Display"', 'italic 600 16px "Playfair Display"'];
const loaded = await Promise.all(wanted.map((font) => document.fonts.load(font)));
const faces = loaded.map((list) => list.map((f) => `${f.style} ${f.weight} ${f.family.replace(/"/g, '')}`).join());
return JSON.stringify({ overflowing, faces });
)js";

// The packaged windows with the real page and the shell's own commands: a first start, so the
// dashboard window opens on the tour. Once it is shown the walk runs in its view.
[[noreturn]] void tour_scenario() {
    auto builder = base_builder();
    builder.invoke_handler([](framework::App& app, framework::CommandRequest& request) {
        return shell::handle_invoke(app, request);
    });
    builder.setup_hook([](framework::App& app) -> framework::Result<void> {
        running_app = &app;
        watchdog(app);
        g_timeout_add(50, [](gpointer) -> gboolean {
            auto shown = running_app->get_window("main")->is_visible();
            if (!shown || !*shown) return G_SOURCE_CONTINUE;
            auto* view = WEBKIT_WEB_VIEW(gtk_bin_get_child(GTK_BIN(toplevel("Pomodoro Dashboard & Settings"))));
            webkit_web_view_call_async_javascript_function(
                view, kTourWalk, -1, nullptr, nullptr, nullptr, nullptr,
                [](GObject* source, GAsyncResult* result, gpointer) {
                    GError* error = nullptr;
                    JSCValue* value =
                        webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, &error);
                    check(value != nullptr, std::string("the walk through the tour: ") + (error ? error->message : ""));
                    if (error) g_error_free(error);
                    if (!value) return finish(*running_app);
                    gchar* text = jsc_value_to_string(value);
                    const json report = json::parse(text);
                    g_free(text);
                    g_object_unref(value);
                    for (const auto& step : report["overflowing"]) check(false, step.get<std::string>());
                    const json faces = {"normal 500 Space Grotesk", "normal 700 Space Grotesk",
                                        "normal 400 Press Start 2P", "italic 400 Playfair Display",
                                        "italic 600 Playfair Display"};
                    check(report["faces"] == faces, "the faces the page carries: " + report["faces"].dump());
                    finish(*running_app);
                },
                nullptr);
            return G_SOURCE_REMOVE;
        }, nullptr);
        return {};
    });
    auto context = shell::build_context_on_startup_thread(framework::embedded_assets(), shell::run_context_builder);
    auto app = framework::gtk::build(std::move(builder), std::move(context));
    if (!app) std::printf("FAILED: build: %s\n", app.error().display().c_str()), std::exit(1);
    framework::gtk::run(std::move(*app));
}

// The page-start watch of the first load has given up watching by then: it looks every 20 s.
constexpr unsigned kPastFirstWatchMs = 21000;
// Long enough for the watch to look again and the page to load, on a busy machine.
constexpr unsigned kRestartPatienceMs = 90000;

[[noreturn]] void restart_scenario() {
    static int starts = 0;    // of the widget's page
    static int held = 0;      // loads of the widget's page held back
    static bool hold = false;
    auto builder = base_builder();
    builder
        .invoke_handler([](framework::App& app, framework::CommandRequest& request) {
            if (request.name != "started") return false;
            request.respond(nullptr);
            if (request.window_label != "widget") return true;
            if (++starts == 1) {
                after(kPastFirstWatchMs, [] {
                    const auto killed = platform::running_children("WebKitWebProcess");
                    check(!killed.empty(), "a web process to kill");
                    hold = true;
                    for (const int pid : killed) kill(pid, SIGKILL);
                });
                after(kPastFirstWatchMs + kRestartPatienceMs, [&app] {
                    check(false, "the page that stalled after its web process was killed was loaded again");
                    finish(app);
                });
                return true;
            }
            check(held == 1, "the load after the kill was held back once, not " + std::to_string(held) + " times");
            finish(app);
            return true;
        })
        .setup_hook([](framework::App& app) -> framework::Result<void> {
            watchdog(app);
            // The stall: the view's first load after the kill is refused, so no page comes.
            auto* view = WEBKIT_WEB_VIEW(gtk_bin_get_child(GTK_BIN(toplevel("Brindlet"))));
            g_signal_connect(view, "decide-policy",
                             G_CALLBACK(+[](WebKitWebView*, WebKitPolicyDecision* decision,
                                            WebKitPolicyDecisionType type, gpointer) -> gboolean {
                                 if (!hold || type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
                                 hold = false;
                                 ++held;
                                 webkit_policy_decision_ignore(decision);
                                 return TRUE;
                             }),
                             nullptr);
            return {};
        });
    run_probe(std::move(builder), "started.html");
}

}  // namespace

int main(int argc, char** argv) {
    const std::string scenario = argc > 1 ? argv[1] : "";
    if (scenario == "windows") windows_scenario();
    if (scenario == "probe" && argc > 2) probe_scenario(argv[2]);
    if (scenario == "drag") drag_scenario();
    if (scenario == "load") load_scenario();
    if (scenario == "navigate") navigate_scenario();
    if (scenario == "tour") tour_scenario();
    if (scenario == "restart") restart_scenario();
    std::fprintf(stderr, "usage: integration_host windows | probe <stored> | drag | load | navigate | tour | restart\n");
    return 2;
}
