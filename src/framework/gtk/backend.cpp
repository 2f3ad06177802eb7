/*
 * Runs a GTK 3 and WebKitGTK application. build prepares GTK and the facilities, and run creates
 * each configured window with its web view on the first turn of the main loop, then serves events
 * until exit. GtkApp owns the windows, a shared web context that answers the custom scheme from
 * the asset table, and a gate that checks each page message against a per-run key before routing
 * it. GtkWin makes every GTK call on the main thread through on_main. A mutex-guarded snapshot,
 * kept current by GTK signals, answers visibility, position and scale for other threads. A Unix
 * socket, started only after setup, lets later starts reach the hand-over handler.
 */
#include "framework/gtk/application.hpp"
#include "framework/gtk/facilities.hpp"
#include "framework/gtk/gobject.hpp"
#include "framework/fmt.hpp"
#include "framework/page_calls.hpp"
#include "platform/app_data.hpp"
#include "platform/single_instance.hpp"

#include <gio/gunixsocketaddress.h>
#include <gtk/gtk.h>
#include <jsc/jsc.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstdlib>

#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <random>
#include <thread>
#include <unistd.h>

namespace framework::gtk {
namespace {

// Set by build on the thread that initialised GTK; on_main and off_main compare the calling thread
// against it.
std::thread::id main_thread;

// Read by the web processes WebKit starts, which inherit our environment. The transparent widget
// composites with GL, on machines without a GPU through Mesa's llvmpipe; a value the user set wins.
void set_rendering_environment() {
    struct Variable {
        const char* name;
        const char* value;
    };
    static constexpr Variable variables[] = {
        // llvmpipe draws in the calling thread: the widget's frames are tiny, and waking and syncing
        // a thread per core for each of them cost more than drawing them.
        {"LP_NUM_THREADS", "0"},
        // Layers are painted by Skia on the CPU and only composited with GL: no GL buffers for
        // painting, and less work per frame.
        {"WEBKIT_SKIA_ENABLE_CPU_RENDERING", "1"},
    };
    for (const auto& v : variables) ::setenv(v.name, v.value, 0);
}

// Runs `work` on the main thread and gives its result; called there, it runs at once.
template <class F>
auto on_main(F work) -> decltype(work()) {
    // On the main thread, queuing the work and waiting would deadlock, because the loop could not
    // run it while this call blocks.
    if (std::this_thread::get_id() == main_thread) return work();
    using R = decltype(work());
    // The task is on the heap because the caller only waits on the future; the main-loop callback
    // runs it once and deletes it.
    auto task = new std::packaged_task<R()>(std::move(work));
    auto result = task->get_future();
    g_main_context_invoke(
        nullptr,
        [](gpointer data) -> gboolean {
            auto* t = static_cast<std::packaged_task<R()>*>(data);
            (*t)();
            delete t;
            return G_SOURCE_REMOVE;
        },
        task);
    // Blocks the calling thread until the main loop has run the work. A Result travels back the
    // same way as any other value.
    return result.get();
}

std::string random_key() {
    std::random_device source;
    std::string key;
    // There are eight draws from random_device, each printed as eight zero-padded hex digits
    // (0x1a2b gives "00001a2b"), which makes a 64-character key.
    for (int i = 0; i < 8; ++i) {
        char part[9];
        std::snprintf(part, sizeof part, "%08x", source());
        key += part;
    }
    return key;
}

// The shared failure for any operation on a window whose widget has been destroyed.
Result<void> destroyed() { return fail("the window was destroyed"); }

class GtkApp;

// A configured window and its web view. Setters go through act or act_result and readers through
// query, each running on the main thread and failing once the widget is gone. Readers on other
// threads use the snapshot where it holds the value.
class GtkWin : public Window {
public:
    // The window's state as the main loop last saw it: kept current from GTK's signals.
    struct Snapshot {
        // Cleared by the destroy handler, after which every snapshot read fails.
        bool alive = true;
        bool visible = false;
        double scale = 1.0;
        std::optional<PhysicalPosition> position;  // none until the first configure event
    };
    GtkWin(GtkApp& app, WindowDefinition definition) : app_(app), def_(std::move(definition)) {}

    const std::string& label() const override { return def_.label; }
    App& app() override;

    // widget and view are cleared together under the app's windows mutex by the destroy handler.
    GtkWidget* widget = nullptr;  // the GtkWindow, null once destroyed
    WebKitWebView* view = nullptr;
    std::optional<PhysicalPosition> last_position;
    // Set by the started message from the injected script; watch_page_start reloads the page until
    // it holds.
    bool page_started = false;  // the bridge's script has run in a page of this view

