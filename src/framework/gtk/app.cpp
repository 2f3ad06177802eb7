/*
 * Implements the running application over GTK and WebKit, holding the builder's handlers, the
 * build-time context and a random per-run key. create_windows must come first: it builds the web
 * context, which serves the "brindlet" scheme from the asset set, then makes each configured
 * window under windows_mutex_. Page messages arrive through on_message, are admitted against the
 * key and the sending page's URI, and are routed to the command handler with a reply callback.
 * emit and exit hand their work to the main thread through on_main.
 */
#include "framework/gtk/app.hpp"

#include "framework/fmt.hpp"
#include "framework/gtk/main_thread.hpp"
#include "framework/page_calls.hpp"
#include "framework/web_storage.hpp"
#include "platform/app_data.hpp"

#include <jsc/jsc.h>

#include <cstdio>
#include <random>

namespace framework::gtk {
namespace {

// Eight 32-bit draws, each printed as exactly eight hex digits with leading zeros, give a
// 64-character key that admit_page_message checks each incoming message against.
std::string random_key() {
    std::random_device source;
    std::string key;
    for (int i = 0; i < 8; ++i) {
        char part[9];
        std::snprintf(part, sizeof part, "%08x", source());
        key += part;
    }
    return key;
}

}  // namespace

GtkApp::GtkApp(Builder builder, AppContext context)
    : builder_(std::move(builder)), ctx_(std::move(context)), key_(random_key()) {}

std::shared_ptr<Window> GtkApp::get_window(std::string_view label) {
    std::lock_guard lock(windows_mutex_);
    // A window whose widget is null stays in windows_ but is reported as absent.
    for (const auto& w : windows_)
        if (w->widget && w->label() == label) return w;
    return nullptr;
}

Result<void> GtkApp::emit(std::string_view event, const nlohmann::json& payload) {
    if (!valid_event_name(event)) return fail(fmt("invalid event name `{}`", event));
    // The name is embedded as a JSON string and the payload is dumped with invalid UTF-8 replaced,
    // so dumping does not throw; emit("tick", {"s":3}) runs window.__brindletEvent?.("tick",
    // {"s":3}); in each page.
    const std::string script =
        fmt("window.__brindletEvent?.({}, {});", nlohmann::json(std::string(event)).dump(),
            payload.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    return on_main([this, script]() -> Result<void> {
        // The list is copied under the lock so the scripts run without holding windows_mutex_; a
        // window with no view is skipped.
        std::vector<std::shared_ptr<GtkWin>> windows;
        {
            std::lock_guard lock(windows_mutex_);
            windows = windows_;
        }
        for (const auto& w : windows)
            if (w->view)
                webkit_web_view_evaluate_javascript(w->view, script.c_str(), -1, nullptr, nullptr, nullptr, nullptr,
                                                    nullptr);
        return {};
    });
}

Result<std::filesystem::path> GtkApp::app_data_dir() {
    auto dir = platform::app_data_dir(ctx_.identity.identifier);
    if (!dir) return fail(dir.error());
    return *dir;
}

void GtkApp::exit(int code) {
    // Deferred to the main thread, where exit_code_ is set before the GTK loop is quit.
    on_main([this, code] {
        exit_code_ = code;
        gtk_main_quit();
    });
}

Result<void> GtkApp::create_web_context() {
    // Without a data folder no web context is made, and create_windows returns this error before
    // making any window.
    auto data = app_data_dir();
    if (!data) return std::unexpected(data.error());
    const std::string base = (*data / kWebViewDataFolder).string();
    const std::string cache = (*data / kWebViewCacheFolder).string();
    auto manager = adopt(webkit_website_data_manager_new("base-data-directory", base.c_str(), "base-cache-directory",
                                                         cache.c_str(), nullptr));
    web_context_ = adopt(webkit_web_context_new_with_website_data_manager(manager.get()));
    webkit_web_context_set_cache_model(web_context_.get(), WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(web_context_.get());
    // Marks "brindlet" as a secure, CORS-enabled scheme for WebKit, and routes each request on it
    // to serve, with this object as the callback's data.
    webkit_security_manager_register_uri_scheme_as_secure(security, "brindlet");
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, "brindlet");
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
    // Assets are read only for requests whose URI is_app_page accepts; any other request, or a
    // missing path, gets the 404.
    const bool own = host_uri && is_app_page(host_uri);
    std::optional<std::vector<std::uint8_t>> bytes;
    if (own && path) bytes = ctx_.assets.read(path.get());

    // A 404 still gets a body, an empty one, so the response below is built the same way in both
    // cases.
    GBytes* body = bytes ? g_bytes_new(bytes->data(), bytes->size()) : g_bytes_new(nullptr, 0);
    const gsize size = g_bytes_get_size(body);
    auto stream = adopt(g_memory_input_stream_new_from_bytes(body));
    // The memory stream holds its own reference to body, so this one is dropped.
    g_bytes_unref(body);
    auto response = adopt(webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(size)));
    // A found file is typed by its extension, a 404 as plain text.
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
    // A value that cannot be turned into JSON, or a view without a URI, is passed on as empty
    // text.
    auto call = admit_page_message(json ? json.get() : "", key_, uri ? uri : "");
    if (!call) return;  // dropped: the page gets the automatic empty answer

    // The answer may come after this signal returns, so the reply and its script context are held.
    std::shared_ptr<JSCContext> context(static_cast<JSCContext*>(g_object_ref(jsc_value_get_context(value))),
                                        ObjectUnref{});
    std::shared_ptr<WebKitScriptMessageReply> held(webkit_script_message_reply_ref(reply),
                                                   webkit_script_message_reply_unref);
    // A success is dumped to JSON and rebuilt as a value in the page's context; a failure returns
    // its text as an error message.
    auto respond = [context, held](Reply answer) {
        if (answer) {
            const std::string text = answer->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
            auto result = adopt(jsc_value_new_from_json(context.get(), text.c_str()));
            webkit_script_message_reply_return_value(held.get(), result.get());
        } else {
            webkit_script_message_reply_return_error_message(held.get(), answer.error().c_str());
        }
    };
    route_page_call(*this, window, ctx_.permissions, builder_.command_handler, std::move(*call), std::move(respond));
}

Result<void> GtkApp::create_windows() {
    if (auto made = create_web_context(); !made) return made;
    const Icon& icon = ctx_.default_window_icon;
    GBytes* pixels = g_bytes_new(icon.rgba.data(), icon.rgba.size());
    // RGBA with alpha at 8 bits per channel, so each row is width*4 bytes; a 64-pixel-wide icon
    // has 256-byte rows.
    icon_ = adopt(gdk_pixbuf_new_from_bytes(pixels, GDK_COLORSPACE_RGB, TRUE, 8, int(icon.width), int(icon.height),
                                            int(icon.width * 4)));
    g_bytes_unref(pixels);
    WebKitWebView* first = nullptr;
    for (const auto& def : ctx_.windows) {
        auto win = create_window(*this, def, first);
        // Only the first window's view is kept and passed to the creation of every later window.
        if (!first) first = win->view;
        // Locked for each push, because get_window and emit may read windows_ from other threads.
        std::lock_guard lock(windows_mutex_);
        windows_.push_back(std::move(win));
    }
    return {};
}

}  // namespace framework::gtk
