/*
 * Answers the page's IPC commands from a static map of command name to handler. Each handler reads
 * its arguments through Arguments, calls the shell function it wraps, and turns the outcome into a
 * Reply. Actions that succeed reply with JSON null, queries reply with their value, and failures
 * reply with an error string. handle_invoke looks the name up, hands the reply to the request, and
 * returns false for unknown names.
 */
#include "shell/commands.hpp"

#include "shell/flags.hpp"
#include "shell/launch_at_login.hpp"
#include "shell/links.hpp"
#include "shell/onboarding.hpp"
#include "shell/position_file.hpp"
#include "shell/shortcut.hpp"
#include "shell/widget_scale.hpp"
#include "shell/windows.hpp"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace shell {
namespace {

using nlohmann::json;
using framework::Reply;

// Reads a command's arguments by key; the first that cannot be read ends the command.
class Arguments {
public:
    // Keeps a reference only, so an Arguments must not outlive its request.
    explicit Arguments(const framework::CommandRequest& request) : request_(request) {}

    // Every reader checks the JSON type with a predicate before converting.
    std::expected<bool, std::string> boolean(std::string_view key) const {
        return read<bool>(key, [](const json& value) { return value.is_boolean(); }, "boolean");
    }
    std::expected<double, std::string> number(std::string_view key) const {
        return read<double>(key, [](const json& value) { return value.is_number(); }, "number");
    }
    std::expected<std::string, std::string> text(std::string_view key) const {
        return read<std::string>(key, [](const json& value) { return value.is_string(); }, "string");
    }
    // A text, or none for null and for a missing key.
    std::expected<std::optional<std::string>, std::string> optional_text(std::string_view key) const {
        // JSON args that are not an object also give none here; a bytes payload falls through to
        // text, which reports it.
        if (const auto* object = std::get_if<json>(&request_.args)) {
            const auto* value = find(*object, key);
            if (value == nullptr || value->is_null()) return std::nullopt;
        }
        return text(key);
    }

private:
    // Args that are not an object (an array or null) behave as if every key were missing.
    static const json* find(const json& object, std::string_view key) {
        if (!object.is_object()) return nullptr;
        const auto it = object.find(key);
        return it == object.end() ? nullptr : &*it;
    }

    template <class T, class Accepts>
    std::expected<T, std::string> read(std::string_view key, Accepts accepts, const char* expected_type) const {
        const auto* object = std::get_if<json>(&request_.args);
        if (object == nullptr)
            return invalid(key, "command " + request_.name + " expected a value for key " + std::string(key) +
                                    " but the IPC call used a bytes payload");
        const auto* value = find(*object, key);
        if (value == nullptr)
            return invalid(key, "command " + request_.name + " missing required key " + std::string(key));
        // The reader's own type-mismatch text; checked first because it would turn true into 1.0.
        if (!accepts(*value))
            return invalid(key, json::type_error::create(
                                    302, std::string("type must be ") + expected_type + ", but is " + value->type_name(),
                                    value)
                                    .what());
        // Integers pass the number check and convert too: {"scale": 125} gives 125.0.
        return value->get<T>();
    }

    // For example, a missing url gives "invalid args `url` for command `open_browser`: command
    // open_browser missing required key url".
    std::unexpected<std::string> invalid(std::string_view key, const std::string& cause) const {
        return std::unexpected("invalid args `" + std::string(key) + "` for command `" + request_.name + "`: " + cause);
    }

