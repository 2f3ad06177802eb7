/*
 * Takes the JSON messages a page posts and answers each one, either with the framework's own
 * window, event and autostart operations or through the application's command handler.
 * admit_page_message drops anything that does not come from the application's origin, does not
 * carry the run's key or has no string `cmd`. route_page_call then refuses arguments that are not
 * an object and sends names containing ':' through the permission grant to framework_operation. It
 * sends all other names to the handler behind a responder that only answers once. A framework
 * operation answers with JSON null on success, with the value for queries, or with the error's
 * display text.
 */
#include "framework/page_calls.hpp"

#include <cctype>
#include "framework/fmt.hpp"
#include <memory>

namespace framework {
namespace {

std::string not_found(std::string_view name) { return fmt("Command {} not found", name); }

// Success becomes JSON null and failure becomes the error's display text, so operations without a
// value answer the page alike.
Reply done(const Result<void>& result) {
    if (!result) return std::unexpected(result.error().display());
    return nlohmann::json(nullptr);
}

// Like done, but success carries the result converted to JSON, such as the bool from
// autostart:is_enabled.
template <class T>
Reply value(const Result<T>& result) {
    if (!result) return std::unexpected(result.error().display());
    return nlohmann::json(*result);
}

// Reads `key` of the arguments as T, or gives the reason the call fails with.
template <class T>
std::expected<T, std::string> argument(const PageCall& call, const char* key) {
    const auto it = call.args.find(key);
    if (it == call.args.end())
        return std::unexpected(fmt("invalid args `{}` for command `{}`: command {} missing required key {}",
                                           key, call.cmd, call.cmd, key));
    // get<T> throws when the stored type does not convert, for example "value": "yes" read as
    // bool; the library's message becomes the reply.
    try {
        return it->get<T>();
    } catch (const nlohmann::json::exception& e) {
        return std::unexpected(fmt("invalid args `{}` for command `{}`: {}", key, call.cmd, e.what()));
    }
}

// Answers null once "event" is present, is a string and passes valid_event_name; otherwise it
// answers with the first failing reason.
Reply event_name_reply(const PageCall& call) {
    auto name = argument<std::string>(call, "event");
    if (!name) return std::unexpected(name.error());
    if (!valid_event_name(*name)) return std::unexpected(fmt("invalid event name `{}`", *name));
    return nlohmann::json(nullptr);
}

// The framework's own operations that pages use; nothing for a name it does not implement.
std::optional<Reply> framework_operation(App& app, Window& window, const PageCall& call) {
    const std::string& op = call.cmd;
    if (op == "window:start_dragging") return done(window.start_dragging());
    if (op == "window:minimize") return done(window.minimize());
    if (op == "window:hide") return done(window.hide());
    if (op == "window:center") return done(window.center());
    // Maximized state is read first; if that query fails, its error is the reply and the window is
    // left as it was.
    if (op == "window:toggle_maximize") {
        auto maximized = window.is_maximized();
        if (!maximized) return done(std::unexpected(maximized.error()));
        return done(*maximized ? window.unmaximize() : window.maximize());
    }
    if (op == "window:set_ignore_cursor_events") {
        auto ignore = argument<bool>(call, "value");
        if (!ignore) return std::unexpected(ignore.error());
        return done(window.set_ignore_cursor_events(*ignore));
    }
    // Listening and unlistening are only checked here: a valid name is answered with null and
    // nothing is recorded.
    if (op == "event:listen" || op == "event:unlisten") return event_name_reply(call);
    if (op == "event:emit") {
        auto checked = event_name_reply(call);
        // After this check, "event" is known to be a valid string, so the unchecked read below
        // cannot throw; an absent payload is emitted as null.
        if (!checked) return checked;
        const auto payload = call.args.find("payload");
        return done(app.emit(call.args["event"].get<std::string>(),
                             payload == call.args.end() ? nlohmann::json(nullptr) : *payload));
    }
    if (op == "autostart:enable") return done(app.autostart().enable());
    if (op == "autostart:disable") return done(app.autostart().disable());
    if (op == "autostart:is_enabled") return value(app.autostart().is_enabled());
    // Unknown names give nothing, and route_page_call answers them with "not found".
    return std::nullopt;
}

}  // namespace

bool is_app_page(std::string_view uri) {
    return uri.starts_with(kAppOrigin) && uri.substr(kAppOrigin.size()).starts_with('/');
}

std::optional<PageCall> admit_page_message(std::string_view message_json, std::string_view key,
                                           std::string_view view_uri) {
    if (!is_app_page(view_uri)) return std::nullopt;
    // Parsing without exceptions turns malformed text into a discarded value, which is not an
    // object and is dropped.
    auto message = nlohmann::json::parse(message_json, nullptr, false);
    if (!message.is_object()) return std::nullopt;
    const auto sent_key = message.find("key");
    if (sent_key == message.end() || !sent_key->is_string() || sent_key->get_ref<const std::string&>() != key)
        return std::nullopt;
    const auto cmd = message.find("cmd");
    if (cmd == message.end() || !cmd->is_string()) return std::nullopt;
    PageCall call{cmd->get<std::string>(), nlohmann::json::object()};
    // Absent or null args become an empty object; any other non-object is kept here and refused in
    // route_page_call.
    if (const auto args = message.find("args"); args != message.end() && !args->is_null()) call.args = *args;
    return call;
}

bool valid_event_name(std::string_view name) {
    if (name.empty()) return false;
    // Bytes go to isalnum as unsigned char, so values above 127 are not passed as negative
    // numbers; "app/ready" is valid, "app ready" is not.
    for (const unsigned char c : name)
        if (!(std::isalnum(c) || c == '-' || c == '/' || c == ':' || c == '_')) return false;
    return true;
}

void route_page_call(App& app, Window& sender, const Permissions& permissions, const CommandHandler& handler,
                     PageCall call, std::function<void(Reply)> respond) {
    if (!call.args.is_object()) {
        respond(std::unexpected(fmt("invalid args for command `{}`: the arguments are not an object", call.cmd)));
        return;
    }
    // The permission check comes before the lookup, so an unpermitted name is refused even when no
    // operation by that name exists.
    if (call.cmd.find(':') != std::string::npos) {
        if (!permissions.allows(call.cmd)) {
            respond(std::unexpected(fmt("Command {} not allowed by the permissions", call.cmd)));
            return;
        }
        auto reply = framework_operation(app, sender, call);
        respond(reply ? std::move(*reply) : std::unexpected(not_found(call.cmd)));
        return;
    }

    // The flag is shared by every copy of the responder, so `respond` runs at most once however
    // often the handler replies.
    auto answered = std::make_shared<bool>(false);
    CommandRequest request{call.cmd, std::move(call.args), sender.label(), [answered, respond](Reply reply) {
                               if (*answered) return;
                               *answered = true;
                               respond(std::move(reply));
                           }};
    // A name the handler does not take gets "not found". A handled call left unanswered gets null
    // at once, and any later answer through a kept request is then dropped.
    const bool handled = handler(app, request);
    if (!handled && !*answered) request.respond(std::unexpected(not_found(request.name)));
    else if (!*answered) request.respond(nlohmann::json(nullptr));
}

}  // namespace framework