    Result<void> show() override {
        return act([](GtkWindow* w) { gtk_widget_show(GTK_WIDGET(w)); });
    }
    Result<void> hide() override {
        return act([](GtkWindow* w) { gtk_widget_hide(GTK_WIDGET(w)); });
    }
    Result<void> set_focus() override {
        return act([](GtkWindow* w) {
            // gtk_window_present would also show a hidden window, so focus is given only to one
            // already visible.
            if (gtk_widget_get_visible(GTK_WIDGET(w))) gtk_window_present(w);
        });
    }
    Result<void> center() override {
        return act_result([](GtkWindow* w) -> Result<void> {
            // Realized so that a GdkWindow exists for finding the monitor, even before the first
            // show.
            gtk_widget_realize(GTK_WIDGET(w));
            GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(w));
            GdkMonitor* monitor = gdk_display_get_monitor_at_window(display, gtk_widget_get_window(GTK_WIDGET(w)));
            if (!monitor) return fail("the window is on no monitor");
            GdkRectangle area;
            gdk_monitor_get_workarea(monitor, &area);
            int width = 0, height = 0;
            gtk_window_get_size(w, &width, &height);
            // Centres in the monitor's work area: with a work area at x 0 and 1920 wide, a window
            // 400 wide goes to x 760.
            gtk_window_move(w, area.x + (area.width - width) / 2, area.y + (area.height - height) / 2);
            return {};
        });
    }
    Result<void> minimize() override {
        return act([](GtkWindow* w) { gtk_window_iconify(w); });
    }
    Result<void> unminimize() override {
        return act([](GtkWindow* w) { gtk_window_deiconify(w); });
    }
    Result<void> maximize() override {
        return act([](GtkWindow* w) { gtk_window_maximize(w); });
    }
    Result<void> unmaximize() override {
        return act([](GtkWindow* w) { gtk_window_unmaximize(w); });
    }
    Result<void> start_dragging() override {
        return act_result([](GtkWindow* w) -> Result<void> {
            GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(w));
            GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(display));
            GdkModifierType mask{};
            gdk_device_get_state(pointer, gdk_screen_get_root_window(gtk_widget_get_screen(GTK_WIDGET(w))), nullptr,
                                 &mask);
            // Takes the first of buttons 1 to 3 that is held, because the move drag continues a
            // press still in progress. Called with no button down, it fails.
            int button = 0;
            if (mask & GDK_BUTTON1_MASK) button = 1;
            else if (mask & GDK_BUTTON2_MASK) button = 2;
            else if (mask & GDK_BUTTON3_MASK) button = 3;
            if (button == 0) return fail("start dragging needs a mouse button held down");
            int root_x = 0, root_y = 0;
            gdk_device_get_position(pointer, nullptr, &root_x, &root_y);
            gtk_window_begin_move_drag(w, button, root_x, root_y, gtk_get_current_event_time());
            return {};
        });
    }
    Result<void> set_position(PhysicalPosition p) override {
        return act([p](GtkWindow* w) {
            // Physical pixels are divided by the scale factor to get GTK's logical coordinates:
            // (300, 201) at scale 2 moves to (150, 100), and the odd pixel is truncated.
            const int scale = gtk_widget_get_scale_factor(GTK_WIDGET(w));
            gtk_window_move(w, p.x / scale, p.y / scale);
        });
    }
    Result<void> set_ignore_cursor_events(bool ignore) override {
        return act([ignore](GtkWindow* w) {
            gtk_widget_realize(GTK_WIDGET(w));
            GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(w));
            // An empty input shape lets every click pass through to what lies below. A null region
            // restores the whole window as input.
            if (ignore) {
                cairo_region_t* empty = cairo_region_create();
                gdk_window_input_shape_combine_region(window, empty, 0, 0);
                cairo_region_destroy(empty);
            } else {
                gdk_window_input_shape_combine_region(window, nullptr, 0, 0);
            }
        });
    }

    // Other threads read these from the snapshot, so a thread polling them (the click-through
    // tracker, every 30 ms) never waits on the main loop; the main thread asks GTK itself.
    Result<bool> is_visible() override {
        if (off_main()) return read_snapshot([](const Snapshot& s) { return s.visible; });
        return query<bool>([](GtkWindow* w) { return gtk_widget_get_visible(GTK_WIDGET(w)) != FALSE; });
    }
    Result<bool> is_maximized() override {
        // Maximized state has no snapshot, so this always waits on the main loop.
        return query<bool>([](GtkWindow* w) { return gtk_window_is_maximized(w) != FALSE; });
    }
    Result<PhysicalPosition> outer_position() override {
        if (off_main()) {
            // Off the main thread, a position seen since the first configure event is returned.
            // Before one arrives, the code falls through to asking the main loop.
            const auto seen = read_snapshot([](const Snapshot& s) { return s.position; });
            if (!seen) return std::unexpected(seen.error());
            if (*seen) return **seen;
        }
        return query<PhysicalPosition>([](GtkWindow* w) { return position_of(w); });
    }
    Result<double> scale_factor() override {
        if (off_main()) return read_snapshot([](const Snapshot& s) { return s.scale; });
        return query<double>([](GtkWindow* w) { return double(gtk_widget_get_scale_factor(GTK_WIDGET(w))); });
    }

    // Called from signal handlers on the main thread; the lock pairs with read_snapshot on other
    // threads.
    template <class F>
    void update_snapshot(F change) {
        std::lock_guard lock(snapshot_mutex_);
        change(snapshot_);
    }
    Result<std::optional<Monitor>> primary_monitor() override {
        return query<std::optional<Monitor>>([](GtkWindow* w) {
            return monitor_of(gdk_display_get_primary_monitor(gtk_widget_get_display(GTK_WIDGET(w))));
        });
    }
    Result<std::optional<Monitor>> current_monitor() override {
        return query<std::optional<Monitor>>([](GtkWindow* w) {
            gtk_widget_realize(GTK_WIDGET(w));
            return monitor_of(gdk_display_get_monitor_at_window(gtk_widget_get_display(GTK_WIDGET(w)),
                                                                gtk_widget_get_window(GTK_WIDGET(w))));
        });
    }
    Result<std::vector<Monitor>> available_monitors() override {
        return query<std::vector<Monitor>>([](GtkWindow* w) {
            GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(w));
            std::vector<Monitor> monitors;
            // Monitors that GDK cannot describe are left out, so the list can be shorter than the
            // count.
            for (int i = 0, n = gdk_display_get_n_monitors(display); i < n; ++i)
                if (auto monitor = monitor_of(gdk_display_get_monitor(display, i))) monitors.push_back(*monitor);
            return monitors;
        });
    }

    // The inverse of set_position: logical (150, 100) at scale 2 reports (300, 200). Both queries
    // and the configure-event snapshot use it.
    static PhysicalPosition position_of(GtkWindow* w) {
        int x = 0, y = 0;
        gtk_window_get_position(w, &x, &y);
        const int scale = gtk_widget_get_scale_factor(GTK_WIDGET(w));
        return {x * scale, y * scale};
    }

    const WindowDefinition& definition() const { return def_; }

