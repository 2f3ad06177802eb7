/*
 * Checks shell::widget_point_is_interactive, which takes a point in the widget window's logical
 * pixels, the widget scale percent and whether the pet is drawn, and decides if that point should
 * catch the mouse. Each instantiation fixes one scale and probes just inside and just outside the
 * edges of the timer area and the pet area. The tables also cover points off the window and NaN
 * coordinates.
 */
#include "shell/tracker.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace {

// One probe: the scale percent, whether the pet is drawn, the point, and the answer expected for
// it.
struct PointCase {
    std::uint32_t percent;
    bool has_pet;
    double x, y;
    bool interactive;
};

// Names a failing case by its scale, pet flag and point instead of printing the struct as raw
// bytes.
void PrintTo(const PointCase& c, std::ostream* os) {
    *os << c.percent << "% pet=" << c.has_pet << " (" << c.x << ", " << c.y << ")";
}

class InteractiveArea : public testing::TestWithParam<PointCase> {};

TEST_P(InteractiveArea, FollowsTheWidgetLayout) {
    const auto& c = GetParam();
    EXPECT_EQ(shell::widget_point_is_interactive(c.x, c.y, c.percent, c.has_pet), c.interactive);
}

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// The window spans x 0..380, so -1 and 381 fall outside it; a NaN coordinate fails every
// comparison and is expected to be refused.
INSTANTIATE_TEST_SUITE_P(
    Scale100, InteractiveArea,
    testing::Values(
        // The transparent space above the card: only the pet makes it interactive.
        PointCase{100, false, 190, 100, false}, PointCase{100, true, 190, 100, true},
        // Timer area bounds are inclusive.
        PointCase{100, false, 26, 228, true}, PointCase{100, false, 354, 380, true},
        PointCase{100, false, 25.9, 228, false}, PointCase{100, false, 190, 380.1, false},
        PointCase{100, false, 190, 227.9, false},
        // Pet area: 95 <= x <= 285, 33 <= y <= 238.
        PointCase{100, true, 95, 33, true}, PointCase{100, true, 285, 238, true},
        PointCase{100, true, 94.9, 100, false}, PointCase{100, true, 190, 32.9, false},
        PointCase{100, false, 95, 33, false},
        // Outside the window.
        PointCase{100, true, -1, 300, false}, PointCase{100, true, 381, 300, false},
        PointCase{100, true, nan, 300, false}, PointCase{100, true, 190, nan, false}));

// Both areas stay centred on x = 190 while their half-widths scale: the timer's 164 becomes 82 at
// 50 %, giving 108..272, and the pet's 95 becomes 47.5, giving 142.5..237.5.
INSTANTIATE_TEST_SUITE_P(
    Scale50, InteractiveArea,
    testing::Values(
        // Timer area: 108 <= x <= 272, y >= 302. Pet: 142.5 <= x <= 237.5, 204.5 <= y <= 312.
        PointCase{50, false, 108, 302, true}, PointCase{50, false, 272, 380, true},
        PointCase{50, false, 107.9, 350, false}, PointCase{50, false, 190, 301.9, false},
        PointCase{50, true, 142.5, 204.5, true}, PointCase{50, true, 237.5, 312, true},
        PointCase{50, true, 142.4, 250, false}, PointCase{50, true, 190, 204.4, false},
        PointCase{50, false, 190, 250, false}));

// At 115 % the timer's half-width is 164 × 1.15 = 188.6, giving 1.4..378.6. The pet's top lies
// above y = 0, so y = 0 is still on the pet while y = -0.1 is outside the window.
INSTANTIATE_TEST_SUITE_P(
    Scale115, InteractiveArea,
    testing::Values(
        // Timer area: 1.4 <= x <= 378.6, y >= 205.8. Pet: 80.75 <= x <= 299.25, up to 215.8,
        // reaching past the window's top edge, which cuts it.
        PointCase{115, false, 1.5, 206, true}, PointCase{115, false, 378.5, 380, true},
        PointCase{115, false, 1.3, 300, false}, PointCase{115, false, 190, 205.7, false},
        PointCase{115, true, 80.8, 0, true}, PointCase{115, true, 299.2, 215.7, true},
        PointCase{115, true, 80.7, 100, false}, PointCase{115, true, 190, -0.1, false},
        PointCase{115, false, 190, 100, false}));

}  // namespace
