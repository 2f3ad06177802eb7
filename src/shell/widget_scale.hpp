#pragma once

#include <cstdint>

namespace shell {

// The widget scale factor as the click-through tracker keeps it: a whole percent,
// rounded half away from zero, NaN and anything below 50 raised to 50, capped at 115.
std::uint32_t widget_scale_percent(double scale);

}  // namespace shell