private:
    // GDK gives geometry in logical pixels, and multiplying by the monitor's scale gives physical
    // ones: a 1280×720 monitor at scale 2 reports 2560×1440 and scale 2.0.
    static std::optional<Monitor> monitor_of(GdkMonitor* monitor) {
        if (!monitor) return std::nullopt;
        GdkRectangle g;
        gdk_monitor_get_geometry(monitor, &g);
        const int scale = gdk_monitor_get_scale_factor(monitor);
        return Monitor{{g.x * scale, g.y * scale},
                       {static_cast<std::uint32_t>(g.width * scale), static_cast<std::uint32_t>(g.height * scale)},
                       double(scale)};
    }

    // The null check runs on the main thread, where destroy clears widget, so it never races the
    // destroy handler.
    template <class F>
    Result<void> act(F change) {
        return on_main([this, change]() -> Result<void> {
            if (!widget) return destroyed();
            change(GTK_WINDOW(widget));
            return {};
        });
    }
    template <class F>
    Result<void> act_result(F change) {
        return on_main([this, change]() -> Result<void> {
            if (!widget) return destroyed();
            return change(GTK_WINDOW(widget));
        });
    }
    template <class T, class F>
    Result<T> query(F ask) {
        return on_main([this, ask]() -> Result<T> {
            if (!widget) return std::unexpected(destroyed().error());
            return ask(GTK_WINDOW(widget));
        });
    }

    static bool off_main() { return std::this_thread::get_id() != main_thread; }
    template <class F>
    auto read_snapshot(F read) -> Result<decltype(read(std::declval<const Snapshot&>()))> {
        std::lock_guard lock(snapshot_mutex_);
        // Once the window is destroyed, snapshot reads fail like main-loop queries do instead of
        // returning stale values.
        if (!snapshot_.alive) return std::unexpected(destroyed().error());
        return read(snapshot_);
    }

    GtkApp& app_;
    WindowDefinition def_;
    std::mutex snapshot_mutex_;
    Snapshot snapshot_;
};

class GtkApp : public App {
public:
    GtkApp(Builder builder, AppContext context) : builder_(std::move(builder)), ctx_(std::move(context)) {}

