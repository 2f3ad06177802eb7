#pragma once

#include "framework/error.hpp"

#include <compare>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace framework {

enum Modifier : std::uint8_t {
    kShift = 1 << 0,
    kCtrl = 1 << 1,
    kAlt = 1 << 2,
    kSuper = 1 << 3,
};

// A parsed shortcut: a set of `Modifier` bits and the facility's canonical name of the key.
struct Shortcut {
    std::uint8_t modifiers = 0;
    std::string key;
    auto operator<=>(const Shortcut&) const = default;
};

enum class ShortcutState { Pressed, Released };

struct ShortcutEvent {
    Shortcut shortcut;
    ShortcutState state;
};

// Called on the main thread for each press and release of the shortcut it was registered with.
using ShortcutHandler = std::function<void(const Shortcut&, const ShortcutEvent&)>;

// A system-wide keyboard shortcut facility.
class GlobalShortcut {
public:
    virtual ~GlobalShortcut() = default;
    // The facility's own grammar of shortcut text; the error is a display text.
    virtual Result<Shortcut> parse(std::string_view text) = 0;
    virtual Result<void> register_shortcut(const Shortcut& shortcut, ShortcutHandler handler) = 0;
    virtual Result<void> unregister(const Shortcut& shortcut) = 0;
};

}  // namespace framework
