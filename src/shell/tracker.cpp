#include "shell/tracker.hpp"

#include "platform/pointer.hpp"
#include "shell/flags.hpp"

#include <chrono>
#include <cmath>
#include <thread>

namespace shell {
namespace {

// One X round trip a pass: the buttons are those read with the cursor position.
class SystemPointer : public Pointer {
public:
    std::optional<framework::PhysicalPosition> position() override {
        state_ = platform::pointer_state();
        if (!state_) return std::nullopt;
        return framework::PhysicalPosition{state_->position.x, state_->position.y};
    }
    bool left_button_down() override { return state_ && state_->left_down; }
    bool right_button_down() override { return state_ && state_->right_down; }

private:
    std::optional<platform::PointerState> state_;
};

}  // namespace

bool widget_point_is_interactive(double x, double y, std::uint32_t scale_percent, bool has_pet) {
    const double s = scale_percent / 100.0;
    const double card_top = 376.0 - 148.0 * s;
    const double from_centre = std::abs(x - 190.0);
    const bool on_timer = from_centre <= 164.0 * s && y >= card_top;
    const bool on_pet = has_pet && from_centre <= 95.0 * s && card_top - 195.0 * s <= y && y <= card_top + 10.0;
    return 0.0 <= x && x <= 380.0 && 0.0 <= y && y <= 380.0 && (on_timer || on_pet);
}

void track_widget_cursor_once(framework::App& app, Pointer& pointer, bool& last_ignore) {
    const auto widget = app.get_window("widget");
    if (!widget) return;
    if (!widget->is_visible().value_or(false)) return;
    const auto cursor = pointer.position();
    if (!cursor) return;
    // A click or drag on the card is under way: leave it alone until the button is released.
    // While click-through, a held button must not stop the widget from taking the mouse again.
    if ((pointer.left_button_down() || pointer.right_button_down()) && !last_ignore) return;
    const auto origin = widget->outer_position();
    if (!origin) return;
    const double factor = widget->scale_factor().value_or(1.0);

    const auto dx = static_cast<std::int32_t>(static_cast<std::uint32_t>(cursor->x) - static_cast<std::uint32_t>(origin->x));
    const auto dy = static_cast<std::int32_t>(static_cast<std::uint32_t>(cursor->y) - static_cast<std::uint32_t>(origin->y));
    const double x = static_cast<double>(dx) / factor;
    const double y = static_cast<double>(dy) / factor;

    const auto percent = WIDGET_SCALE_PERCENT.load(std::memory_order_relaxed);
    const bool has_pet = WIDGET_HAS_PET.load(std::memory_order_relaxed);
    const bool ignore = !widget_point_is_interactive(x, y, percent, has_pet);
    if (ignore == last_ignore) return;
    (void)widget->set_ignore_cursor_events(ignore);
    last_ignore = ignore;
}

void poll_widget_cursor(framework::App& app) {
    SystemPointer pointer;
    bool last_ignore = false;  // a new window takes cursor events
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        track_widget_cursor_once(app, pointer, last_ignore);
    }
}

}  // namespace shell