    Builder builder_;
    AppContext ctx_;
    // Made fresh per run when the app is built. It reaches pages only through the injected script,
    // and every page message is checked against it.
    std::string key_ = random_key();
    std::unique_ptr<Autostart> autostart_;
    std::unique_ptr<GlobalShortcut> shortcut_;
    std::unique_ptr<Tray> tray_;
    Object<WebKitWebContext> web_context_;
    // Guards windows_ and each window's widget and view against lookups from other threads; the
    // destroy handler takes it to clear them.
    std::mutex windows_mutex_;
    std::vector<std::shared_ptr<GtkWin>> windows_;  // in definition order
    Object<GdkPixbuf> icon_;
    Object<GSocketService> hand_over_;  // listening from the build on, answering once set up

    // Destroyed windows stay in the list but are never returned.
    std::shared_ptr<Window> get_window(std::string_view label) override {
        std::lock_guard lock(windows_mutex_);
        for (const auto& w : windows_)
            if (w->widget && w->label() == label) return w;
        return nullptr;
    }

    Result<void> emit(std::string_view event, const nlohmann::json& payload) override {
        // The name is checked before it goes into a script and is then JSON-encoded as a string
        // literal. The payload is dumped with replace, so invalid UTF-8 becomes the replacement
        // character instead of throwing.
        if (!valid_event_name(event)) return fail(fmt("invalid event name `{}`", event));
        const std::string script =
            fmt("window.__brindletEvent?.({}, {});", nlohmann::json(std::string(event)).dump(),
                        payload.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
        return on_main([this, script]() -> Result<void> {
            std::vector<std::shared_ptr<GtkWin>> windows;
            {
                std::lock_guard lock(windows_mutex_);
                // Copied under the lock so the scripts run without holding it. Views cleared by
                // destroy are skipped, and evaluation takes no callback.
                windows = windows_;
            }
            for (const auto& w : windows)
                if (w->view)
                    webkit_web_view_evaluate_javascript(w->view, script.c_str(), -1, nullptr, nullptr, nullptr,
                                                        nullptr, nullptr);
            return {};
        });
    }

    Result<std::filesystem::path> app_data_dir() override {
        auto dir = platform::app_data_dir(ctx_.identity.identifier);
        if (!dir) return fail(dir.error());
        return *dir;
    }

    void exit(int code) override {
        // Runs through on_main, so exit works from any thread; run reads exit_code_ once gtk_main
        // returns.
        on_main([this, code] {
            exit_code_ = code;
            gtk_main_quit();
        });
    }
    int exit_code_ = 0;

    const Icon& default_window_icon() const override { return ctx_.default_window_icon; }
    Autostart& autostart() override { return *autostart_; }
    GlobalShortcut& global_shortcut() override { return *shortcut_; }
    Tray& tray() override { return *tray_; }

    Result<void> create_web_context();
    Result<void> create_windows();
    Result<void> listen_for_second_starts(const HandOver& hand_over);
    void create_window(const WindowDefinition& def, WebKitWebView* related);
    void serve(WebKitURISchemeRequest* request);
    void on_message(GtkWin& window, JSCValue* value, WebKitScriptMessageReply* reply);
};

App& GtkWin::app() { return app_; }

[[noreturn]] void die(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    std::fflush(stderr);
    ::_exit(101);
}

Result<void> GtkApp::listen_for_second_starts(const HandOver& hand_over) {
    const auto& path = hand_over.socket;
    // Fails only for an over-long path or a failed bind; build reports the failure and goes on
    // without the socket.
    if (!platform::fits_socket_address(path)) return fail(path.string() + " is too long for a socket address");
    // The caller holds the data folder, so a socket already there is one a killed process left.
    std::error_code ignored;
    // Errors are ignored here: if the path cannot be cleared, the bind below reports the problem.
    std::filesystem::remove(path, ignored);
    // Made inactive, it already listens: knocks wait in the socket's queue until the windows exist.
    auto service = adopt(G_SOCKET_SERVICE(g_object_new(G_TYPE_SOCKET_SERVICE, "active", FALSE, nullptr)));
    auto address = adopt(g_unix_socket_address_new(path.c_str()));
    GError* raw = nullptr;
    if (!g_socket_listener_add_address(G_SOCKET_LISTENER(service.get()), address.get(), G_SOCKET_TYPE_STREAM,
                                       G_SOCKET_PROTOCOL_DEFAULT, nullptr, nullptr, &raw)) {
        ErrorPtr error(raw);
        return fail(fmt("cannot listen on {}: {}", path.string(), error->message));
    }
    // The connection is never read: a connection alone calls the hand-over handler on the main
    // loop.
    g_signal_connect(service.get(), "incoming",
                     G_CALLBACK(+[](GSocketService*, GSocketConnection*, GObject*, gpointer self) -> gboolean {
                         auto& app = *static_cast<GtkApp*>(self);
                         app.builder_.hand_over->handler(app);
                         return FALSE;
                     }),
                     this);
    // Kept inactive; run starts it after the setup hook, which is when queued connections begin to
    // be answered.
    hand_over_ = std::move(service);
    return {};
}

Result<void> GtkApp::create_web_context() {
    // Page storage and cache go into the webview and webview-cache folders under the app data
    // folder, and a failure to find that folder fails the window creation.
    auto data = app_data_dir();
    if (!data) return std::unexpected(data.error());
    const std::string base = (*data / "webview").string();
    const std::string cache = (*data / "webview-cache").string();
    auto manager = adopt(webkit_website_data_manager_new("base-data-directory", base.c_str(), "base-cache-directory",
                                                         cache.c_str(), nullptr));
    web_context_ = adopt(webkit_web_context_new_with_website_data_manager(manager.get()));
    webkit_web_context_set_cache_model(web_context_.get(), WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(web_context_.get());
    // The scheme's pages count as a secure context and may make CORS requests, as fetch from the
    // page needs.
    webkit_security_manager_register_uri_scheme_as_secure(security, "brindlet");
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, "brindlet");
    // this is passed with no destroy function, so the context must not outlive the GtkApp; run
    // drops it before the process ends.
    webkit_web_context_register_uri_scheme(
        web_context_.get(), "brindlet",
        [](WebKitURISchemeRequest* request, gpointer self) { static_cast<GtkApp*>(self)->serve(request); }, this,
        nullptr);
    return {};
}

void GtkApp::serve(WebKitURISchemeRequest* request) {
    // Lookup is by the exact decoded path; nothing like "/../" is resolved, so only table paths match.
    const gchar* raw = webkit_uri_scheme_request_get_path(request);
    CharPtr path(raw ? g_uri_unescape_string(raw, nullptr) : nullptr);
    const char* host_uri = webkit_uri_scheme_request_get_uri(request);
    // Only requests whose full URI is an application page read assets; every other request gets
    // the 404 below.
    const bool own = host_uri && is_app_page(host_uri);
    std::optional<std::vector<std::uint8_t>> bytes;
    if (own && path) bytes = ctx_.assets.read(path.get());

    // A missing asset gets an empty body. The memory stream takes its own reference to the bytes,
    // so this one is dropped at once.
    GBytes* body = bytes ? g_bytes_new(bytes->data(), bytes->size()) : g_bytes_new(nullptr, 0);
    const gsize size = g_bytes_get_size(body);
    auto stream = adopt(g_memory_input_stream_new_from_bytes(body));
    g_bytes_unref(body);
    auto response = adopt(webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(size)));
    // A found asset is typed by content_type of its path; a 404 is plain text.
    const std::string type = bytes ? std::string(content_type(path.get())) : "text/plain";
    webkit_uri_scheme_response_set_content_type(response.get(), type.c_str());
    // Without headers of its own, a response of a custom scheme shows none to the page's fetch().
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(headers, "Content-Type", type.c_str());
    webkit_uri_scheme_response_set_http_headers(response.get(), headers);
    if (bytes) webkit_uri_scheme_response_set_status(response.get(), 200, "OK");
    else webkit_uri_scheme_response_set_status(response.get(), 404, "Not Found");
    webkit_uri_scheme_request_finish_with_response(request, response.get());
}

