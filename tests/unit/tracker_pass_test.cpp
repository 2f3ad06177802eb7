/*
 * Runs shell::track_widget_cursor_once one pass at a time against a fake app and a scripted
 * pointer. Each test reads the app's call log to see which window queries a pass made and whether
 * it switched the widget's click-through state. A pass reads visibility, then the pointer, then
 * the widget's outer position and scale factor. It calls set_ignore_cursor_events only when its
 * verdict differs from last_ignore, which it updates in place. A hidden widget, a failed
 * visibility or position read, an unreadable cursor, or a held button before switching to
 * click-through ends the pass early and leaves last_ignore as it was.
 */
#include "shell/tracker.hpp"
#include "shell_fixture.hpp"

namespace {

using Log = std::vector<std::string>;

// A pointer whose readings each test sets directly; emptying at makes position() report the cursor
// as unreadable.
class FakePointer : public shell::Pointer {
public:
    std::optional<framework::PhysicalPosition> at = framework::PhysicalPosition{0, 0};
    bool left = false;
    bool right = false;

    std::optional<framework::PhysicalPosition> position() override { return at; }
    bool left_button_down() override { return left; }
    bool right_button_down() override { return right; }
};

class TrackerPass : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        widget().visible = true;
        widget().position = {1516, 644};
    }
    // Puts the cursor at a point of the widget, in the window's logical pixels.
    void cursor_at(double x, double y) {
        // The cast truncates after scaling, so any fractional physical offset is dropped. At scale
        // 1.5, for example, (190, 300) lands 285, 450 physical pixels from the window's corner.
        pointer.at = framework::PhysicalPosition{widget().position.x + static_cast<std::int32_t>(x * widget().scale),
                                                 widget().position.y + static_cast<std::int32_t>(y * widget().scale)};
    }
    void pass() {
        app.clear_log();
        shell::track_widget_cursor_once(app, pointer, last_ignore);
    }

    FakePointer pointer;
    bool last_ignore = false;
    // The calls of a pass that gets through every read without switching; switched() appends the
    // switch call with its new value.
    const Log full_pass{"widget.is_visible", "widget.outer_position", "widget.scale_factor"};
    Log switched(bool ignore) {
        Log log = full_pass;
        log.push_back(std::string("widget.set_ignore_cursor_events ") + (ignore ? "true" : "false"));
        return log;
    }
};

// Once a switch is made, a later pass with the same verdict only reads again. The switch back
// comes when the pet appears under the unchanged cursor.
TEST_F(TrackerPass, SwitchesOnlyWhenTheResultChanges) {
    cursor_at(190, 300);  // on the card
    pass();
    EXPECT_EQ(app.log(), full_pass);
    EXPECT_FALSE(last_ignore);

    shell::WIDGET_HAS_PET = false;
    cursor_at(190, 100);  // above the card, no pet
    pass();
    EXPECT_EQ(app.log(), switched(true));
    EXPECT_TRUE(widget().ignore_cursor_events);
    pass();
    EXPECT_EQ(app.log(), full_pass);

    shell::WIDGET_HAS_PET = true;  // the same point is on the pet now
    pass();
    EXPECT_EQ(app.log(), switched(false));
    EXPECT_FALSE(last_ignore);
}

// While either button is down, nothing after the visibility check is logged; the switch happens on
// the first pass after release.
TEST_F(TrackerPass, HeldButtonWhileTakingTheMouseWaitsForTheRelease) {
    shell::WIDGET_HAS_PET = false;
    cursor_at(190, 100);
    pointer.left = true;
    pass();
    EXPECT_EQ(app.log(), Log{"widget.is_visible"});
    pointer.left = false;
    pointer.right = true;
    pass();
    EXPECT_EQ(app.log(), Log{"widget.is_visible"});
    pointer.right = false;
    pass();
    EXPECT_EQ(app.log(), switched(true));
}

// With last_ignore already true, a held left button does not delay the switch back to taking the
// mouse.
TEST_F(TrackerPass, HeldButtonWhileClickThroughStillTakesTheMouseBack) {
    last_ignore = true;
    pointer.left = true;
    cursor_at(190, 300);
    pass();
    EXPECT_EQ(app.log(), switched(false));
    EXPECT_FALSE(last_ignore);
}

