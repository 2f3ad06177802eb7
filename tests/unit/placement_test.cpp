#include "shell/placement.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct CornerCase {
    const char* name;
    double scale;
    std::int32_t x, y;
    std::uint32_t width, height;
    shell::PhysicalPoint corner;
};

class WidgetCorner : public testing::TestWithParam<CornerCase> {};

TEST_P(WidgetCorner, TruncatesEachTermAndWraps) {
    const auto& c = GetParam();
    EXPECT_EQ(shell::widget_corner(c.scale, c.x, c.y, c.width, c.height), c.corner);
}

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr std::int32_t i32_min = std::numeric_limits<std::int32_t>::min();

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

}  // namespace