void GtkApp::on_message(GtkWin& window, JSCValue* value, WebKitScriptMessageReply* reply) {
    CharPtr json(jsc_value_to_json(value, 0));
    const char* uri = webkit_web_view_get_uri(window.view);
    // A value that cannot become JSON is passed as an empty string, and a view with no URI
    // likewise, so the gate still judges the message.
    auto call = admit_page_message(json ? json.get() : "", key_, uri ? uri : "");
    if (!call) return;  // dropped: the page gets the automatic empty answer

    // The answer may come after this signal returns, so the reply and its script context are held.
    std::shared_ptr<JSCContext> context(static_cast<JSCContext*>(g_object_ref(jsc_value_get_context(value))),
                                        ObjectUnref{});
    std::shared_ptr<WebKitScriptMessageReply> held(webkit_script_message_reply_ref(reply),
                                                   webkit_script_message_reply_unref);
    // Turns a JSON answer into a value in the page's own script context, or an error into the
    // error message the page's promise rejects with.
    auto respond = [context, held](Reply answer) {
        if (answer) {
            const std::string text = answer->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
            auto result = adopt(jsc_value_new_from_json(context.get(), text.c_str()));
            webkit_script_message_reply_return_value(held.get(), result.get());
        } else {
            webkit_script_message_reply_return_error_message(held.get(), answer.error().c_str());
        }
    };
    // The builder's permissions and command handler decide the call; respond may run now or later.
    route_page_call(*this, window, ctx_.permissions, builder_.command_handler, std::move(*call), std::move(respond));
}

