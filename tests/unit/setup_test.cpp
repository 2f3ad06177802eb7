/*
 * Drives shell::setup_app against the fixture's fake app and checks the ordered log of calls it
 * makes: launch at login, window arrangement with widget placement, shortcut registration and the
 * tray menu. fake_tracker stands in for the position tracker and reports through a promise what
 * had happened by the time it started. setup() waits for that report, so each test sees the
 * tracker's view once setup_app returns. BRINDLET_ONBOARD chooses between the normal start and
 * onboarding.
 */
#include "shell/setup.hpp"
#include "shell_fixture.hpp"

#include <cstdlib>
#include <future>

namespace {

using Log = std::vector<std::string>;

// What the tracker thread saw when it started.
struct TrackerStart {
    // A copy of the fake app's log taken when the tracker ran, showing which calls came before it.
    Log log;
    // The value of WIDGET_POSITION_TRACKING when the tracker began.
    bool tracking;
};
// A promise can be satisfied only once, so it is replaced before every setup.
std::promise<TrackerStart> tracker_started;

void fake_tracker(framework::App& app) {
    // The app passed in is the fixture's fake app, so the cast holds; setting the value wakes
    // setup().
    tracker_started.set_value({static_cast<fake::FakeApp&>(app).log(), shell::WIDGET_POSITION_TRACKING.load()});
}

class SetupApp : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // Reusing a satisfied promise would make set_value throw, and a second get_future would
        // fail.
        tracker_started = {};
        ::unsetenv("BRINDLET_ONBOARD");
    }
    void TearDown() override {
        ::unsetenv("BRINDLET_ONBOARD");
        // Unset again here so a value set by the onboarding tests cannot reach later tests in the
        // same process.
        ShellTest::TearDown();
    }
    framework::Result<void> setup() {
        auto result = shell::setup_app(app, fake_tracker);
        // Blocks until fake_tracker has run, so this hangs if setup_app never starts the tracker.
        started = tracker_started.get_future().get();
        return result;
    }
    TrackerStart started;
};

// No position file yet: the default corner.
const Log placement{"app_data_dir", "widget.primary_monitor", "widget.set_position 1516,644", "app_data_dir"};
// Ctrl+Space is the shortcut registered on every start shown here.
const Log registration{"shortcut.register Ctrl+Space"};
// The items are created before the menu, and the icon comes last; it is the final call of a
// complete setup.
const Log tray{"tray.new_menu_item show_widget", "tray.new_menu_item open_dashboard",
               "tray.new_menu_item play_pause",  "tray.new_menu_item quit",
               "tray.new_menu",                  "tray.new_icon"};

