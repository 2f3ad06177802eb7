/*
 * Turns shortcut text into framework shortcuts and registers them with one handler. parse_shortcut
 * tries the text without blanks, then with modifier aliases rewritten. register_custom_shortcut
 * releases the old shortcut before registering the new one. Every registration routes events
 * through handle_shortcut_event to toggle_widget.
 */
#include "shell/shortcut.hpp"

#include "shell/windows.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace shell {
namespace {

void replace_all(std::string& text, std::string_view from, std::string_view to) {
    // The search resumes after the inserted text, so a replacement is never rescanned.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

std::string without_blanks(std::string_view text) {
    std::string out(text);
    std::erase(out, ' ');
    return out;
}

std::string with_modifier_aliases_rewritten(std::string text) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 8> aliases{{
        {"Option", "Alt"},
        {"option", "Alt"},
        {"Command", "Super"},
        {"command", "Super"},
        {"Cmd", "Super"},
        {"cmd", "Super"},
        {"Control", "Ctrl"},
        {"control", "Ctrl"},
    }};
    // Example: "cmd+option+k" becomes "cmd+Alt+k", then "Super+Alt+k"; the key itself is left as
    // it is.
    for (const auto& [from, to] : aliases) replace_all(text, from, to);
    return text;
}

std::expected<framework::Shortcut, std::string> parse_shortcut(framework::GlobalShortcut& facility,
                                                               std::string_view text) {
    const std::string compact = without_blanks(text);
    // The blank-stripped text is tried first, so text the facility already reads is never
    // rewritten.
    if (auto parsed = facility.parse(compact)) return *parsed;
    auto parsed = facility.parse(with_modifier_aliases_rewritten(compact));
    if (parsed) return *parsed;
    // Only the second parse's error reaches the message, together with the text as received,
    // blanks included.
    return std::unexpected("Could not parse '" + std::string(text) + "': " + parsed.error().display());
}

framework::Result<void> register_toggle_shortcut(framework::App& app, const framework::Shortcut& shortcut) {
    return app.global_shortcut().register_shortcut(
        shortcut, [&app](const framework::Shortcut& pressed, const framework::ShortcutEvent& event) {
            handle_shortcut_event(app, pressed, event);
        });
}

std::expected<void, std::string> register_custom_shortcut(framework::App& app,
                                                          const std::optional<std::string>& old_shortcut,
                                                          const std::string& new_shortcut) {
    auto& facility = app.global_shortcut();
    // A failed parse or unregister of the old shortcut is dropped, and it happens before the new
    // text is even parsed.
    if (old_shortcut)
        if (const auto old = parse_shortcut(facility, *old_shortcut)) (void)facility.unregister(*old);
    const auto parsed = parse_shortcut(facility, new_shortcut);
    if (!parsed) return std::unexpected(parsed.error());
    if (auto registered = register_toggle_shortcut(app, *parsed); !registered)
        return std::unexpected("Failed to register shortcut '" + new_shortcut + "': " + registered.error().display());
    return {};
}

void handle_shortcut_event(framework::App& app, const framework::Shortcut&, const framework::ShortcutEvent& event) {
    if (event.state == framework::ShortcutState::Pressed) toggle_widget(app);
}

}  // namespace shell
