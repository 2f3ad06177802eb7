#pragma once

// The global shortcut that toggles the widget, as the page sets it.

#include "framework/app.hpp"

#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace shell {

// The text with every U+0020 removed ("Ctrl + K" -> "Ctrl+K"); other white space stays.
std::string without_blanks(std::string_view text);

// Other platforms' modifier names read as the ones the shortcut facility knows, each pair replaced
// everywhere in this order: Option/option -> Alt, Command/command/Cmd/cmd -> Super,
// Control/control -> Ctrl. Plain text, case-sensitive, no word boundaries.
std::string with_modifier_aliases_rewritten(std::string text);

// Reads shortcut text with the facility's grammar after dropping the blanks; when that fails,
// again after rewriting the modifier aliases. The error names the text as received:
// "Could not parse '{text}': {facility's reason}".
std::expected<framework::Shortcut, std::string> parse_shortcut(framework::GlobalShortcut& facility,
                                                               std::string_view text);

// Releases the old shortcut (when given and readable; any failure there is ignored), then
// registers the new one. A refused new shortcut leaves the old one released.
std::expected<void, std::string> register_custom_shortcut(framework::App& app,
                                                          const std::optional<std::string>& old_shortcut,
                                                          const std::string& new_shortcut);

// The handler of every registration: a press toggles the widget, a release does nothing.
void handle_shortcut_event(framework::App& app, const framework::Shortcut& shortcut,
                           const framework::ShortcutEvent& event);

// Registers `shortcut` with handle_shortcut_event as its handler.
framework::Result<void> register_toggle_shortcut(framework::App& app, const framework::Shortcut& shortcut);

}  // namespace shell