// Nothing takes a view away from the application's page: a dropped file or link, a navigation of
// the page and a new window are refused. A top-level load is stopped when its response comes, the
// first point at which WebKit tells the main frame from the page's own frames, which load freely
// (the video players).
gboolean keep_app_page(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer) {
    if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }
    // Navigation actions are let through here and judged only when their response arrives.
    if (type != WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
    auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
    // Subframes and subresources load freely.
    if (!webkit_response_policy_decision_is_main_frame_main_resource(response)) return FALSE;
    const char* uri = webkit_uri_response_get_uri(webkit_response_policy_decision_get_response(response));
    if (uri && is_app_page(uri)) return FALSE;
    webkit_policy_decision_ignore(decision);
    return TRUE;
}

// On a machine loaded far beyond its cores, WebKit can end a web process that is slow to answer
// while it starts, and a hidden view is then left with no page at all, or with a page whose
// scripts never run: the window stays blank and the page never calls the shell. Until the
// bridge's own script has run in it, the view's page is loaded again now and then.
constexpr guint kPageStartPatienceSeconds = 20;

// Checks every 20 s, ending once the bridge script has run or the view is gone; otherwise it loads
// the window's URL under the app origin again.
void watch_page_start(GtkWin& win) {
    g_timeout_add_seconds(kPageStartPatienceSeconds, [](gpointer data) -> gboolean {
        auto& win = *static_cast<GtkWin*>(data);
        if (win.page_started || !win.view) return G_SOURCE_REMOVE;
        const std::string uri = std::string(kAppOrigin) + win.definition().url;
        g_warning("the page of %s did not start within %u s; loading it again", uri.c_str(), kPageStartPatienceSeconds);
        webkit_web_view_load_uri(win.view, uri.c_str());
        return G_SOURCE_CONTINUE;
    }, &win);
}

