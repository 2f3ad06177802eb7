/*
 * Covers the widget's window events and placement: close requests, moves, monitor changes, saving
 * to the position file, the default corner, the start placement and the reset. A close request on
 * either window is refused and the window hidden. Widget moves are saved, and monitor changes
 * re-checked, only once WIDGET_POSITION_TRACKING is on; the dashboard's events are ignored.
 * Placement picks the primary monitor, falling back to the current one. It moves the widget to
 * that monitor's corner and saves that corner as JSON with x, y and a height of 380.
 */
#include "shell/placement.hpp"
#include "shell/position_file.hpp"
#include "shell/window_events.hpp"
#include "shell_fixture.hpp"

#include <fstream>

namespace {

using Log = std::vector<std::string>;

// Builds the event a window receives after it has been moved to physical position (x, y).
framework::WindowEvent moved(std::int32_t x, std::int32_t y) { return framework::Moved{{x, y}}; }

class CloseRequest : public ShellTest, public testing::WithParamInterface<const char*> {};

TEST_P(CloseRequest, IsRefusedAndTheWindowHidden) {
    auto& window = app.window(GetParam());
    window.visible = true;
    framework::WindowEvent event = framework::CloseRequested{};
    shell::handle_window_event(window, event);
    // The refusal is read back from the same event object, so the handler marks it in place.
    EXPECT_TRUE(std::get<framework::CloseRequested>(event).refused);
    EXPECT_FALSE(window.visible);
}

TEST_P(CloseRequest, IsRefusedEvenWhenHidingFails) {
    app.fail(std::string(GetParam()) + ".hide", "no");
    framework::WindowEvent event = framework::CloseRequested{};
    shell::handle_window_event(app.window(GetParam()), event);
    EXPECT_TRUE(std::get<framework::CloseRequested>(event).refused);
}

INSTANTIATE_TEST_SUITE_P(Windows, CloseRequest, testing::Values("widget", "main"));

// Before tracking is on, a move writes no file. After that, each move overwrites the file,
// negative coordinates included.
TEST_F(ShellTest, WidgetMovesAreRecordedOnlyOnceTrackingIsOn) {
    auto event = moved(100, 200);
    shell::handle_window_event(widget(), event);
    EXPECT_FALSE(position_file_content());

    shell::WIDGET_POSITION_TRACKING = true;
    shell::handle_window_event(widget(), event);
    EXPECT_EQ(position_file_content(), R"({"x":100,"y":200,"height":380})");

    auto left_of_primary = moved(-1404, 644);
    shell::handle_window_event(widget(), left_of_primary);
    EXPECT_EQ(position_file_content(), R"({"x":-1404,"y":644,"height":380})");
}

// Even with tracking on, a dashboard move makes no window call at all.
TEST_F(ShellTest, DashboardMovesAreNeverRecorded) {
    shell::WIDGET_POSITION_TRACKING = true;
    auto event = moved(5, 5);
    shell::handle_window_event(dashboard(), event);
    EXPECT_FALSE(position_file_content());
    EXPECT_EQ(app.log(), Log{});
}

// Only the data-folder query runs, and the fixture's data folder is never created.
TEST_F(ShellTest, SavingWithoutADataFolderWritesNothing) {
    app.data_dir.reset();
    shell::save_widget_position(app, 1, 2);
    EXPECT_EQ(app.log(), Log{"app_data_dir"});
    EXPECT_FALSE(std::filesystem::exists(data_dir));
}

// The missing folders above the data folder are created before the file is written.
TEST_F(ShellTest, SavingCreatesTheMissingFolders) {
    app.data_dir = data_dir / "a" / "b" / "com.brindlet.app";
    shell::save_widget_position(app, 7, -8);
    EXPECT_EQ(position_file_content(), R"({"x":7,"y":-8,"height":380})");
}

// A monitor setup, the calls placement should make, and the file content expected afterwards, or
// none.
struct PlacementCase {
    const char* name;
    std::function<void(fake::FakeApp&)> arrange;
    Log log;
    std::optional<std::string> file;
};

void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }

class Placement : public ShellTest, public testing::WithParamInterface<PlacementCase> {};

TEST_P(Placement, PicksAMonitorMovesAndRecords) {
    GetParam().arrange(app);
    shell::place_widget_default(widget());
    EXPECT_EQ(app.log(), GetParam().log);
    EXPECT_EQ(position_file_content(), GetParam().file);
}

