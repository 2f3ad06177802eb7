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

// Whether the widget's timer card lies wholly on the monitors taken together, with the window's
// top-left at `at`, the window's scale factor and the page's widget scale in percent. The card is
// the 320 x 140 one at the bottom centre of the 380 x 380 window, 8 px above its bottom edge,
// scaled about its bottom centre; the window's transparent rest does not count. A card across two
// monitors side by side counts, one reaching into the space beside a smaller monitor does not.
bool widget_card_on_monitors(framework::PhysicalPosition at, double scale_factor, std::uint32_t widget_scale_percent,
                             std::span<const framework::Monitor> monitors);

// The start-up placement: where the position file says the widget was, when its card lies on the
// connected monitors there; otherwise the default corner, which rewrites the file.
void place_widget_at_start(framework::Window& widget);

// After a change of the monitors: a widget whose card is no longer wholly on them, or whose place
// cannot be told, goes to the default corner of the primary monitor, or of the first monitor when
// none is primary, and the corner is recorded. A card still on the monitors stays where it is.
void keep_widget_on_monitors(framework::Window& widget);

// Puts the widget at that corner of the primary monitor, or of the monitor it is on when there
// is no primary one, and records the corner in the position file even if the move failed. With
// no monitor at all nothing happens. Every failure is dropped.
void place_widget_default(framework::Window& widget);

}  // namespace shell