Log concat(std::initializer_list<Log> parts) {
    Log all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// n is clamped to the log's length, so a shorter log compares unequal instead of reading past its
// end.
Log first(const Log& log, std::size_t n) { return Log(log.begin(), log.begin() + static_cast<std::ptrdiff_t>(std::min(n, log.size()))); }

TEST_F(SetupApp, NormalStartShowsTheWidgetAtItsCorner) {
    ASSERT_TRUE(setup());
    const Log arrangement = concat({{"autostart.is_enabled", "autostart.enable"}, placement,
                                    {"widget.show", "widget.set_focus"}});
    EXPECT_EQ(app.log(), concat({arrangement, registration, tray}));
    // The tracker's log starts with the whole arrangement, so the tracker starts only after the
    // widget has been shown and focused.
    EXPECT_EQ(first(started.log, arrangement.size()), arrangement);
    EXPECT_TRUE(started.tracking);
    // With no file yet, the default corner is written out.
    EXPECT_EQ(position_file_content(), R"({"x":1516,"y":644,"height":380})");
    EXPECT_TRUE(widget().visible);
    EXPECT_FALSE(dashboard().visible);
}

TEST_F(SetupApp, NormalStartPutsTheWidgetWhereItWasLeft) {
    std::filesystem::create_directories(data_folder);
    // A record written before setup replaces the default corner and is written back unchanged.
    std::ofstream(position_file()) << R"({"x":1200,"y":700,"height":380})";
    ASSERT_TRUE(setup());
    EXPECT_EQ(widget().position, (framework::PhysicalPosition{1200, 700}));
    EXPECT_EQ(position_file_content(), R"({"x":1200,"y":700,"height":380})");
    EXPECT_TRUE(widget().visible);
    EXPECT_TRUE(started.tracking);
}

class SetupOnboarding : public SetupApp, public testing::WithParamInterface<const char*> {};

TEST_P(SetupOnboarding, ShowsTheDashboardAndPlacesTheWidgetHidden) {
    ::setenv("BRINDLET_ONBOARD", GetParam(), 1);
    // Made visible first so that the onboarding hide can be observed.
    widget().visible = true;
    ASSERT_TRUE(setup());
    // In onboarding the main window is centred, shown, unminimised and focused before the widget
    // is placed, and the widget ends hidden.
    const Log arrangement = concat({{"autostart.is_enabled", "autostart.enable", "main.center", "main.show",
                                     "main.unminimize", "main.set_focus"},
                                    placement,
                                    {"widget.hide"}});
    EXPECT_EQ(app.log(), concat({arrangement, registration, tray}));
    EXPECT_TRUE(started.tracking);
    EXPECT_FALSE(widget().visible);
}

INSTANTIATE_TEST_SUITE_P(Values, SetupOnboarding, testing::Values("1", "true"));

TEST_F(SetupApp, OtherVariableValuesMakeANormalStart) {
    // Only "1" and "true" switch to onboarding; other spellings, including "TRUE" and the empty
    // string, give a normal start.
    for (const char* value : {"TRUE", "yes", "0", ""}) {
        ::setenv("BRINDLET_ONBOARD", value, 1);
        // Each pass runs setup again, so both the promise and the log are reset.
        tracker_started = {};
        app.clear_log();
        ASSERT_TRUE(setup());
        const auto log = app.log();
        EXPECT_NE(std::ranges::find(log, "widget.show"), log.end()) << value;
        EXPECT_EQ(std::ranges::find(log, "main.show"), log.end()) << value;
    }
}

TEST_F(SetupApp, MissingWindowsAreSkipped) {
    app.remove_window("widget");
    app.remove_window("main");
    ::setenv("BRINDLET_ONBOARD", "1", 1);
    ASSERT_TRUE(setup());
    // Without either window no placement or window call is made. Autostart, the shortcut and the
    // tray still run, and the tracker still starts, with tracking off.
    EXPECT_EQ(app.log(), concat({{"autostart.is_enabled", "autostart.enable"}, registration, tray}));
    EXPECT_FALSE(started.tracking);
}

TEST_F(SetupApp, WithoutTheWidgetTrackingStaysOff) {
    app.remove_window("widget");
    ASSERT_TRUE(setup());
    EXPECT_EQ(app.log(), concat({{"autostart.is_enabled", "autostart.enable"}, registration, tray}));
    EXPECT_FALSE(shell::WIDGET_POSITION_TRACKING);
}

struct AutostartCase {
    const char* name;
    bool enabled;
    const char* failing;
    Log log;
};

void PrintTo(const AutostartCase& c, std::ostream* os) { *os << c.name; }

class SetupLaunchAtLogin : public SetupApp, public testing::WithParamInterface<AutostartCase> {};

TEST_P(SetupLaunchAtLogin, IsSwitchedOnWhenFoundOff) {
    app.autostart_facility.enabled = GetParam().enabled;
    // An empty failing name means no failure; otherwise that operation is made to fail.
    if (*GetParam().failing) app.fail(GetParam().failing, "no entry");
    ASSERT_TRUE(setup());
    // The entry after the autostart calls must be app_data_dir, showing that setup goes on to
    // placement whether the query or the enable call failed. A failed query also skips the enable.
    EXPECT_EQ(first(app.log(), GetParam().log.size() + 1), concat({GetParam().log, {"app_data_dir"}}));
}

INSTANTIATE_TEST_SUITE_P(
    Table, SetupLaunchAtLogin,
    testing::Values(AutostartCase{"off", false, "", {"autostart.is_enabled", "autostart.enable"}},
                    AutostartCase{"on", true, "", {"autostart.is_enabled"}},
                    AutostartCase{"query_fails", false, "autostart.is_enabled", {"autostart.is_enabled"}},
                    AutostartCase{"enable_fails", false, "autostart.enable",
                                  {"autostart.is_enabled", "autostart.enable"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SetupApp, WindowFailuresAndATakenShortcutAreDropped) {
    for (const char* op : {"widget.primary_monitor", "widget.current_monitor", "widget.show", "widget.set_focus",
                           "shortcut.register"})
        app.fail(op, "no");
    // These failures are dropped: setup still succeeds, reaches the tray icon last and starts
    // tracking, and the taken shortcut leaves nothing registered.
    ASSERT_TRUE(setup());
    EXPECT_TRUE(started.tracking);
    EXPECT_EQ(app.log().back(), "tray.new_icon");
    EXPECT_TRUE(app.shortcut_facility.registered.empty());
}

TEST_F(SetupApp, TheDefaultShortcutTogglesTheWidget) {
    ASSERT_TRUE(setup());
    app.clear_log();
    ASSERT_TRUE(app.shortcut_facility.trigger({framework::kCtrl, "Space"}, framework::ShortcutState::Pressed));
    // The widget is visible after a normal start, so a press checks its visibility and hides it.
    EXPECT_EQ(app.log(), (Log{"widget.is_visible", "widget.hide"}));
}

TEST_F(SetupApp, AFailingTrayFailsTheSetup) {
    app.fail("tray.new_icon", "no tray");
    const auto result = setup();
    ASSERT_FALSE(result);
    // The tray's error is returned unchanged as the setup's error, unlike window and shortcut
    // failures.
    EXPECT_EQ(result.error().display(), "no tray");
}

}  // namespace
