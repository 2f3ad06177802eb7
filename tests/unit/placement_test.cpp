/*
 * Checks two placement functions against tables of cases. widget_corner derives the widget's
 * default physical position from a monitor's origin, size and scale. widget_card_on_monitors
 * decides whether the card of a widget placed at a point lies wholly inside the given monitors.
 * Each table is a value-parameterised gtest suite named from the cases' name field, so a failure
 * reports the scenario rather than an index.
 */
#include "shell/placement.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace {

// One monitor layout and its expected corner. At scale 1 the corner sits 404 left of the right
// edge and 436 above the bottom, as in full_hd: 1920 − 404 = 1516 and 1080 − 436 = 644.
struct CornerCase {
    const char* name;
    double scale;
    // The size is unsigned, so widths above INT32_MAX can be passed and exercise the wrapping
    // cases.
    std::int32_t x, y;
    std::uint32_t width, height;
    shell::PhysicalPoint corner;
};

class WidgetCorner : public testing::TestWithParam<CornerCase> {};

TEST_P(WidgetCorner, TruncatesEachTermAndWraps) {
    const auto& c = GetParam();
    // The comparison is exact, so any change in rounding shows up as a one-pixel difference, for
    // example in the fractional case.
    EXPECT_EQ(shell::widget_corner(c.scale, c.x, c.y, c.width, c.height), c.corner);
}

// A NaN scale must act like scale 0 in the corner table and must be rejected by the card test.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr std::int32_t i32_min = std::numeric_limits<std::int32_t>::min();

// At 1.25 the offsets become 505 and 545, giving 2055 and 895. At 106/96 the x result is 1475, not
// the 1474 that truncating 404 × 106/96 ≈ 446.08 once would give, because each term is truncated
// on its own. A zero or NaN scale leaves x + width and y + height, and a negative scale adds the
// offsets. A 100-pixel monitor yields negative coordinates, and width 0xFFFFFFFF read as int32 is
// −1.
INSTANTIATE_TEST_SUITE_P(
    Table, WidgetCorner,
    testing::Values(
        CornerCase{"full_hd", 1.0, 0, 0, 1920, 1080, {1516, 644}},
        CornerCase{"qhd_at_120_dpi", 1.25, 0, 0, 2560, 1440, {2055, 895}},
        CornerCase{"fractional_106_dpi", 106.0 / 96.0, 0, 0, 1920, 1080, {1475, 600}},
        CornerCase{"left_of_primary", 1.0, -1920, 0, 1920, 1080, {-404, 644}},
        CornerCase{"above_primary", 1.0, 0, -1080, 1920, 1080, {1516, -436}},
        CornerCase{"zero_scale", 0.0, 0, 0, 1920, 1080, {1920, 1080}},
        CornerCase{"nan_scale_counts_as_zero", nan, 10, 20, 100, 100, {110, 120}},
        CornerCase{"tiny_monitor_goes_negative", 1.0, 0, 0, 100, 100, {-304, -336}},
        // Every term saturates to INT32_MAX; their sum wraps to -2 instead of trapping.
        CornerCase{"huge_scale_wraps", 1e9, 0, 0, 1920, 1080, {1922, 1082}},
        CornerCase{"negative_scale", -1.0, 0, 0, 1920, 1080, {1920 + 404, 1080 + 436}},
        CornerCase{"size_beyond_i32_wraps", 1.0, 0, 0, 0xFFFFFFFFu, 1080, {-1 - 404, 644}},
        CornerCase{"origin_at_i32_min", 1.0, i32_min, i32_min, 1920, 1080, {i32_min + 1516, i32_min + 644}}),
    [](const auto& info) { return std::string(info.param.name); });

// One widget position with a monitor set; on says whether the card must count as wholly on them.
struct CardCase {
    const char* name;
    framework::PhysicalPosition at;
    double scale;
    std::vector<framework::Monitor> monitors;
    bool on;
    // Defaults to 100, so only the cases that resize the widget need to name it.
    std::uint32_t widget_scale_percent = 100;
};

// gtest prints a failing parameter through PrintTo; printing only the name keeps the message to
// the scenario instead of a dump of the struct.
void PrintTo(const CardCase& c, std::ostream* os) { *os << c.name; }

class WidgetCard : public testing::TestWithParam<CardCase> {};

// In across_two_side_by_side, x = 1730 and y = 644 put the card at 1760..2080 by 876..1016,
// crossing x = 1920. That counts as on beside right_hd, off beside right_small, which ends at y =
// 720, and on again at y = 300, where it spans 532..672.
TEST_P(WidgetCard, MustLieWhollyOnTheMonitors) {
    const auto& c = GetParam();
    // c.scale multiplies the card's extents. At 2.0 the right edge is x + 700, so x = 1920 − 700
    // touches the edge and 1920 − 699 crosses it.
    EXPECT_EQ(shell::widget_card_on_monitors(c.at, c.scale, c.widget_scale_percent, c.monitors), c.on);
}