// Builds one window in order: the GTK window from the definition, the content manager with its
// script and handlers, the web view, its signals, the first load, and then the entry in windows_.
void GtkApp::create_window(const WindowDefinition& def, WebKitWebView* related) {
    auto win = std::make_shared<GtkWin>(*this, def);
    GtkWidget* widget = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWindow* window = GTK_WINDOW(widget);
    win->widget = widget;
    gtk_window_set_title(window, def.title.c_str());
    gtk_window_set_decorated(window, def.decorations);
    gtk_window_set_keep_above(window, def.always_on_top);
    gtk_window_set_skip_taskbar_hint(window, def.skip_taskbar);
    gtk_window_set_icon(window, icon_.get());
    gtk_window_set_resizable(window, def.resizable);
    gtk_window_set_deletable(window, def.closable);
    gtk_window_set_accept_focus(window, def.focus);
    gtk_window_set_default_size(window, int(def.size.width), int(def.size.height));
    if (def.min_size) {
        GdkGeometry hints{};
        hints.min_width = int(def.min_size->width);
        hints.min_height = int(def.min_size->height);
        gtk_window_set_geometry_hints(window, nullptr, &hints, GDK_HINT_MIN_SIZE);
    }
    if (def.center) gtk_window_set_position(window, GTK_WIN_POS_CENTER);
    // An RGBA visual is used only where the screen offers one. app-paintable stops GTK from
    // painting an opaque background over it.
    if (def.transparent) {
        if (GdkVisual* rgba = gdk_screen_get_rgba_visual(gtk_widget_get_screen(widget)))
            gtk_widget_set_visual(widget, rgba);
        gtk_widget_set_app_paintable(widget, TRUE);
    }

    WebKitUserContentManager* content = webkit_user_content_manager_new();
    // The bridge's globals, and the drag-region mark: a left press on an element that carries
    // `data-drag-region` itself (not on its children) moves the window.
    const std::string globals =
        "window.__BRINDLET_IPC__ = Object.freeze(" + nlohmann::json{{"key", key_}, {"label", def.label}}.dump() +
        ");"
        "document.addEventListener('mousedown', (e) => {"
        "  if (e.button === 0 && e.target instanceof Element && e.target.hasAttribute('data-drag-region'))"
        "    window.webkit.messageHandlers.brindlet.postMessage("
        "      { key: window.__BRINDLET_IPC__.key, cmd: 'window:start_dragging', args: {} }).catch(() => {});"
        "}, true);"
        "window.webkit.messageHandlers.brindletStarted.postMessage(null);";
    // The script goes into the top frame at document start, so the key exists before the page's
    // scripts run and inner frames never get it.
    WebKitUserScript* script = webkit_user_script_new(globals.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, script);
    webkit_user_script_unref(script);
    // The reply channel carries calls that expect an answer; the started channel only signals that
    // the script ran.
    webkit_user_content_manager_register_script_message_handler_with_reply(content, "brindlet", nullptr);
    webkit_user_content_manager_register_script_message_handler(content, "brindletStarted");
    g_signal_connect(content, "script-message-received::brindletStarted",
                     G_CALLBACK(+[](WebKitUserContentManager*, JSCValue*, gpointer data) {
                         static_cast<GtkWin*>(data)->page_started = true;
                     }),
                     win.get());
    // The signal needs both the app and the window. The destroy notify deletes the struct when the
    // handler is disconnected.
    struct Sender {
        GtkApp* app;
        GtkWin* win;
    };
    g_signal_connect_data(
        content, "script-message-with-reply-received::brindlet",
        G_CALLBACK(+[](WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply, gpointer data) {
            auto* s = static_cast<Sender*>(data);
            s->app->on_message(*s->win, value, reply);
            // Returning TRUE tells WebKit that the reply is taken, to be answered now or later by
            // respond.
            return TRUE;
        }),
        new Sender{this, win.get()}, [](gpointer data, GClosure*) { delete static_cast<Sender*>(data); },
        G_CONNECT_DEFAULT);

    // Opaque views draw in software: far less work per frame than compositing with GL, which here
    // may be a software rasteriser too. A transparent view needs the compositor: the software path
    // never clears what the page stops drawing over a transparent area, so removed or moving
    // content would stay on screen as trails.
    auto settings = adopt(webkit_settings_new_with_settings(
        "hardware-acceleration-policy",
        def.transparent ? WEBKIT_HARDWARE_ACCELERATION_POLICY_ALWAYS : WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER,
        nullptr));
    // The first window gets the shared context. Later ones are related to the first view and so
    // use its context.
    GtkWidget* view_widget =
        related ? GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", related, "user-content-manager", content,
                                          "settings", settings.get(), nullptr))
                : GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", web_context_.get(),
                                          "user-content-manager", content, "settings", settings.get(), nullptr));
    // The view received the manager at construction; this drops only the local reference.
    g_object_unref(content);
    win->view = WEBKIT_WEB_VIEW(view_widget);
    // A web process that crashed or ran out of memory takes the page's timer with it: load the page
    // again so the window is not left blank and dead. The page reads its settings and log back.
    g_signal_connect(view_widget, "web-process-terminated",
                     G_CALLBACK(+[](WebKitWebView* view, WebKitWebProcessTerminationReason reason, gpointer) {
                         // Processes ended through the API are deliberate and are not reloaded.
                         if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) return;
                         g_warning("the web process of %s ended (%s); loading the page again",
                                   webkit_web_view_get_uri(view),
                                   reason == WEBKIT_WEB_PROCESS_CRASHED ? "crashed" : "out of memory");
                         webkit_web_view_reload(view);
                     }),
                     nullptr);
    g_signal_connect(view_widget, "decide-policy", G_CALLBACK(keep_app_page), nullptr);
    // A top-level load that fails before any response (an unreachable address) would put WebKit's
    // error page in place of the application's: the page stays instead.
    g_signal_connect(view_widget, "load-failed",
                     G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent, const char* uri, GError*, gpointer) -> gboolean {
                         return uri && !is_app_page(uri);
                     }),
                     nullptr);
    // A window that cannot be resized keeps the view at the defined size through its size request.
    if (!def.resizable) gtk_widget_set_size_request(view_widget, int(def.size.width), int(def.size.height));
    if (def.transparent) {
        const GdkRGBA clear{0, 0, 0, 0};
        // A clear background lets the RGBA visual show through wherever the page draws nothing.
        webkit_web_view_set_background_color(win->view, &clear);
    }
    gtk_container_add(GTK_CONTAINER(widget), view_widget);
    gtk_widget_show(view_widget);

    // Every handler sees the same CloseRequested and may set refused. TRUE keeps the window open;
    // FALSE lets GTK destroy it, which fires the destroy handler below.
    g_signal_connect(widget, "delete-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer data) -> gboolean {
                         auto* w = static_cast<GtkWin*>(data);
                         WindowEvent event = CloseRequested{};
                         for (auto& handler : static_cast<GtkApp&>(w->app()).builder_.window_event_handlers)
                             handler(*w, event);
                         return std::get<CloseRequested>(event).refused;
                     }),
                     win.get());
    // This fires for resizes as well as moves. The snapshot is always updated, but Moved is sent
    // only when the position differs from the last one, so the first configure event always sends
    // it.
    g_signal_connect(widget, "configure-event", G_CALLBACK(+[](GtkWidget* widget, GdkEvent*, gpointer data) -> gboolean {
                         auto* w = static_cast<GtkWin*>(data);
                         const PhysicalPosition now = GtkWin::position_of(GTK_WINDOW(widget));
                         w->update_snapshot([&](GtkWin::Snapshot& s) { s.position = now; });
                         if (w->last_position != now) {
                             w->last_position = now;
                             WindowEvent event = Moved{now};
                             for (auto& handler : static_cast<GtkApp&>(w->app()).builder_.window_event_handlers)
                                 handler(*w, event);
                         }
                         return FALSE;
                     }),
                     win.get());
    // Seeds the scale; visible starts false, which matches a window not yet shown.
    win->update_snapshot([&](GtkWin::Snapshot& s) { s.scale = gtk_widget_get_scale_factor(widget); });
    g_signal_connect(widget, "notify::visible", G_CALLBACK(+[](GtkWidget* widget, GParamSpec*, gpointer data) {
                         const bool visible = gtk_widget_get_visible(widget);
                         static_cast<GtkWin*>(data)->update_snapshot([&](GtkWin::Snapshot& s) { s.visible = visible; });
                     }),
                     win.get());
    g_signal_connect(widget, "notify::scale-factor", G_CALLBACK(+[](GtkWidget* widget, GParamSpec*, gpointer data) {
                         const double scale = gtk_widget_get_scale_factor(widget);
                         static_cast<GtkWin*>(data)->update_snapshot([&](GtkWin::Snapshot& s) { s.scale = scale; });
                     }),
                     win.get());
    g_signal_connect(widget, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer data) {
                         // A window that was let close is gone: lookups no longer find it.
                         auto* w = static_cast<GtkWin*>(data);
                         w->update_snapshot([](GtkWin::Snapshot& s) { s.alive = false; });
                         std::lock_guard lock(static_cast<GtkApp&>(w->app()).windows_mutex_);
                         w->widget = nullptr;
                         w->view = nullptr;
                     }),
                     win.get());

    // The page starts loading and is watched before the window is shown, and a hidden window still
    // loads its page.
    const std::string uri = std::string(kAppOrigin) + def.url;
    webkit_web_view_load_uri(win->view, uri.c_str());
    watch_page_start(*win);
    if (def.visible) gtk_widget_show(widget);
    // The window is appended last, under the lock, so get_window finds it only once it is fully
    // set up.
    std::lock_guard lock(windows_mutex_);
    windows_.push_back(std::move(win));
}

