// The Linux facilities on a real X server (run under tests/desktop/xsession): key grabs for the
// global shortcut and the status-icon tray, driven with xdotool.
#include "fake/fake_framework.hpp"
#include "framework/gtk/facilities.hpp"
#include "main_loop.hpp"

#include <gtest/gtest.h>

#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <gtk/gtkx.h>

// After GoogleTest: X.h defines macros (None, ...) that clash with its names.
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <optional>
#include <string>
#include <vector>

namespace framework {
// Lets EXPECT_EQ compare vectors of tray events; kind, button and state make up the whole
// comparison.
bool operator==(const TrayIconEvent& a, const TrayIconEvent& b) {
    return a.kind == b.kind && a.button == b.button && a.state == b.state;
}
}  // namespace framework

namespace {

using framework::ShortcutState;

struct Counts {
    int pressed = 0;
    int released = 0;
};

// Counts every key press the server sends for one key, before any facility sees it.
GdkFilterReturn count_raw_presses(GdkXEvent* native, GdkEvent*, gpointer data) {
    // Installed for every GDK window (a null window), this sees raw X key presses, autorepeats
    // included, and always passes them on.
    auto* event = static_cast<XEvent*>(native);
    auto* target = static_cast<std::pair<unsigned, int>*>(data);
    // target holds the keycode to watch and the count so far.
    if (event->type == KeyPress && event->xkey.keycode == target->first) ++target->second;
    return GDK_FILTER_CONTINUE;
}

class GlobalShortcutOnX11 : public testing::Test {
protected:
    // Fails the whole suite when no display can be opened.
    static void SetUpTestSuite() { ASSERT_TRUE(gtk_init_check(nullptr, nullptr)) << "no X display"; }

    void SetUp() override {
        xdisplay = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
        // Only the Space keycode is watched, the key the autorepeat test holds down.
        raw.first = XKeysymToKeycode(xdisplay, XK_space);
        gdk_window_add_filter(nullptr, count_raw_presses, &raw);
        facility = framework::gtk::make_global_shortcut(framework::Identity{});
    }
    void TearDown() override {
        // The facility goes before the filter, and each test gets a fresh facility from SetUp.
        facility.reset();
        gdk_window_remove_filter(nullptr, count_raw_presses, &raw);
    }

    // Parses the text and registers it with a handler that bumps counts; a parse error is returned
    // as the registration's error.
    framework::Result<void> register_counting(const std::string& text) {
        auto shortcut = facility->parse(text);
        if (!shortcut) return std::unexpected(shortcut.error());
        return facility->register_shortcut(*shortcut, [this](const framework::Shortcut&, const framework::ShortcutEvent& e) {
            (e.state == ShortcutState::Pressed ? counts.pressed : counts.released)++;
        });
    }

