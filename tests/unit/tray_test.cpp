/*
 * Exercises the tray icon the shell builds and the handlers it installs, checking each call
 * through the fake app's log. build_tray creates the four menu items, then the menu, then the
 * icon. It stops at the first failing step and installs no icon. handle_tray_menu_event dispatches
 * on the exact item id and ignores any other id. handle_tray_icon_event toggles the widget on a
 * left-button release and ignores every other event.
 */
#include "shell/tray.hpp"
#include "shell_fixture.hpp"

namespace {

using Log = std::vector<std::string>;
using framework::ButtonState;
using framework::MouseButton;
using framework::TrayIconEvent;

// Creation order, which differs from the display order checked below: open_dashboard is created
// before play_pause but shown after it.
const Log building{"tray.new_menu_item show_widget", "tray.new_menu_item open_dashboard",
                   "tray.new_menu_item play_pause",  "tray.new_menu_item quit",
                   "tray.new_menu",                  "tray.new_icon"};

TEST_F(ShellTest, TrayIsBuiltWithItsMenuInDisplayOrder) {
    ASSERT_TRUE(shell::build_tray(app));
    EXPECT_EQ(app.log(), building);
    // The installed icon is read back from the fake tray facility so that its menu and handlers
    // can be inspected.
    const auto& icon = *app.tray_facility.icon;
    std::vector<std::pair<std::string, std::string>> items;
    for (const auto& item : icon.menu.items) {
        EXPECT_TRUE(item.enabled);
        items.emplace_back(item.id, item.text);
    }
    EXPECT_EQ(items, (std::vector<std::pair<std::string, std::string>>{{"show_widget", "Toggle Widget"},
                                                                       {"play_pause", "Play / Pause Timer"},
                                                                       {"open_dashboard", "Settings & Analytics"},
                                                                       {"quit", "Quit Brindlet"}}));
    // The menu does not open on a left click; the icon handler uses that click to toggle the
    // widget instead.
    EXPECT_FALSE(icon.menu_on_left_click);
    EXPECT_EQ(icon.icon.rgba, app.default_window_icon().rgba);

    // The icon's handlers are the shell's.
    app.clear_log();
    // The widget is not visible in this fixture, so the toggle shows and focuses it; quit then
    // ends the app with exit code 0.
    icon.on_icon_event(app, TrayIconEvent{TrayIconEvent::Kind::Click, MouseButton::Left, ButtonState::Up});
    icon.on_menu_event(app, "quit");
    EXPECT_EQ(app.log(), (Log{"widget.is_visible", "widget.show", "widget.set_focus", "exit 0"}));
}

// Failures are told by kind, so failing "tray.new_menu_item" fails the first item.
class TrayBuildFails : public ShellTest, public testing::WithParamInterface<std::pair<const char*, std::size_t>> {};

TEST_P(TrayBuildFails, AtTheFirstFailingStep) {
    app.fail(GetParam().first, "tray gone");
    const auto built = shell::build_tray(app);
    ASSERT_FALSE(built);
    EXPECT_EQ(built.error().display(), "tray gone");
    // second is the index of the failing call within building, so the log keeps that call and
    // every call before it. Index 4, for example, keeps five entries, the new_menu call included.
    EXPECT_EQ(app.log(), Log(building.begin(), building.begin() + static_cast<std::ptrdiff_t>(GetParam().second) + 1));
    EXPECT_FALSE(app.tray_facility.icon);
}

// new_menu_item fails at its first call, index 0. new_menu fails at 4, after the four items, and
// new_icon at 5, the last step.
INSTANTIATE_TEST_SUITE_P(Steps, TrayBuildFails,
                         testing::Values(std::pair{"tray.new_menu_item", 0u}, std::pair{"tray.new_menu", 4u},
                                         std::pair{"tray.new_icon", 5u}));

struct MenuCase {
    const char* id;
    Log log;
};

class TrayMenu : public ShellTest, public testing::WithParamInterface<MenuCase> {};

TEST_P(TrayMenu, ChoosesByItemId) {
    shell::handle_tray_menu_event(app, GetParam().id);
    EXPECT_EQ(app.log(), GetParam().log);
}

// Ids are matched exactly: a different case, an unknown id or an empty one makes no call.
INSTANTIATE_TEST_SUITE_P(
    Items, TrayMenu,
    testing::Values(MenuCase{"quit", {"exit 0"}}, MenuCase{"play_pause", {"emit tray-play-pause null"}},
                    MenuCase{"show_widget", {"widget.is_visible", "widget.show", "widget.set_focus"}},
                    MenuCase{"open_dashboard", {"main.center", "main.show", "main.unminimize", "main.set_focus"}},
                    MenuCase{"Quit", {}}, MenuCase{"toggle_widget", {}}, MenuCase{"", {}}));

// A failed emit does not stop a later event. A failed center still lets show, unminimize and focus
// run.
TEST_F(ShellTest, TrayMenuDropsFailures) {
    app.fail("emit", "no pages");
    app.fail("main.center", "no");
    shell::handle_tray_menu_event(app, "play_pause");
    shell::handle_tray_menu_event(app, "open_dashboard");
    EXPECT_EQ(app.log(), (Log{"emit tray-play-pause null", "main.center", "main.show", "main.unminimize",
                              "main.set_focus"}));
}

// The same item hides the widget when it is visible, and focuses nothing.
TEST_F(ShellTest, TrayToggleHidesAVisibleWidget) {
    widget().visible = true;
    shell::handle_tray_menu_event(app, "show_widget");
    EXPECT_EQ(app.log(), (Log{"widget.is_visible", "widget.hide"}));
}

class TrayIcon : public ShellTest, public testing::WithParamInterface<std::pair<TrayIconEvent, bool>> {};

TEST_P(TrayIcon, OnlyALeftButtonReleaseToggles) {
    shell::handle_tray_icon_event(app, GetParam().first);
    const Log toggled{"widget.is_visible", "widget.show", "widget.set_focus"};
    EXPECT_EQ(app.log(), GetParam().second ? toggled : Log{});
}

using Kind = TrayIconEvent::Kind;

// Presses, other buttons, double clicks and hover events are all ignored.
INSTANTIATE_TEST_SUITE_P(
    Events, TrayIcon,
    testing::Values(std::pair{TrayIconEvent{Kind::Click, MouseButton::Left, ButtonState::Up}, true},
                    std::pair{TrayIconEvent{Kind::Click, MouseButton::Left, ButtonState::Down}, false},
                    std::pair{TrayIconEvent{Kind::Click, MouseButton::Right, ButtonState::Up}, false},
                    std::pair{TrayIconEvent{Kind::Click, MouseButton::Right, ButtonState::Down}, false},
                    std::pair{TrayIconEvent{Kind::Click, MouseButton::Middle, ButtonState::Up}, false},
                    std::pair{TrayIconEvent{Kind::DoubleClick, MouseButton::Left, ButtonState::Up}, false},
                    std::pair{TrayIconEvent{Kind::Enter, MouseButton::Left, ButtonState::Up}, false},
                    std::pair{TrayIconEvent{Kind::Move, MouseButton::Left, ButtonState::Up}, false},
                    std::pair{TrayIconEvent{Kind::Leave, MouseButton::Left, ButtonState::Up}, false}));

}  // namespace
