#pragma once

// The pure parts of the desktop portal's global shortcuts (org.freedesktop.portal.GlobalShortcuts):
// which sessions use it, the portal's trigger text, its object paths and its answers.

#include "framework/global_shortcut.hpp"

#include <glib.h>

#include <string>
#include <string_view>

namespace framework::gtk {

// Whether the desktop session is a Wayland one, from its environment (`WAYLAND_DISPLAY`,
// `XDG_SESSION_TYPE`; either may be null): a Wayland display is named, or the session says so.
bool is_wayland_session(const char* wayland_display, const char* session_type);

// The shortcut in the portal's trigger syntax (freedesktop.org's shortcuts format): the modifiers
// CTRL, ALT, SHIFT and LOGO, then the xkb keysym name of the key, joined by "+"; a letter key is
// named by its unshifted keysym ("CTRL+space", "ALT+LOGO+p", "SHIFT+exclam").
std::string portal_trigger(const Shortcut& shortcut);

// The object path the portal gives a request or session (`kind` "request" or "session") that
// the connection `unique_name` (":1.42") asked for with `token`.
std::string portal_object_path(std::string_view kind, std::string_view unique_name, std::string_view token);

// The session handle in the Response to CreateSession (`code`, `results` of type a{sv}).
Result<std::string> read_session_answer(guint32 code, GVariant* results);

// Whether the Response to BindShortcuts bound the shortcut `id`: a non-zero code, or bound
// shortcuts without it, is a refusal.
Result<void> read_bind_answer(guint32 code, GVariant* results, std::string_view id);

}  // namespace framework::gtk
