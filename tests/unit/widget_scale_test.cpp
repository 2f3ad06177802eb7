/*
 * Checks that shell::widget_scale_percent turns a scale factor into a whole percent. It rounds
 * half away from zero and clamps to 50..115; NaN goes to 50 and each infinity to the bound on its
 * side.
 */
#include "shell/widget_scale.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct ScaleCase {
    double scale;
    std::uint32_t percent;
};

class WidgetScalePercent : public testing::TestWithParam<ScaleCase> {};

TEST_P(WidgetScalePercent, RoundsHalfAwayFromZeroThenClamps) {
    EXPECT_EQ(shell::widget_scale_percent(GetParam().scale), GetParam().percent);
}

constexpr double inf = std::numeric_limits<double>::infinity();

// 0.505 gives 51 rather than 50, so a value of 50.5 rounds up.
INSTANTIATE_TEST_SUITE_P(
    Table, WidgetScalePercent,
    testing::Values(ScaleCase{0.655, 66}, ScaleCase{0.65, 65}, ScaleCase{1.15, 115}, ScaleCase{0.995, 100},
                    ScaleCase{0.3, 50}, ScaleCase{5, 115}, ScaleCase{-2, 50}, ScaleCase{1, 100},
                    ScaleCase{0.505, 51}, ScaleCase{std::numeric_limits<double>::quiet_NaN(), 50},
                    ScaleCase{inf, 115}, ScaleCase{-inf, 50}, ScaleCase{1e300, 115}));

}  // namespace
