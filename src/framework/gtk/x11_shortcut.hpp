#pragma once

#include "framework/global_shortcut.hpp"

#include <optional>
#include <string_view>

namespace framework::gtk {

// Reads shortcut text: modifiers "Ctrl", "Alt", "Shift", "Super" (any letter case, each at most
// once) and one key joined by "+". Keys: one printable ASCII character ("K", "1", "!", "+" as in
// "Shift++"), F1-F24, Space, Enter, Tab, Backspace, Delete, Insert, Home, End, PageUp,
// PageDown, Up, Down, Left, Right, Escape, Pause, PrintScreen, ContextMenu (any letter case),
// or an X keysym name ("XF86AudioPlay"). The key is kept as its X keysym name ("space", "K",
// "exclam"); the error says what is wrong.
Result<Shortcut> parse_x11_shortcut(std::string_view text);

// The shortcut as text, for messages: "Ctrl+Alt+space".
std::string shortcut_display(const Shortcut& shortcut);

// The X core modifier mask of the shortcut's modifiers (Shift, Control, Mod1 = Alt, Mod4 = Super).
unsigned x11_modifier_mask(const Shortcut& shortcut);

}  // namespace framework::gtk
