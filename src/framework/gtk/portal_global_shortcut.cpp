// System-wide shortcuts through the desktop's portal (org.freedesktop.portal.GlobalShortcuts),
// which fire whichever program has the focus, also in a Wayland session.
//
// A portal session binds its shortcuts once, so each registered shortcut has a session of its
// own: registering creates one and binds the shortcut in it, unregistering closes it. The
// shortcut's id is its trigger text: the portal remembers the trigger it last gave an id, so a
// shortcut chosen anew must be new to it for its preferred trigger to count.
#include "framework/gtk/portal_global_shortcut.hpp"

#include "framework/gtk/gobject.hpp"
#include "framework/gtk/portal_shortcut.hpp"
#include "framework/gtk/x11_shortcut.hpp"

#include <gio/gio.h>

#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace framework::gtk {
namespace {

constexpr const char* kPortal = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kShortcuts = "org.freedesktop.portal.GlobalShortcuts";
// The desktop may ask the user in a dialog before it answers.
constexpr guint kAnswerLimitSeconds = 60;

struct Answer {
    guint32 code = 0;
    VariantPtr results;
};

// A request's wait for its Response.
struct Wait {
    std::optional<Answer> answer;
    bool expired = false;
    int subscriptions = 0;  // whose destroy notifications are still to run
};

struct Registration {
    std::string session;
    std::string id;
    ShortcutHandler handler;
    bool pressed = false;  // a held key may be reported again; only the first press counts
};

GVariant* vardict(std::initializer_list<std::pair<const char*, std::string>> entries) {
    GVariantBuilder builder;
    g_variant_builder_init(&builder, G_VARIANT_TYPE_VARDICT);
    for (const auto& [key, value] : entries) g_variant_builder_add(&builder, "{sv}", key, g_variant_new_string(value.c_str()));
    return g_variant_builder_end(&builder);
}

class PortalGlobalShortcut : public GlobalShortcut {
public:
    PortalGlobalShortcut(Object<GDBusConnection> bus, std::string product_name)
        : bus_(std::move(bus)), product_name_(std::move(product_name)) {
        // On the main context: handlers run on the main thread.
        events_ = g_dbus_connection_signal_subscribe(bus_.get(), kPortal, kShortcuts, nullptr, kPortalPath, nullptr,
                                                     G_DBUS_SIGNAL_FLAGS_NONE, &PortalGlobalShortcut::on_event, this,
                                                     nullptr);
    }
    ~PortalGlobalShortcut() override {
        g_dbus_connection_signal_unsubscribe(bus_.get(), events_);
        for (const auto& [shortcut, registration] : registrations_) close_session(registration.session);
    }

    Result<Shortcut> parse(std::string_view text) override { return parse_x11_shortcut(text); }

    Result<void> register_shortcut(const Shortcut& shortcut, ShortcutHandler handler) override {
        if (registrations_.contains(shortcut)) return fail("'" + shortcut_display(shortcut) + "' is already registered");
        auto session = create_session();
        if (!session) return std::unexpected(session.error());
        const std::string id = portal_trigger(shortcut);
        if (auto bound = bind(*session, id, shortcut); !bound) {
            close_session(*session);
            return std::unexpected(bound.error());
        }
        registrations_.emplace(shortcut, Registration{*session, id, std::move(handler)});
        return {};
    }

    Result<void> unregister(const Shortcut& shortcut) override {
        const auto it = registrations_.find(shortcut);
        if (it == registrations_.end()) return fail("'" + shortcut_display(shortcut) + "' is not registered");
        close_session(it->second.session);
        registrations_.erase(it);
        return {};
    }

private:
    std::string next_token() { return "shortcut" + std::to_string(++tokens_); }

    Result<std::string> create_session() {
        const std::string token = next_token();
        GVariant* options = vardict({{"handle_token", token}, {"session_handle_token", next_token()}});
        auto answer = request("CreateSession", g_variant_new("(@a{sv})", options), token);
        if (!answer) return std::unexpected(answer.error());
        return read_session_answer(answer->code, answer->results.get());
    }

    Result<void> bind(const std::string& session, const std::string& id, const Shortcut& shortcut) {
        const std::string token = next_token();
        GVariantBuilder shortcuts;
        g_variant_builder_init(&shortcuts, G_VARIANT_TYPE("a(sa{sv})"));
        g_variant_builder_add(&shortcuts, "(s@a{sv})", id.c_str(),
                              vardict({{"description", product_name_ + " shortcut " + shortcut_display(shortcut)},
                                       {"preferred_trigger", id}}));
        auto answer = request("BindShortcuts",
                              g_variant_new("(oa(sa{sv})s@a{sv})", session.c_str(), &shortcuts, "",
                                            vardict({{"handle_token", token}})),
                              token);
        if (!answer) return std::unexpected(answer.error());
        return read_bind_answer(answer->code, answer->results.get(), id);
    }

    void close_session(const std::string& session) {
        GVariant* reply = g_dbus_connection_call_sync(bus_.get(), kPortal, session.c_str(), "org.freedesktop.portal.Session",
                                                      "Close", nullptr, nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr,
                                                      nullptr);
        if (reply != nullptr) g_variant_unref(reply);
    }