    Display* xdisplay = nullptr;
    std::pair<unsigned, int> raw{0, 0};
    std::unique_ptr<framework::GlobalShortcut> facility;
    Counts counts;
};

TEST_F(GlobalShortcutOnX11, AHeldShortcutIsOnePressAndOneRelease) {
    ASSERT_TRUE(register_counting("Ctrl+Space"));
    // Held long enough for the server's autorepeat to send further presses.
    run_while_spinning("xdotool keydown ctrl+space sleep 1.5 keyup space sleep 0.1 keyup ctrl");
    // raw.second counts the presses the server sent; more than one means autorepeat fired while
    // the handler must still have seen only one press.
    EXPECT_GT(raw.second, 1) << "the server sent no repeats; the test proves nothing";
    EXPECT_EQ(counts.pressed, 1);
    EXPECT_EQ(counts.released, 1);

    // A second, short press shows that the first release reset the state.
    run_while_spinning("xdotool key ctrl+space");
    EXPECT_EQ(counts.pressed, 2);
    EXPECT_EQ(counts.released, 2);
}

TEST_F(GlobalShortcutOnX11, LockKeysDoNotMatter) {
    ASSERT_TRUE(register_counting("Ctrl+Space"));
    // Each lock key is switched on before the shortcut and back off after it, so the press happens
    // with Num Lock and Caps Lock on.
    run_while_spinning("xdotool key Num_Lock key Caps_Lock key ctrl+space key Caps_Lock key Num_Lock");
    EXPECT_EQ(counts.pressed, 1);
}

TEST_F(GlobalShortcutOnX11, OtherModifiersOrNoneDoNotTrigger) {
    ASSERT_TRUE(register_counting("Ctrl+Space"));
    // Bare Space, an extra Shift and Alt in place of Ctrl must each miss the grab.
    run_while_spinning("xdotool key space key ctrl+shift+space key alt+space");
    EXPECT_EQ(counts.pressed, 0);
}

TEST_F(GlobalShortcutOnX11, AnUnregisteredShortcutIsReleased) {
    ASSERT_TRUE(register_counting("Alt+Shift+Space"));
    ASSERT_TRUE(facility->unregister(*facility->parse("Alt+Shift+Space")));
    run_while_spinning("xdotool key alt+shift+space");
    EXPECT_EQ(counts.pressed, 0);
    // A second unregister of the same shortcut fails.
    EXPECT_FALSE(facility->unregister(*facility->parse("Alt+Shift+Space")));
    // Released for real: it can be taken again.
    EXPECT_TRUE(register_counting("Alt+Shift+Space"));
}

TEST_F(GlobalShortcutOnX11, ACombinationHeldByAnotherProgramIsRefused) {
    // A second client connection plays the other program.
    Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    XGrabKey(other, XKeysymToKeycode(other, XK_space), ControlMask, DefaultRootWindow(other), False, GrabModeAsync,
             GrabModeAsync);
    // XSync makes the server apply the grab before the facility tries to take the same
    // combination.
    XSync(other, False);

    const auto refused = register_counting("Ctrl+Space");
    ASSERT_FALSE(refused);
    // The key appears in the form the facility prints it, lower-case space.
    EXPECT_EQ(refused.error().display(), "'Ctrl+space' is held by another program");

    // Closing the other connection drops its grab, so the combination can be registered
    // afterwards.
    XCloseDisplay(other);
    EXPECT_TRUE(register_counting("Ctrl+Space"));
}

TEST_F(GlobalShortcutOnX11, RegisteringTwiceIsRefused) {
    ASSERT_TRUE(register_counting("F9"));
    const auto again = register_counting("F9");
    ASSERT_FALSE(again);
    EXPECT_EQ(again.error().display(), "'F9' is already registered");
}

class TrayOnX11 : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(gtk_init_check(nullptr, nullptr)) << "no X display"; }

    void SetUp() override {
        // Each test gets a tray with two menu items and an icon whose callbacks collect into
        // chosen and events.
        tray = framework::gtk::make_tray(app);
        auto toggle = tray->new_menu_item("show_widget", "Toggle Widget", true);
        auto quit = tray->new_menu_item("quit", "Quit Brindlet", true);
        auto menu = tray->new_menu({*toggle, *quit});
        ASSERT_TRUE(tray->new_icon(framework::TrayIconOptions{
            .icon = app.default_window_icon(),
            .menu = *menu,
            .menu_on_left_click = false,
            .on_menu_event = [this](framework::App&, std::string_view id) { chosen.emplace_back(id); },
            .on_icon_event = [this](framework::App&, const framework::TrayIconEvent& e) { events.push_back(e); },
        }));
        // The tray host embeds the icon in its own time, and click() needs its position.
        ASSERT_TRUE(spin_until([&] { return icon_centre().has_value(); })) << "the tray host did not embed the icon";
    }

    // Where the embedded icon is on the screen.
    static std::optional<std::pair<int, int>> icon_centre() {
        std::optional<std::pair<int, int>> centre;
        GList* all = gtk_window_list_toplevels();
        for (GList* l = all; l != nullptr && !centre; l = l->next) {
            // Only a mapped GtkPlug at least 8 pixels wide counts as the placed icon.
            auto* window = GTK_WIDGET(l->data);
            // Mapped at 1 x 1 first; placed once the host has laid it out.
            if (!GTK_IS_PLUG(window) || !gtk_widget_get_mapped(window) || gtk_widget_get_allocated_width(window) < 8)
                continue;
            int x = 0, y = 0;
            // The origin is in root coordinates; half the allocated size is added to reach the
            // centre.
            gdk_window_get_origin(gtk_widget_get_window(window), &x, &y);
            centre = std::pair{x + gtk_widget_get_allocated_width(window) / 2,
                               y + gtk_widget_get_allocated_height(window) / 2};
        }
        g_list_free(all);
        return centre;
    }

    // True when any mapped toplevel holds a GtkMenu as its child.
    static bool menu_shown() {
        bool shown = false;
        GList* all = gtk_window_list_toplevels();
        for (GList* l = all; l != nullptr; l = l->next) {
            GtkWidget* child = gtk_bin_get_child(GTK_BIN(l->data));
            if (GTK_IS_MENU(child) && gtk_widget_get_mapped(GTK_WIDGET(l->data))) shown = true;
        }
        g_list_free(all);
        return shown;
    }

    void click(int button) {
        // SetUp has already waited for the icon, so the optional is filled.
        const auto [x, y] = *icon_centre();
        run_while_spinning("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) + " click " +
                           std::to_string(button));
    }

    using Kind = framework::TrayIconEvent::Kind;
    // Builds the click event the tray reports for one button and state.
    static framework::TrayIconEvent clicked(framework::MouseButton button, framework::ButtonState state) {
        return {Kind::Click, button, state};
    }

    // The fake app supplies the default window icon the tray needs.
    fake::FakeApp app;
    std::unique_ptr<framework::Tray> tray;
    std::vector<std::string> chosen;
    std::vector<framework::TrayIconEvent> events;
};

TEST_F(TrayOnX11, ALeftClickIsReportedAndOpensNoMenu) {
    click(1);
    using framework::ButtonState;
    using framework::MouseButton;
    // Button 1 is reported as a press and then a release.
    EXPECT_EQ(events, (std::vector{clicked(MouseButton::Left, ButtonState::Down), clicked(MouseButton::Left, ButtonState::Up)}));
    EXPECT_FALSE(menu_shown());
}

TEST_F(TrayOnX11, ARightClickOpensTheMenuWhoseItemsReportTheirIds) {
    click(3);
    EXPECT_TRUE(spin_until(menu_shown));
    using framework::ButtonState;
    using framework::MouseButton;
    // The menu opens on the press and takes the pointer, so the release goes to the menu.
    EXPECT_EQ(events, (std::vector{clicked(MouseButton::Right, ButtonState::Down)}));
    // From the menu's end: "Quit Brindlet".
    run_while_spinning("xdotool key Up key Return");
    // The chosen item reaches on_menu_event as its id.
    EXPECT_EQ(chosen, std::vector<std::string>{"quit"});
    EXPECT_FALSE(menu_shown());
}

TEST_F(TrayOnX11, AnEmptyImageIsRefused) {
    // Default options carry an empty icon image.
    EXPECT_FALSE(tray->new_icon(framework::TrayIconOptions{}));
}

}  // namespace