// The corner is the monitor's far corner minus (404, 436) times the monitor's scale. At 1.25 that
// gives 2560 − 505 = 2055 and 1440 − 545 = 895.
const framework::Monitor qhd_at_120_dpi{{0, 0}, {2560, 1440}, 1.25};
// This monitor lies left of the origin, so its corner is −1920 + 1516 = −404.
const framework::Monitor left_monitor{{-1920, 0}, {1920, 1080}, 1.0};

// The primary monitor is asked first; the current one is asked when there is no primary or the
// query fails. With neither there is no move and no file. A failed move still saves the corner,
// and a missing data folder still moves the widget.
INSTANTIATE_TEST_SUITE_P(
    Table, Placement,
    testing::Values(
        PlacementCase{"primary", [](fake::FakeApp&) {},
                      {"widget.primary_monitor", "widget.set_position 1516,644", "app_data_dir"},
                      R"({"x":1516,"y":644,"height":380})"},
        PlacementCase{"primary_preferred",
                      [](fake::FakeApp& app) { app.window("widget").current = left_monitor; },
                      {"widget.primary_monitor", "widget.set_position 1516,644", "app_data_dir"},
                      R"({"x":1516,"y":644,"height":380})"},
        PlacementCase{"no_primary_uses_current_on_the_left",
                      [](fake::FakeApp& app) {
                          app.window("widget").primary.reset();
                          app.window("widget").current = left_monitor;
                      },
                      {"widget.primary_monitor", "widget.current_monitor", "widget.set_position -404,644",
                       "app_data_dir"},
                      R"({"x":-404,"y":644,"height":380})"},
        PlacementCase{"primary_query_fails",
                      [](fake::FakeApp& app) {
                          app.fail("widget.primary_monitor", "no");
                          app.window("widget").current = qhd_at_120_dpi;
                      },
                      {"widget.primary_monitor", "widget.current_monitor", "widget.set_position 2055,895",
                       "app_data_dir"},
                      R"({"x":2055,"y":895,"height":380})"},
        PlacementCase{"no_monitor_at_all", [](fake::FakeApp& app) { app.window("widget").primary.reset(); },
                      {"widget.primary_monitor", "widget.current_monitor"}, std::nullopt},
        PlacementCase{"both_queries_fail",
                      [](fake::FakeApp& app) {
                          app.fail("widget.primary_monitor", "no");
                          app.fail("widget.current_monitor", "no");
                      },
                      {"widget.primary_monitor", "widget.current_monitor"}, std::nullopt},
        PlacementCase{"move_fails_corner_still_recorded",
                      [](fake::FakeApp& app) { app.fail("widget.set_position", "no"); },
                      {"widget.primary_monitor", "widget.set_position 1516,644", "app_data_dir"},
                      R"({"x":1516,"y":644,"height":380})"},
        PlacementCase{"no_data_folder_still_moves", [](fake::FakeApp& app) { app.data_dir.reset(); },
                      {"widget.primary_monitor", "widget.set_position 1516,644", "app_data_dir"}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// A position file to start from (none when absent), any extra setup, and the place the widget
// should end at.
struct StartCase {
    const char* name;
    std::optional<std::string> file;  // the position file before the start
    std::function<void(fake::FakeApp&)> arrange;
    framework::PhysicalPosition placed;
};

void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class StartPlacement : public ShellTest, public testing::WithParamInterface<StartCase> {};

TEST_P(StartPlacement, TakesTheSavedPlaceWhenItsCardIsOnAMonitorElseTheCorner) {
    const auto& c = GetParam();
    // The file is written straight into the data folder before placing, without going through
    // save_widget_position.
    if (c.file) {
        std::filesystem::create_directories(data_folder);
        std::ofstream(position_file(), std::ios::binary) << *c.file;
    }
    c.arrange(app);
    shell::place_widget_at_start(widget());
    EXPECT_EQ(widget().position, c.placed);
    const bool corner = c.placed == framework::PhysicalPosition{1516, 644};
    // A kept place leaves the file as it was; the corner is written as always.
    EXPECT_EQ(position_file_content(), corner ? R"({"x":1516,"y":644,"height":380})" : c.file);
}

// A saved place that is kept when nothing else is wrong.
const std::string dragged = R"({"x":1200,"y":700,"height":380})";
const auto as_is = [](fake::FakeApp&) {};

// A torn or unparsable file counts as missing. A failed monitors or scale-factor query sends the
// widget to the corner rather than keeping the saved place. −1404 is kept only when the left
// monitor is listed.
INSTANTIATE_TEST_SUITE_P(
    Table, StartPlacement,
    testing::Values(
        StartCase{"kept", dragged, as_is, {1200, 700}},
        StartCase{"kept_on_a_monitor_left_of_primary", R"({"x":-1404,"y":644,"height":380})",
                  [](fake::FakeApp& app) { app.window("widget").monitors.push_back(left_monitor); }, {-1404, 644}},
        StartCase{"missing", std::nullopt, as_is, {1516, 644}},
        StartCase{"torn", R"({"x":1200,"y":7)", as_is, {1516, 644}},
        StartCase{"garbage", "not a position", as_is, {1516, 644}},
        StartCase{"off_every_monitor", R"({"x":5000,"y":5000,"height":380})", as_is, {1516, 644}},
        StartCase{"its_monitor_unplugged", R"({"x":-1404,"y":644,"height":380})", as_is, {1516, 644}},
        StartCase{"monitors_unknown", dragged, [](fake::FakeApp& app) { app.fail("widget.available_monitors", "no"); },
                  {1516, 644}},
        StartCase{"scale_unknown", dragged, [](fake::FakeApp& app) { app.fail("widget.scale_factor", "no"); },
                  {1516, 644}}),
    [](const auto& info) { return std::string(info.param.name); });

// The widget's place before the change, the setup after it, the place expected, and the file
// content if the handler wrote one.
struct MonitorsCase {
    const char* name;
    framework::PhysicalPosition at;              // the widget before the change
    std::function<void(fake::FakeApp&)> change;  // the monitors after it
    framework::PhysicalPosition placed;
    std::optional<std::string> file;
};

void PrintTo(const MonitorsCase& c, std::ostream* os) { *os << c.name; }

class MonitorsChange : public ShellTest, public testing::WithParamInterface<MonitorsCase> {};

TEST_P(MonitorsChange, BringsBackAWidgetWhoseCardTheyNoLongerShow) {
    const auto& c = GetParam();
    // Tracking goes on first, because the widget ignores monitor changes until then.
    shell::WIDGET_POSITION_TRACKING = true;
    widget().position = c.at;
    c.change(app);
    framework::WindowEvent event = framework::MonitorsChanged{};
    shell::handle_window_event(widget(), event);
    EXPECT_EQ(widget().position, c.placed);
    EXPECT_EQ(position_file_content(), c.file);
}

// The monitors as the system reports them, the first one primary unless it says there is none;
// then whatever else changed.
std::function<void(fake::FakeApp&)> now(std::vector<framework::Monitor> monitors, bool primary = true,
                                        std::function<void(fake::FakeApp&)> also = [](fake::FakeApp&) {}) {
    // The lambda captures monitors and also by copy, so it stays valid after now() returns.
    return [=](fake::FakeApp& app) {
        auto& widget = app.window("widget");
        widget.monitors = monitors;
        // primary is cleared before being set, so passing false leaves no primary left over from
        // the fixture.
        widget.primary.reset();
        if (primary && !monitors.empty()) widget.primary = monitors.front();
        also(app);
    };
}
const auto at_scale_2 = [](fake::FakeApp& app) { app.window("widget").scale = 2.0; };
// The 50 % widget has a smaller card, which keeps some places valid that the 100 % card would
// leave.
const auto small_widget = [](fake::FakeApp&) { shell::WIDGET_SCALE_PERCENT = 50; };
// Makes each named window call fail, so a case can take away several queries at once.
std::function<void(fake::FakeApp&)> failing(std::vector<std::string> ops) {
    return [=](fake::FakeApp& app) {
        for (const auto& op : ops) app.fail(op, "no");
    };
}

// At (930, 348) the card ends at 930 + 350 = 1280 and 348 + 372 = 720, exactly the hd edges, and
// stays. At (1000, 300) it ends at 1350 and is brought back.
const framework::Monitor hd{{0, 0}, {1280, 720}, 1.0};
// A place is kept, with no file write, while its card still lies on a listed monitor. Otherwise
// the widget goes to the corner of the primary, or of the first listed monitor when none is
// primary.
const framework::Monitor full_hd{{0, 0}, {1920, 1080}, 1.0};
// A failed outer_position or available_monitors read sends the widget to the corner. When no
// monitor is left, or neither the list nor the primary can be read, nothing moves and no file is
// written.
const framework::Monitor right_full_hd{{1920, 0}, {1920, 1080}, 1.0};
// At scale 2 the margins double to 808 and 872, so the corner is 2560 − 808 = 1752 and 1440 − 872
// = 568.
const framework::Monitor qhd_at_2{{0, 0}, {2560, 1440}, 2.0};
// 1280 − 404 = 876 and 720 − 436 = 284.
const std::string hd_corner = R"({"x":876,"y":284,"height":380})";
// The same margins on 1920 × 1080; on right_full_hd the corner shifts by its 1920 origin to 3436.
const std::string full_hd_corner = R"({"x":1516,"y":644,"height":380})";

// The card spans x + 30 .. x + 350 and y + 232 .. y + 372 at scale 1; the widget at the corner of
// a 3840 x 2160 monitor at scale 2 is at (3032, 1288).
INSTANTIATE_TEST_SUITE_P(
    Table, MonitorsChange,
    testing::Values(
        MonitorsCase{"card_still_on_the_shrunk_screen", {200, 100}, now({hd}), {200, 100}, std::nullopt},
        MonitorsCase{"card_touching_the_shrunk_edges", {930, 348}, now({hd}), {930, 348}, std::nullopt},
        MonitorsCase{"card_partly_off_the_shrunk_screen", {1000, 300}, now({hd}), {876, 284}, hd_corner},
        MonitorsCase{"card_below_the_shrunk_screen", {1242, 644}, now({hd}), {876, 284}, hd_corner},
        MonitorsCase{"corner_of_the_larger_screen", {1516, 644}, now({hd}), {876, 284}, hd_corner},
        MonitorsCase{"small_widget_card_still_on", {1000, 300}, now({hd}, true, small_widget), {1000, 300},
                     std::nullopt},
        MonitorsCase{"its_monitor_unplugged", {1920 + 1516, 644}, now({full_hd}), {1516, 644}, full_hd_corner},
        MonitorsCase{"the_other_monitor_unplugged", {1516, 644}, now({full_hd}), {1516, 644}, std::nullopt},
        MonitorsCase{"a_monitor_plugged_in", {1516, 644}, now({full_hd, right_full_hd}), {1516, 644}, std::nullopt},
        MonitorsCase{"no_primary_takes_the_first", {5000, 5000}, now({right_full_hd, full_hd}, false),
                     {1920 + 1516, 644}, R"({"x":3436,"y":644,"height":380})"},
        MonitorsCase{"no_monitor_left", {1516, 644}, now({}), {1516, 644}, std::nullopt},
        MonitorsCase{"scale_2_shrunk", {3032, 1288}, now({qhd_at_2}, true, at_scale_2), {1752, 568},
                     R"({"x":1752,"y":568,"height":380})"},
        MonitorsCase{"scale_2_card_still_on", {1752, 568}, now({qhd_at_2}, true, at_scale_2), {1752, 568},
                     std::nullopt},
        MonitorsCase{"position_unknown", {200, 100}, now({hd}, true, failing({"widget.outer_position"})),
                     {876, 284}, hd_corner},
        MonitorsCase{"monitors_unknown", {200, 100}, now({hd}, true, failing({"widget.available_monitors"})),
                     {876, 284}, hd_corner},
        MonitorsCase{"no_monitor_known", {200, 100},
                     now({hd}, true, failing({"widget.available_monitors", "widget.primary_monitor"})), {200, 100},
                     std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// Before tracking is on, a widget monitor change does nothing, and a dashboard one does nothing
// even after it; neither makes any window call.
TEST_F(ShellTest, AChangeOfTheMonitorsBeforeTheStartPlacementOrOfTheDashboardMovesNothing) {
    widget().position = dashboard().position = {5000, 5000};
    framework::WindowEvent event = framework::MonitorsChanged{};
    shell::handle_window_event(widget(), event);
    shell::WIDGET_POSITION_TRACKING = true;
    shell::handle_window_event(dashboard(), event);
    EXPECT_EQ(app.log(), Log{});
    EXPECT_FALSE(position_file_content());
}

// Reset places the widget at the corner and saves that, then reads the window's position back and
// saves it too, so the file ends with where the window really is.
TEST_F(ShellTest, ResetWritesTheCornerThenTheReportedPosition) {
    // The move is refused, so the window stays where it was and reports that.
    widget().position = {300, 400};
    app.fail("widget.set_position", "no");
    shell::reset_widget_position(app);
    EXPECT_EQ(app.log(), (Log{"widget.primary_monitor", "widget.set_position 1516,644", "app_data_dir",
                              "widget.outer_position", "app_data_dir"}));
    EXPECT_EQ(position_file_content(), R"({"x":300,"y":400,"height":380})");
}

// With the read-back failing, the corner saved in the first step stays in the file.
TEST_F(ShellTest, ResetKeepsTheCornerWhenThePositionCannotBeRead) {
    widget().position = {300, 400};
    app.fail("widget.outer_position", "no");
    shell::reset_widget_position(app);
    EXPECT_EQ(position_file_content(), R"({"x":1516,"y":644,"height":380})");
}

}  // namespace