    // Calls a portal method that answers through a Request object, and waits for its Response.
    // The Response is subscribed to before the call, on the path the portal gives the request,
    // so an answer sent at once is not missed. The wait runs a main context of its own, so
    // nothing else of the program runs meanwhile: the command that asked ends before the next
    // one starts.
    Result<Answer> request(const char* method, GVariant* parameters, const std::string& token) {
        Wait wait;
        GMainContext* context = g_main_context_new();
        g_main_context_push_thread_default(context);
        std::vector<guint> subscriptions;
        auto subscribe = [&](const std::string& path) {
            ++wait.subscriptions;
            subscriptions.push_back(g_dbus_connection_signal_subscribe(
                bus_.get(), kPortal, "org.freedesktop.portal.Request", "Response", path.c_str(), nullptr,
                G_DBUS_SIGNAL_FLAGS_NONE, &PortalGlobalShortcut::on_response, &wait,
                [](gpointer data) { --static_cast<Wait*>(data)->subscriptions; }));
        };
        const std::string expected = portal_object_path("request", g_dbus_connection_get_unique_name(bus_.get()), token);
        subscribe(expected);

        GError* raw = nullptr;
        const VariantPtr reply(g_dbus_connection_call_sync(bus_.get(), kPortal, kPortalPath, kShortcuts, method,
                                                           parameters, G_VARIANT_TYPE("(o)"), G_DBUS_CALL_FLAGS_NONE,
                                                           -1, nullptr, &raw));
        const ErrorPtr error(raw);
        if (reply) {
            const gchar* handle = nullptr;
            g_variant_get(reply.get(), "(&o)", &handle);
            // Older portals chose the path themselves.
            if (expected != handle) subscribe(handle);
            GSource* limit = g_timeout_source_new_seconds(kAnswerLimitSeconds);
            g_source_set_callback(
                limit,
                [](gpointer data) {
                    static_cast<Wait*>(data)->expired = true;
                    return G_SOURCE_REMOVE;
                },
                &wait, nullptr);
            g_source_attach(limit, context);
            while (!wait.answer && !wait.expired) g_main_context_iteration(context, TRUE);
            g_source_destroy(limit);
            g_source_unref(limit);
            if (!wait.answer) close_request(handle);
        }
        for (const guint subscription : subscriptions) g_dbus_connection_signal_unsubscribe(bus_.get(), subscription);
        // Signals already queued for the subscriptions are dropped once their notifications ran.
        while (wait.subscriptions > 0) g_main_context_iteration(context, TRUE);
        g_main_context_pop_thread_default(context);
        g_main_context_unref(context);

        if (error) return fail("the desktop's shortcut portal failed: " + std::string(error->message));
        if (!wait.answer)
            return fail("the desktop's shortcut portal did not answer within " + std::to_string(kAnswerLimitSeconds) +
                        " s");
        return std::move(*wait.answer);
    }

    // Withdraws a request that was not answered (and the desktop's dialog with it).
    void close_request(const char* handle) {
        GVariant* reply = g_dbus_connection_call_sync(bus_.get(), kPortal, handle, "org.freedesktop.portal.Request",
                                                      "Close", nullptr, nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr,
                                                      nullptr);
        if (reply != nullptr) g_variant_unref(reply);
    }

    static void on_response(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                            GVariant* parameters, gpointer data) {
        auto& wait = *static_cast<Wait*>(data);
        if (wait.answer || !g_variant_is_of_type(parameters, G_VARIANT_TYPE("(ua{sv})"))) return;
        Answer answer;
        GVariant* results = nullptr;
        g_variant_get(parameters, "(u@a{sv})", &answer.code, &results);
        answer.results.reset(results);
        wait.answer = std::move(answer);
    }

    static void on_event(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* signal,
                         GVariant* parameters, gpointer data) {
        const std::string_view name = signal;
        if ((name != "Activated" && name != "Deactivated") ||
            !g_variant_is_of_type(parameters, G_VARIANT_TYPE("(osta{sv})")))
            return;
        const gchar* session = nullptr;
        const gchar* id = nullptr;
        g_variant_get(parameters, "(&o&sta{sv})", &session, &id, nullptr, nullptr);
        static_cast<PortalGlobalShortcut*>(data)->report(
            session, id, name == "Activated" ? ShortcutState::Pressed : ShortcutState::Released);
    }

    void report(std::string_view session, std::string_view id, ShortcutState state) {
        for (auto& [shortcut, registration] : registrations_) {
            if (registration.session != session || registration.id != id) continue;
            const bool pressed = state == ShortcutState::Pressed;
            if (registration.pressed == pressed) return;
            registration.pressed = pressed;
            // The handler may replace registrations, so it gets copies.
            const Shortcut reported = shortcut;
            const ShortcutHandler handler = registration.handler;
            handler(reported, ShortcutEvent{reported, state});
            return;
        }
    }

    Object<GDBusConnection> bus_;
    std::string product_name_;
    guint events_ = 0;
    unsigned tokens_ = 0;
    std::map<Shortcut, Registration> registrations_;
};

}  // namespace

Result<std::unique_ptr<GlobalShortcut>> make_portal_global_shortcut(std::string product_name) {
    GError* raw = nullptr;
    Object<GDBusConnection> bus(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &raw));
    if (!bus) return fail("no session bus: " + std::string(ErrorPtr(raw)->message));
    // The portal has the interface only where the desktop implements it.
    const VariantPtr version(g_dbus_connection_call_sync(bus.get(), kPortal, kPortalPath, "org.freedesktop.DBus.Properties",
                                                         "Get", g_variant_new("(ss)", kShortcuts, "version"),
                                                         G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr,
                                                         &raw));
    if (!version) return fail("the desktop's portal offers no global shortcuts: " + std::string(ErrorPtr(raw)->message));
    return std::make_unique<PortalGlobalShortcut>(std::move(bus), std::move(product_name));
}

}  // namespace framework::gtk
