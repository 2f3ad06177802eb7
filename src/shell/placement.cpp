#include "shell/placement.hpp"

#include "shell/position_file.hpp"

#include <cmath>
#include <limits>

namespace shell {
namespace {

// Truncate toward zero, saturate at the 32-bit range, NaN as 0.
std::int32_t to_i32(double v) {
    if (std::isnan(v)) return 0;
    if (v <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    if (v >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(v);
}

std::uint32_t bits(std::int32_t v) { return static_cast<std::uint32_t>(v); }

}  // namespace

PhysicalPoint widget_corner(double scale_factor, std::int32_t x, std::int32_t y, std::uint32_t width,
                            std::uint32_t height) {
    const std::uint32_t box = bits(to_i32(380.0 * scale_factor));
    const std::uint32_t right = bits(to_i32(24.0 * scale_factor));
    const std::uint32_t bottom = bits(to_i32(56.0 * scale_factor));
    return {static_cast<std::int32_t>((bits(x) + width) - (box + right)),
            static_cast<std::int32_t>((bits(y) + height) - (box + bottom))};
}

void place_widget_default(framework::Window& widget) {
    auto monitor = widget.primary_monitor().value_or(std::nullopt);
    if (!monitor) monitor = widget.current_monitor().value_or(std::nullopt);
    if (!monitor) return;
    const auto corner = widget_corner(monitor->scale_factor, monitor->position.x, monitor->position.y,
                                      monitor->size.width, monitor->size.height);
    (void)widget.set_position({corner.x, corner.y});
    save_widget_position(widget.app(), corner.x, corner.y);
}

}  // namespace shell
