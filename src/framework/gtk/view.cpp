#include "framework/gtk/view.hpp"

#include "framework/gtk/app.hpp"
#include "framework/gtk/gobject.hpp"
#include "framework/gtk/window.hpp"
#include "framework/page_calls.hpp"

#include <nlohmann/json.hpp>

#include <string>

namespace framework::gtk {
namespace {

// Nothing takes a view away from the application's page: a dropped file or link, a navigation of
// the page and a new window are refused. A top-level load is stopped when its response comes, the
// first point at which WebKit tells the main frame from the page's own frames, which load freely
// (the video players).
gboolean keep_app_page(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer) {
    if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }
    if (type != WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
    auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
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

// Called whenever a new page is to come into the view: the page there now has not started yet.
void watch_page_start(GtkWin& win) {
    win.page_started = false;
    if (win.page_watch) return;
    win.page_watch = g_timeout_add_seconds(kPageStartPatienceSeconds, [](gpointer data) -> gboolean {
        auto& win = *static_cast<GtkWin*>(data);
        if (win.page_started || !win.view) {
            win.page_watch = 0;
            return G_SOURCE_REMOVE;
        }
        const std::string uri = std::string(kAppOrigin) + win.definition().url;
        g_warning("the page of %s did not start within %u s; loading it again", uri.c_str(), kPageStartPatienceSeconds);
        webkit_web_view_load_uri(win.view, uri.c_str());
        return G_SOURCE_CONTINUE;
    }, &win);
}

// The bridge's globals, and the drag-region mark: a left press on an element that carries
// `data-drag-region` itself (not on its children) moves the window.
WebKitUserContentManager* bridge_content(GtkApp& app, GtkWin& win) {
    WebKitUserContentManager* content = webkit_user_content_manager_new();
    const std::string globals =
        "window.__BRINDLET_IPC__ = Object.freeze(" +
        nlohmann::json{{"key", app.key_}, {"label", win.definition().label}}.dump() +
        ");"
        "document.addEventListener('mousedown', (e) => {"
        "  if (e.button === 0 && e.target instanceof Element && e.target.hasAttribute('data-drag-region'))"
        "    window.webkit.messageHandlers.brindlet.postMessage("
        "      { key: window.__BRINDLET_IPC__.key, cmd: 'window:start_dragging', args: {} }).catch(() => {});"
        "}, true);"
        "window.webkit.messageHandlers.brindletStarted.postMessage(null);";
    WebKitUserScript* script = webkit_user_script_new(globals.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, script);
    webkit_user_script_unref(script);
    webkit_user_content_manager_register_script_message_handler_with_reply(content, "brindlet", nullptr);
    webkit_user_content_manager_register_script_message_handler(content, "brindletStarted");
    g_signal_connect(content, "script-message-received::brindletStarted",
                     G_CALLBACK(+[](WebKitUserContentManager*, JSCValue*, gpointer data) {
                         static_cast<GtkWin*>(data)->page_started = true;
                     }),
                     &win);
    struct Sender {
        GtkApp* app;
        GtkWin* win;
    };
    g_signal_connect_data(
        content, "script-message-with-reply-received::brindlet",
        G_CALLBACK(+[](WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply, gpointer data) {
            auto* s = static_cast<Sender*>(data);
            s->app->on_message(*s->win, value, reply);
            return TRUE;
        }),
        new Sender{&app, &win}, [](gpointer data, GClosure*) { delete static_cast<Sender*>(data); },
        G_CONNECT_DEFAULT);
    return content;
}

}  // namespace

WebKitWebView* create_view(GtkApp& app, GtkWin& win, WebKitWebView* related) {
    const WindowDefinition& def = win.definition();
    WebKitUserContentManager* content = bridge_content(app, win);
    // Opaque views draw in software: far less work per frame than compositing with GL, which here
    // may be a software rasteriser too. A transparent view needs the compositor: the software path
    // never clears what the page stops drawing over a transparent area, so removed or moving
    // content would stay on screen as trails.
    auto settings = adopt(webkit_settings_new_with_settings(
        "hardware-acceleration-policy",
        def.transparent ? WEBKIT_HARDWARE_ACCELERATION_POLICY_ALWAYS : WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER,
        nullptr));
    GtkWidget* view_widget =
        related ? GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", related, "user-content-manager", content,
                                          "settings", settings.get(), nullptr))
                : GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", app.web_context_.get(),
                                          "user-content-manager", content, "settings", settings.get(), nullptr));
    g_object_unref(content);
    auto* view = WEBKIT_WEB_VIEW(view_widget);
    win.view = view;
    // A web process that crashed or ran out of memory takes the page's timer with it: load the page
    // again so the window is not left blank and dead. The page reads its settings and log back.
    // The new web process may stall as the first one could, so the page-start watch runs again.
    g_signal_connect(view_widget, "web-process-terminated",
                     G_CALLBACK(+[](WebKitWebView* view, WebKitWebProcessTerminationReason reason, gpointer data) {
                         if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) return;
                         g_warning("the web process of %s ended (%s); loading the page again",
                                   webkit_web_view_get_uri(view),
                                   reason == WEBKIT_WEB_PROCESS_CRASHED ? "crashed" : "out of memory");
                         webkit_web_view_reload(view);
                         watch_page_start(*static_cast<GtkWin*>(data));
                     }),
                     &win);
    g_signal_connect(view_widget, "decide-policy", G_CALLBACK(keep_app_page), nullptr);
    // A top-level load that fails before any response (an unreachable address) would put WebKit's
    // error page in place of the application's: the page stays instead.
    g_signal_connect(view_widget, "load-failed",
                     G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent, const char* uri, GError*, gpointer) -> gboolean {
                         return uri && !is_app_page(uri);
                     }),
                     nullptr);
    if (!def.resizable) gtk_widget_set_size_request(view_widget, int(def.size.width), int(def.size.height));
    if (def.transparent) {
        const GdkRGBA clear{0, 0, 0, 0};
        webkit_web_view_set_background_color(view, &clear);
    }
    return view;
}

void load_page(GtkWin& win) {
    const std::string uri = std::string(kAppOrigin) + win.definition().url;
    webkit_web_view_load_uri(win.view, uri.c_str());
    watch_page_start(win);
}

}  // namespace framework::gtk
