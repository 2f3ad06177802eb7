/*
 * Pure helpers for the portal's global shortcuts: they turn a Shortcut or a connection name into
 * the strings the portal expects, and turn the code and results of a Response into a Result,
 * without any bus call. The caller makes the D-Bus calls and hands over the unpacked Response.
 */
#include "framework/gtk/portal_shortcut.hpp"

#include "framework/gtk/gobject.hpp"

#include <array>
#include <utility>

namespace framework::gtk {
namespace {

// The portal's Response codes other than 0 (success): 1 the user cancelled, 2 anything else.
std::string refusal(guint32 code, std::string_view what) {
    // Code 1 gives the same message whatever `what` is; any other non-zero code, such as 2 with
    // "the shortcut", reads "the desktop's shortcut portal refused the shortcut (response 2)".
    if (code == 1) return "the desktop's shortcut dialog was cancelled";
    return "the desktop's shortcut portal refused " + std::string(what) + " (response " + std::to_string(code) + ")";
}

}  // namespace

bool is_wayland_session(const char* wayland_display, const char* session_type) {
    const std::string_view display = wayland_display != nullptr ? wayland_display : "";
    const std::string_view type = session_type != nullptr ? session_type : "";
    // An empty display counts as unset, and the type match is exact: ("", "x11") is false, (null,
    // "wayland") is true, and "Wayland" would not match.
    return !display.empty() || type == "wayland";
}

std::string portal_trigger(const Shortcut& shortcut) {
    static constexpr std::array<std::pair<std::uint8_t, std::string_view>, 4> modifiers{{
        {kCtrl, "CTRL"},
        {kAlt, "ALT"},
        {kShift, "SHIFT"},
        {kSuper, "LOGO"},
    }};
    std::string trigger;
    // The modifiers always come out in this table's order, whatever order they were chosen in:
    // Shift+Ctrl with key "A" gives "CTRL+SHIFT+a".
    for (const auto& [bit, name] : modifiers)
        if (shortcut.modifiers & bit) trigger += std::string(name) + "+";
    std::string key = shortcut.key;
    // Only a single uppercase ASCII letter is lowered; longer names such as "F1" or "Space" pass
    // through unchanged.
    if (key.size() == 1 && key[0] >= 'A' && key[0] <= 'Z') key[0] = static_cast<char>(key[0] - 'A' + 'a');
    return trigger + key;
}

std::string portal_object_path(std::string_view kind, std::string_view unique_name, std::string_view token) {
    // The sender is the unique name without its leading ':' and with dots as underscores: ":1.42",
    // kind "request", token "shortcut3" gives
    // "/org/freedesktop/portal/desktop/request/1_42/shortcut3".
    std::string sender(unique_name.starts_with(':') ? unique_name.substr(1) : unique_name);
    for (char& c : sender)
        if (c == '.') c = '_';
    return "/org/freedesktop/portal/desktop/" + std::string(kind) + "/" + sender + "/" + std::string(token);
}

Result<std::string> read_session_answer(guint32 code, GVariant* results) {
    if (code != 0) return fail(refusal(code, "a shortcut session"));
    // A string, for the portal's first versions, or an object path.
    const VariantPtr handle(g_variant_lookup_value(results, "session_handle", nullptr));
    std::string path;
    if (handle && (g_variant_is_of_type(handle.get(), G_VARIANT_TYPE_STRING) ||
                   g_variant_is_of_type(handle.get(), G_VARIANT_TYPE_OBJECT_PATH)))
        path = g_variant_get_string(handle.get(), nullptr);
    // A missing handle or one of another type leaves the path empty, which is no object path, so
    // both cases end in this error.
    if (!g_variant_is_object_path(path.c_str())) return fail("the desktop's shortcut portal gave no session");
    return path;
}

Result<void> read_bind_answer(guint32 code, GVariant* results, std::string_view id) {
    if (code != 0) return fail(refusal(code, "the shortcut"));
    // A lookup with an expected type gives null when the key is missing or its value has another
    // type, so such an answer counts as not bound.
    const VariantPtr bound(g_variant_lookup_value(results, "shortcuts", G_VARIANT_TYPE("a(sa{sv})")));
    bool found = false;
    if (bound) {
        GVariantIter iter;
        g_variant_iter_init(&iter, bound.get());
        // The loop stops at the first id equal to `id`; bound_id points into `bound`, and the
        // nullptr skips each shortcut's dictionary.
        const gchar* bound_id = nullptr;
        while (!found && g_variant_iter_next(&iter, "(&sa{sv})", &bound_id, nullptr)) found = id == bound_id;
    }
    if (!found) return fail("the desktop's shortcut portal did not bind it");
    return {};
}

}  // namespace framework::gtk