Result<void> GtkApp::create_windows() {
    if (auto made = create_web_context(); !made) return made;
    const Icon& icon = ctx_.default_window_icon;
    // The icon is RGBA, 8 bits per channel, with rows width × 4 bytes long: a 32-pixel-wide icon
    // has 128-byte rows.
    GBytes* pixels = g_bytes_new(icon.rgba.data(), icon.rgba.size());
    icon_ = adopt(gdk_pixbuf_new_from_bytes(pixels, GDK_COLORSPACE_RGB, TRUE, 8, int(icon.width), int(icon.height),
                                            int(icon.width * 4)));
    g_bytes_unref(pixels);
    WebKitWebView* first = nullptr;
    for (const auto& def : ctx_.windows) {
        // The first window's view becomes the related view for all later windows.
        create_window(def, first);
        if (!first) first = windows_.back()->view;
    }
    return {};
}

}  // namespace

// Holds the GtkApp behind the opaque pointer, so the header needs no GTK type.
class Application {
public:
    std::unique_ptr<GtkApp> app;
};

void ApplicationDeleter::operator()(Application* app) const { delete app; }

Result<ApplicationPtr> build(Builder builder, AppContext context) {
    // Recorded before any other step so that on_main and off_main know the main thread.
    main_thread = std::this_thread::get_id();
    set_rendering_environment();
    if (!gtk_init_check(nullptr, nullptr)) return fail("cannot open the display");
    if (!builder.autostart_args) return fail("the launch-at-login facility was not registered");
    if (!builder.global_shortcut) return fail("the global-shortcut facility was not registered");
    ApplicationPtr application(new Application);
    // Copied before builder is moved into the GtkApp below.
    auto args = *builder.autostart_args;
    application->app = std::make_unique<GtkApp>(std::move(builder), std::move(context));
    GtkApp& app = *application->app;
    app.autostart_ = make_autostart(app.ctx_.identity, std::move(args));
    app.shortcut_ = make_global_shortcut();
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
    // Runs once gtk_main starts. It creates the windows, then calls the setup hook, then starts
    // the socket service. A failure in either step ends the process with code 101.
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
    // Read before teardown, which does not change it.
    const int code = app.exit_code_;
    // Closing the views lets the web and network processes end and write out the page's storage.
    for (const auto& w : app.windows_)
        if (w->widget) gtk_widget_destroy(w->widget);
    // Dropped after the views are destroyed, so nothing holds the context any more.
    app.web_context_.reset();
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
    std::fflush(nullptr);
    ::_exit(code);
}

}  // namespace framework::gtk