// A hidden widget leaves last_ignore untouched, so the switch waits until the widget is shown
// again.
TEST_F(TrackerPass, HiddenWidgetFreezesTheStateUntilShown) {
    shell::WIDGET_HAS_PET = false;
    cursor_at(190, 100);
    last_ignore = false;
    widget().visible = false;
    pass();
    EXPECT_EQ(app.log(), Log{"widget.is_visible"});
    EXPECT_FALSE(last_ignore);
    widget().visible = true;
    pass();
    EXPECT_EQ(app.log(), switched(true));
}

struct EarlyEndCase {
    const char* name;
    std::function<void(fake::FakeApp&, FakePointer&)> arrange;
    Log log;
};

void PrintTo(const EarlyEndCase& c, std::ostream* os) { *os << c.name; }

class TrackerPassEndsEarly : public TrackerPass, public testing::WithParamInterface<EarlyEndCase> {};

TEST_P(TrackerPassEndsEarly, KeepsTheLastState) {
    shell::WIDGET_HAS_PET = false;
    cursor_at(190, 100);  // would switch to click-through
    GetParam().arrange(app, pointer);
    pass();
    EXPECT_EQ(app.log(), GetParam().log);
    EXPECT_FALSE(last_ignore);
}

// With no widget window nothing is logged at all. The other cases show which reads come before the
// point where the pass stops.
INSTANTIATE_TEST_SUITE_P(
    Table, TrackerPassEndsEarly,
    testing::Values(
        EarlyEndCase{"no_widget", [](fake::FakeApp& app, FakePointer&) { app.remove_window("widget"); }, {}},
        EarlyEndCase{"visibility_fails", [](fake::FakeApp& app, FakePointer&) { app.fail("widget.is_visible", "x"); },
                     {"widget.is_visible"}},
        EarlyEndCase{"cursor_unreadable", [](fake::FakeApp&, FakePointer& p) { p.at.reset(); }, {"widget.is_visible"}},
        EarlyEndCase{"position_fails",
                     [](fake::FakeApp& app, FakePointer&) { app.fail("widget.outer_position", "x"); },
                     {"widget.is_visible", "widget.outer_position"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The failed call still records the new state in last_ignore, so the next pass sees no change and
// does not try again.
TEST_F(TrackerPass, FailedSwitchIsNotRetried) {
    shell::WIDGET_HAS_PET = false;
    cursor_at(190, 100);
    app.fail("widget.set_ignore_cursor_events", "x");
    pass();
    EXPECT_EQ(app.log(), switched(true));
    EXPECT_TRUE(last_ignore);
    pass();
    EXPECT_EQ(app.log(), full_pass);
}

// (190, 300) becomes a physical offset of (285, 450) at scale 1.5. It lands on the card only if
// that offset is taken from the window's negative position and divided back by 1.5.
TEST_F(TrackerPass, DividesByTheWindowScaleFactor) {
    shell::WIDGET_HAS_PET = false;
    widget().scale = 1.5;
    widget().position = {-2000, -100};  // a monitor left of and above the primary one
    cursor_at(190, 300);
    last_ignore = true;
    pass();
    EXPECT_EQ(app.log(), switched(false));
}

TEST_F(TrackerPass, FailedScaleFactorCountsAsOne) {
    shell::WIDGET_HAS_PET = false;
    widget().scale = 1.5;
    // Logical (190, 200) lies above the card; read as physical pixels it is (285, 300), on it.
    cursor_at(190, 200);
    last_ignore = true;
    // All three reads are still logged when scale_factor fails; the pass goes on with a factor of
    // 1.
    app.fail("widget.scale_factor", "x");
    pass();
    EXPECT_EQ(app.log(), switched(false));
}

// WIDGET_SCALE_PERCENT is read on every pass. At 50 % the card's top is y = 302, so y = 300 no
// longer touches it.
TEST_F(TrackerPass, ReadsTheWidgetScale) {
    shell::WIDGET_HAS_PET = false;
    cursor_at(110, 300);  // on the card at 100 %, beside it at 50 %
    pass();
    EXPECT_EQ(app.log(), full_pass);
    shell::WIDGET_SCALE_PERCENT = 50;
    pass();
    EXPECT_EQ(app.log(), switched(true));
}

}  // namespace
