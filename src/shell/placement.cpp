#include "shell/placement.hpp"

#include "shell/flags.hpp"
#include "shell/position_file.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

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

// The timer card in the widget window's logical pixels: 320 x 140 at widget scale 1, its bottom
// centre at (190, 372), 8 px above the window's bottom edge; the page scales it about that point.
constexpr double card_centre_x = 190, card_bottom = 372, card_half_width = 160, card_height = 140;

// A half-open rectangle of physical pixels.
struct Area {
    double left, top, right, bottom;
    bool holds(double x, double y) const { return x >= left && x < right && y >= top && y < bottom; }
};

Area area_of(const framework::Monitor& m) {
    return {double(m.position.x), double(m.position.y), double(m.position.x) + m.size.width,
            double(m.position.y) + m.size.height};
}

// The ends of [low, high) and every edge inside it, in order.
std::vector<double> cuts(double low, double high, const std::vector<double>& edges) {
    std::vector<double> at{low, high};
    for (double edge : edges)
        if (edge > low && edge < high) at.push_back(edge);
    std::ranges::sort(at);
    return at;
}

// Whether the widget's card would lie on these monitors with its window at `at`; false when the
// monitors or the window's scale cannot be had.
bool card_on(framework::Window& widget, framework::PhysicalPosition at,
             const framework::Result<std::vector<framework::Monitor>>& monitors) {
    const auto scale = widget.scale_factor();
    return monitors && scale &&
           widget_card_on_monitors(at, *scale, WIDGET_SCALE_PERCENT.load(std::memory_order_relaxed), *monitors);
}

// Puts the widget at the default corner of the monitor and records the corner even if the move failed.
void place_widget_at_corner_of(framework::Window& widget, const framework::Monitor& monitor) {
    const auto corner = widget_corner(monitor.scale_factor, monitor.position.x, monitor.position.y,
                                      monitor.size.width, monitor.size.height);
    (void)widget.set_position({corner.x, corner.y});
    save_widget_position(widget.app(), corner.x, corner.y);
}

}  // namespace

PhysicalPoint widget_corner(double scale_factor, std::int32_t x, std::int32_t y, std::uint32_t width,
                            std::uint32_t height) {
    const std::uint32_t box = bits(to_i32(380.0 * scale_factor));
    const std::uint32_t right = bits(to_i32(24.0 * scale_factor));
    const std::uint32_t bottom = bits(to_i32(56.0 * scale_factor));
    return {static_cast<std::int32_t>((bits(x) + width) - (box + right)),
            static_cast<std::int32_t>((bits(y) + height) - (box + bottom))};
}

bool widget_card_on_monitors(framework::PhysicalPosition at, double scale_factor, std::uint32_t widget_scale_percent,
                             std::span<const framework::Monitor> monitors) {
    if (!std::isfinite(scale_factor) || scale_factor <= 0) return false;
    const double s = widget_scale_percent / 100.0;
    const Area card{at.x + (card_centre_x - card_half_width * s) * scale_factor,
                    at.y + (card_bottom - card_height * s) * scale_factor,
                    at.x + (card_centre_x + card_half_width * s) * scale_factor, at.y + card_bottom * scale_factor};
    // Cut along every monitor edge that crosses the card: each piece then lies wholly inside a
    // monitor or wholly outside all of them, and its top-left corner tells which.
    std::vector<double> vertical, horizontal;
    for (const auto& m : monitors) {
        const Area a = area_of(m);
        vertical.insert(vertical.end(), {a.left, a.right});
        horizontal.insert(horizontal.end(), {a.top, a.bottom});
    }
    const auto xs = cuts(card.left, card.right, vertical);
    const auto ys = cuts(card.top, card.bottom, horizontal);
    for (std::size_t i = 0; i + 1 < xs.size(); ++i)
        for (std::size_t j = 0; j + 1 < ys.size(); ++j) {
            if (xs[i] == xs[i + 1] || ys[j] == ys[j + 1]) continue;
            if (std::ranges::none_of(monitors, [&](const auto& m) { return area_of(m).holds(xs[i], ys[j]); }))
                return false;
        }
    return true;
}

void place_widget_at_start(framework::Window& widget) {
    const auto saved = load_widget_position(widget.app());
    if (saved && card_on(widget, *saved, widget.available_monitors())) {
        (void)widget.set_position(*saved);
        return;
    }
    place_widget_default(widget);
}

void place_widget_default(framework::Window& widget) {
    auto monitor = widget.primary_monitor().value_or(std::nullopt);
    if (!monitor) monitor = widget.current_monitor().value_or(std::nullopt);
    if (monitor) place_widget_at_corner_of(widget, *monitor);
}

void keep_widget_on_monitors(framework::Window& widget) {
    const auto at = widget.outer_position();
    const auto monitors = widget.available_monitors();
    if (at && card_on(widget, *at, monitors)) return;
    auto monitor = widget.primary_monitor().value_or(std::nullopt);
    if (!monitor && monitors && !monitors->empty()) monitor = monitors->front();
    if (monitor) place_widget_at_corner_of(widget, *monitor);
}

}  // namespace shell