// Each monitor is given as an origin, then a size in physical pixels, then 1.0.
const framework::Monitor full_hd{{0, 0}, {1920, 1080}, 1.0};
const framework::Monitor right_hd{{1920, 0}, {1920, 1080}, 1.0};
// right_small covers only y 0..720 beside full_hd, leaving an uncovered area below it that a card
// crossing x = 1920 can fall into.
const framework::Monitor right_small{{1920, 0}, {1280, 720}, 1.0};
const framework::Monitor left_hd{{-1920, 0}, {1920, 1080}, 1.0};

// The card spans x + 30 .. x + 350 and y + 232 .. y + 372 at scale 1; at widget scale 50 %
// x + 110 .. x + 270 and y + 302 .. y + 372, at 115 % x + 6 .. x + 374 and y + 211 .. y + 372.
INSTANTIATE_TEST_SUITE_P(
    Table, WidgetCard,
    testing::Values(
        CardCase{"default_corner", {1516, 644}, 1.0, {full_hd}, true},
        CardCase{"dragged_up_left", {1200, 700}, 1.0, {full_hd}, true},
        CardCase{"transparent_top_above_the_screen", {0, -232}, 1.0, {full_hd}, true},
        CardCase{"card_one_pixel_above", {0, -233}, 1.0, {full_hd}, false},
        CardCase{"card_touching_the_left_edge", {-30, 0}, 1.0, {full_hd}, true},
        CardCase{"card_one_pixel_left", {-31, 0}, 1.0, {full_hd}, false},
        CardCase{"card_touching_the_right_edge", {1920 - 350, 0}, 1.0, {full_hd}, true},
        CardCase{"card_one_pixel_right", {1920 - 349, 0}, 1.0, {full_hd}, false},
        CardCase{"card_touching_the_bottom", {0, 1080 - 372}, 1.0, {full_hd}, true},
        CardCase{"card_one_pixel_below", {0, 1080 - 371}, 1.0, {full_hd}, false},
        CardCase{"off_every_monitor", {5000, 5000}, 1.0, {full_hd, right_hd}, false},
        CardCase{"no_monitor", {1516, 644}, 1.0, {}, false},
        CardCase{"monitor_unplugged", {1920 + 1516, 644}, 1.0, {full_hd}, false},
        CardCase{"across_two_side_by_side", {1920 - 190, 644}, 1.0, {full_hd, right_hd}, true},
        CardCase{"across_into_the_void_beside_a_smaller_one", {1920 - 190, 644}, 1.0, {full_hd, right_small}, false},
        CardCase{"on_the_smaller_one_above_the_void", {1920 - 190, 300}, 1.0, {full_hd, right_small}, true},
        CardCase{"on_a_monitor_left_of_primary", {-1404, 644}, 1.0, {full_hd, left_hd}, true},
        CardCase{"mirrored_monitors", {1516, 644}, 1.0, {full_hd, full_hd}, true},
        CardCase{"scale_2_card_touching_the_right_edge", {1920 - 700, 0}, 2.0, {{{0, 0}, {1920, 1080}, 2.0}}, true},
        CardCase{"scale_2_card_one_pixel_right", {1920 - 699, 0}, 2.0, {{{0, 0}, {1920, 1080}, 2.0}}, false},
        CardCase{"zero_scale", {1516, 644}, 0.0, {full_hd}, false},
        CardCase{"nan_scale", {1516, 644}, nan, {full_hd}, false},
        CardCase{"at_the_32_bit_ends", {INT32_MAX, INT32_MIN}, 1.0, {full_hd}, false},
        CardCase{"small_widget_card_touching_the_left_edge", {-110, 0}, 1.0, {full_hd}, true, 50},
        CardCase{"small_widget_card_one_pixel_left", {-111, 0}, 1.0, {full_hd}, false, 50},
        CardCase{"small_widget_card_touching_the_top", {0, -302}, 1.0, {full_hd}, true, 50},
        CardCase{"small_widget_card_one_pixel_above", {0, -303}, 1.0, {full_hd}, false, 50},
        CardCase{"large_widget_card_touching_the_right_edge", {1920 - 374, 0}, 1.0, {full_hd}, true, 115},
        CardCase{"large_widget_card_one_pixel_right", {1920 - 373, 0}, 1.0, {full_hd}, false, 115},
        CardCase{"large_widget_card_touching_the_top", {0, -211}, 1.0, {full_hd}, true, 115},
        CardCase{"large_widget_card_one_pixel_above", {0, -212}, 1.0, {full_hd}, false, 115},
        CardCase{"scale_2_small_widget_card_touching_the_left_edge", {-220, 0}, 2.0, {{{0, 0}, {1920, 1080}, 2.0}},
                 true, 50},
        CardCase{"scale_2_small_widget_card_one_pixel_left", {-221, 0}, 2.0, {{{0, 0}, {1920, 1080}, 2.0}}, false,
                 50}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
