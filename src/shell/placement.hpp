#pragma once

#include "framework/window.hpp"

#include <cstdint>
#include <span>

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

// Whether the widget's timer card (the 320 x 140 card at the bottom centre of the 380 x 380
// window, 8 px above its bottom edge, at the page's default scale) lies wholly on the monitors
// taken together, with the window's top-left at `at` and the window's scale factor: a card across
// two monitors side by side counts, one reaching into the space beside a smaller monitor does not.
bool widget_card_on_monitors(framework::PhysicalPosition at, double scale_factor,
                             std::span<const framework::Monitor> monitors);

// The start-up placement: where the position file says the widget was, when its card lies on the
// connected monitors there; otherwise the default corner, which rewrites the file.
void place_widget_at_start(framework::Window& widget);

// Puts the widget at that corner of the primary monitor, or of the monitor it is on when there
// is no primary one, and records the corner in the position file even if the move failed. With
// no monitor at all nothing happens. Every failure is dropped.
void place_widget_default(framework::Window& widget);

}  // namespace shell