    const framework::CommandRequest& request_;
};

// Framework errors are rendered with display(); string errors pass through as they are.
Reply done(const framework::Result<void>& result) {
    if (!result) return std::unexpected(result.error().display());
    return json(nullptr);
}

Reply done(const std::expected<void, std::string>& result) {
    if (!result) return std::unexpected(result.error());
    return json(nullptr);
}

// For shell functions that return nothing, so the reply is always null.
Reply null_after(void (*body)(framework::App&), framework::App& app) {
    body(app);
    return json(nullptr);
}

using Command = std::function<Reply(framework::App&, const framework::CommandRequest&)>;

// The table is built once, on first use, and shared by every later lookup.
const std::map<std::string, Command, std::less<>>& commands() {
    using framework::App;
    using framework::CommandRequest;
    // hide_dashboard and close_dashboard both run close_dashboard, so they reply alike.
    static const std::map<std::string, Command, std::less<>> table{
        {"show_widget", [](App& app, const CommandRequest&) { return done(show_widget(app)); }},
        {"hide_widget", [](App& app, const CommandRequest&) { return done(hide_widget(app)); }},
        {"toggle_widget",
         [](App& app, const CommandRequest&) { return null_after(toggle_widget, app); }},
        {"open_dashboard",
         [](App& app, const CommandRequest&) { return null_after(open_dashboard, app); }},
        {"hide_dashboard",
         [](App& app, const CommandRequest&) { return done(close_dashboard(app)); }},
        {"close_dashboard",
         [](App& app, const CommandRequest&) { return done(close_dashboard(app)); }},
        {"minimize_dashboard",
         [](App& app, const CommandRequest&) { return done(minimize_dashboard(app)); }},
        {"toggle_maximize_dashboard",
         [](App& app, const CommandRequest&) { return done(toggle_maximize_dashboard(app)); }},
        {"center_dashboard",
         [](App& app, const CommandRequest&) { return null_after(center_dashboard, app); }},
        {"drag_window",
         [](App& app, const CommandRequest& request) {
             // The window comes from the label of the window that sent the request, not from an
             // argument.
             return done(drag_window(app, request.window_label));
         }},
        {"reset_widget_position",
         [](App& app, const CommandRequest&) { return null_after(reset_widget_position, app); }},
        {"set_widget_has_pet",
         [](App&, const CommandRequest& request) -> Reply {
             const Arguments args(request);
             const auto has_pet = args.boolean("hasPet");
             if (!has_pet) return std::unexpected(has_pet.error());
             // A non-boolean argument returns before the store, so the flag keeps its last value.
             WIDGET_HAS_PET.store(*has_pet, std::memory_order_relaxed);
             return json(nullptr);
         }},
        {"set_widget_scale",
         [](App&, const CommandRequest& request) -> Reply {
             const Arguments args(request);
             const auto scale = args.number("scale");
             if (!scale) return std::unexpected(scale.error());
             // The page's number goes through widget_scale_percent before it is stored; a
             // non-number leaves the flag unchanged.
             WIDGET_SCALE_PERCENT.store(widget_scale_percent(*scale), std::memory_order_relaxed);
             return json(nullptr);
         }},
        {"is_onboard_flag", [](App&, const CommandRequest&) -> Reply { return is_onboard_flag(); }},
        {"open_browser",
         [](App&, const CommandRequest& request) -> Reply {
             const Arguments args(request);
             const auto url = args.text("url");
             if (!url) return std::unexpected(url.error());
             // Only the type is checked here; open_browser decides which addresses it accepts.
             return done(open_browser(*url));
         }},
        {"get_launch_on_startup",
         [](App& app, const CommandRequest&) -> Reply {
             const auto enabled = get_launch_on_startup(app);
             if (!enabled) return std::unexpected(enabled.error());
             return *enabled;
         }},
        {"set_launch_on_startup",
         [](App& app, const CommandRequest& request) -> Reply {
             const Arguments args(request);
             const auto enabled = args.boolean("enabled");
             if (!enabled) return std::unexpected(enabled.error());
             return done(set_launch_on_startup(app, *enabled));
         }},
        {"register_custom_shortcut",
         [](App& app, const CommandRequest& request) -> Reply {
             const Arguments args(request);
             // A null or absent oldShortcut is passed on as none. It is read before newShortcut,
             // so its error is the one reported when both are bad.
             const auto old_shortcut = args.optional_text("oldShortcut");
             if (!old_shortcut) return std::unexpected(old_shortcut.error());
             const auto new_shortcut = args.text("newShortcut");
             if (!new_shortcut) return std::unexpected(new_shortcut.error());
             return done(register_custom_shortcut(app, *old_shortcut, *new_shortcut));
         }},
    };
    return table;
}

}  // namespace

bool handle_invoke(framework::App& app, framework::CommandRequest& request) {
    const auto& table = commands();
    const auto command = table.find(request.name);
    if (command == table.end()) return false;
    // Any reply, error included, goes to the request; true means only that the name was known.
    request.respond(command->second(app, request));
    return true;
}

}  // namespace shell
