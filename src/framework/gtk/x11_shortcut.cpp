/*
 * Turns shortcut text into a Shortcut of modifier bits and an X keysym name, and turns a Shortcut
 * back into display text or an X11 modifier mask. Modifier words and the table's key names match
 * in any letter case. A key is tried, in turn, as one printable character, as F1 to F24, as a
 * named key from the table, then as any name XStringToKeysym knows. For example "ctrl+shift+k"
 * gives Ctrl and Shift with the key "k".
 */
#include "framework/gtk/x11_shortcut.hpp"

#include <X11/X.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <utility>

namespace framework::gtk {
namespace {

// Folds ASCII letters only; strings of different lengths never match, so "ctr" is not "ctrl".
bool same_letters(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

// A modifier's parse word, its display name, its bit in Shortcut::modifiers and its X11 mask.
struct ModifierName {
    std::string_view word;
    std::string_view display;
    std::uint8_t bit;
    unsigned x11_mask;
};

// In display order.
constexpr std::array<ModifierName, 4> modifier_names{{
    {"ctrl", "Ctrl", kCtrl, ControlMask},
    {"alt", "Alt", kAlt, Mod1Mask},
    {"shift", "Shift", kShift, ShiftMask},
    {"super", "Super", kSuper, Mod4Mask},
}};

std::optional<std::uint8_t> modifier_bit(std::string_view name) {
    for (const auto& modifier : modifier_names)
        if (same_letters(name, modifier.word)) return modifier.bit;
    return std::nullopt;
}

// "F12" gives XK_F1 plus 11, since the F keysyms are consecutive. "F0", "F012", "F25", "F1x" and a
// lone "F" are refused.
std::optional<unsigned long> function_key(std::string_view name) {
    if (name.size() < 2 || (name[0] != 'F' && name[0] != 'f')) return std::nullopt;
    unsigned number = 0;
    const auto digits = name.substr(1);
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (error != std::errc{} || end != digits.data() + digits.size() || digits[0] == '0') return std::nullopt;
    if (number < 1 || number > 24) return std::nullopt;
    return XK_F1 + (number - 1);
}

// Friendly names, matched without case, for keys whose X names differ from them, such as "enter"
// for Return.
std::optional<unsigned long> named_key(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, unsigned long>, 18> keys{{
        {"space", XK_space},     {"enter", XK_Return},   {"tab", XK_Tab},
        {"backspace", XK_BackSpace}, {"delete", XK_Delete}, {"insert", XK_Insert},
        {"home", XK_Home},       {"end", XK_End},        {"pageup", XK_Prior},
        {"pagedown", XK_Next},   {"up", XK_Up},          {"down", XK_Down},
        {"left", XK_Left},       {"right", XK_Right},    {"escape", XK_Escape},
        {"pause", XK_Pause},     {"printscreen", XK_Print}, {"contextmenu", XK_Menu},
    }};
    for (const auto& [word, keysym] : keys)
        if (same_letters(name, word)) return keysym;
    return std::nullopt;
}

std::optional<unsigned long> key_symbol(std::string_view name) {
    // Printable ASCII keysyms are the characters' own codes.
    if (name.size() == 1 && name[0] > ' ' && name[0] < 0x7f) return static_cast<unsigned long>(name[0]);
    if (auto key = function_key(name)) return key;
    if (auto key = named_key(name)) return key;
    // Any other printable name goes to XStringToKeysym, which is case-sensitive, so "Return"
    // resolves here while "RETURN" may not.
    if (std::ranges::all_of(name, [](char c) { return c > ' ' && c < 0x7f; })) {
        const KeySym keysym = XStringToKeysym(std::string(name).c_str());
        if (keysym != NoSymbol) return keysym;
    }
    return std::nullopt;
}

}  // namespace

Result<Shortcut> parse_x11_shortcut(std::string_view text) {
    if (text.empty()) return fail("the shortcut is empty");

    // The key is what follows the last "+", except that a trailing "++" is the plus key itself.
    std::string_view key = text;
    std::optional<std::string_view> modifiers;
    // "Ctrl++" gives the key "+" with modifiers "Ctrl". "++" alone leaves empty modifier text,
    // which then fails as '' not being a modifier, and "+" alone fails with no key.
    if (text.size() >= 2 && text.ends_with("++")) {
        key = text.substr(text.size() - 1);
        modifiers = text.substr(0, text.size() - 2);
    } else if (const auto plus = text.rfind('+'); plus != std::string_view::npos) {
        key = text.substr(plus + 1);
        modifiers = text.substr(0, plus);
    }
    if (key.empty()) return fail("no key after the modifiers");

    Shortcut shortcut;
    if (modifiers) {
        // Splits on every "+", so "ctrl++k" yields an empty name after "ctrl" and fails.
        for (std::string_view rest = *modifiers;;) {
            const auto plus = rest.find('+');
            const std::string_view name = rest.substr(0, plus);
            const auto bit = modifier_bit(name);
            if (!bit) return fail("'" + std::string(name) + "' is not a modifier");
            // Repeats are caught in any case: "ctrl+Ctrl+k" fails.
            if (shortcut.modifiers & *bit) return fail("'" + std::string(name) + "' is given twice");
            shortcut.modifiers |= *bit;
            if (plus == std::string_view::npos) break;
            rest.remove_prefix(plus + 1);
        }
    }

    // "ctrl+shift" is refused here, since "shift" would name a modifier as the key.
    if (modifier_bit(key)) return fail("'" + std::string(key) + "' is a modifier, not a key");
    const auto keysym = key_symbol(key);
    const char* name = keysym ? XKeysymToString(*keysym) : nullptr;
    if (name == nullptr) return fail("unknown key '" + std::string(key) + "'");
    // The stored key is X's own name for the keysym, so "enter" is kept as "Return"; a keysym
    // XKeysymToString has no name for fails as unknown.
    shortcut.key = name;
    return shortcut;
}

std::string shortcut_display(const Shortcut& shortcut) {
    std::string text;
    // Modifiers come in table order whatever order they were given in: "shift+ctrl+k" displays as
    // "Ctrl+Shift+k".
    for (const auto& modifier : modifier_names)
        if (shortcut.modifiers & modifier.bit) text += std::string(modifier.display) + "+";
    return text + shortcut.key;
}

unsigned x11_modifier_mask(const Shortcut& shortcut) {
    unsigned mask = 0;
    // Only bits in the table add to the mask; a Shortcut with no modifiers gives 0.
    for (const auto& modifier : modifier_names)
        if (shortcut.modifiers & modifier.bit) mask |= modifier.x11_mask;
    return mask;
}

}  // namespace framework::gtk
