/*
 * Supplies the packaged configuration: the fixed identity, the two window definitions, the granted
 * page operations and the default window icon, with the operation list and the icon's pixels taken
 * from arrays defined elsewhere in the build.
 */
#include "config/config.hpp"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern const std::uint32_t default_icon_width;
extern const std::uint32_t default_icon_height;
extern const unsigned char default_icon_rgba[];

namespace config {

// Holds granted_operation_count entries; permissions() copies every one into a set, so an entry
// listed twice is kept once.
extern const std::string_view granted_operations[];
extern const std::size_t granted_operation_count;

framework::Identity identity() {
    return {
        .product_name = "brindlet",
        .version = "1.0.0",
        .semver = {1, 0, 0},
        .identifier = "com.brindlet.app",
        .package = {"brindlet", "1.0.0", "you", "A desktop focus timer with a pixel-art companion"},
    };
}

std::vector<framework::WindowDefinition> window_definitions() {
    // The order matters: create_windows passes the view of the first definition, the widget, to
    // the creation of the window after it.
    return {
        {
            .label = "widget",
            .url = "/index.html?win=widget",
            .title = "Brindlet",
            .size = {380, 380},
            .min_size = std::nullopt,
            .center = false,
            .resizable = false,
            .transparent = true,
            .visible = false,
            .decorations = false,
            .always_on_top = true,
            .shadow = false,
        },
        {
            .label = "main",
            .url = "/index.html?win=main",
            .title = "Pomodoro Dashboard & Settings",
            .size = {980, 720},
            .min_size = framework::LogicalSize{800, 600},
            .center = true,
            .resizable = true,
            .transparent = false,
            .visible = false,
            .decorations = false,
            .always_on_top = false,
            .shadow = true,
        },
    };
}

framework::Permissions permissions() {
    framework::Permissions granted{.window_pattern = "*", .operations = {}};
    for (std::size_t i = 0; i < granted_operation_count; ++i) granted.operations.emplace(granted_operations[i]);
    return granted;
}

framework::Icon default_window_icon() {
    // Widened to size_t before multiplying, so the product cannot wrap in 32 bits; a 64 by 64 icon
    // gives 64*64*4 = 16384 bytes copied from the array.
    const std::size_t bytes = std::size_t{default_icon_width} * default_icon_height * 4;
    return {default_icon_width, default_icon_height, {default_icon_rgba, default_icon_rgba + bytes}};
}

}  // namespace config
