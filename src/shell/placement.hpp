#pragma once

#include "framework/window.hpp"

#include <cstdint>

namespace shell {

struct PhysicalPoint {
    std::int32_t x;
    std::int32_t y;
    bool operator==(const PhysicalPoint&) const = default;
};

// Top-left corner of the widget's 380 x 380 box standing 24 px from the right and 56 px from the
// bottom of a monitor (full rectangle, physical pixels). Each scaled term is truncated on its own
// and the sums wrap like 32-bit integers, so odd monitors never trap.
PhysicalPoint widget_corner(double scale_factor, std::int32_t x, std::int32_t y, std::uint32_t width,
                            std::uint32_t height);

// Puts the widget at that corner of the primary monitor, or of the monitor it is on when there
// is no primary one, and records the corner in the position file even if the move failed. With
// no monitor at all nothing happens. Every failure is dropped.
void place_widget_default(framework::Window& widget);

}  // namespace shell
