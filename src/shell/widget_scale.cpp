/*
 * Turns a scale factor into a clamped whole percent: 1.234 gives 123, 0.4 gives 50 and 1.3 gives
 * 115.
 */
#include "shell/widget_scale.hpp"

#include <cmath>

namespace shell {

std::uint32_t widget_scale_percent(double scale) {
    const double rounded = std::round(scale * 100.0);
    if (!(rounded >= 50.0)) return 50;
    if (rounded > 115.0) return 115;
    return static_cast<std::uint32_t>(rounded);
}

}  // namespace shell
