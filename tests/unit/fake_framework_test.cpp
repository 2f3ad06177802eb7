/*
 * Pins behaviour of the fake framework that the shell tests rely on. Window operations are
 * recorded in one ordered log even when a preset failure makes them return that failure's text,
 * and a failed operation leaves the window state unchanged. The fake shortcut facility parses only
 * its own modifier names, refuses a duplicate registration, and delivers triggered events to the
 * registered callback.
 */
#include "fake/fake_framework.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using testing::ElementsAre;

TEST(FakeFramework, RecordsOperationsInOrderAndFailsOnRequest) {
    fake::FakeApp app;
    app.add_window("widget");
    app.fail("widget.set_focus", "no focus");

    auto widget = app.get_window("widget");
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(widget->show());
    auto focus = widget->set_focus();
    ASSERT_FALSE(focus);
    EXPECT_EQ(focus.error().display(), "no focus");
    EXPECT_TRUE(widget->set_position({-4, 7}));
    EXPECT_EQ(app.get_window("main"), nullptr);

    // set_focus is logged even though it failed, and focused stays false; the position is logged
    // as "x,y".
    EXPECT_THAT(app.log(), ElementsAre("widget.show", "widget.set_focus", "widget.set_position -4,7"));
    EXPECT_TRUE(app.window("widget").visible);
    EXPECT_FALSE(app.window("widget").focused);
}

TEST(FakeFramework, ShortcutFacilityParsesOnlyItsOwnModifierNames) {
    fake::FakeApp app;
    auto& shortcuts = app.global_shortcut();
    auto ok = shortcuts.parse("Ctrl+Shift+K");
    ASSERT_TRUE(ok);
    EXPECT_EQ(fake::shortcut_text(*ok), "Ctrl+Shift+K");
    // A long modifier name, a missing key, a bare plus, the empty string and an unknown key name
    // are all refused.
    for (auto bad : {"Control+K", "Ctrl+", "+", "", "Ctrl+Bogus"}) EXPECT_FALSE(shortcuts.parse(bad)) << bad;

    int presses = 0;
    ASSERT_TRUE(shortcuts.register_shortcut(*ok, [&](auto&, auto& e) {
        // Counts only presses: the bool adds 1 for Pressed and 0 for Released.
        presses += e.state == framework::ShortcutState::Pressed;
    }));
    // A second registration of the same shortcut fails, and later the second unregister fails
    // because the shortcut is already gone.
    EXPECT_FALSE(shortcuts.register_shortcut(*ok, {}));
    app.shortcut_facility.trigger(*ok, framework::ShortcutState::Pressed);
    app.shortcut_facility.trigger(*ok, framework::ShortcutState::Released);
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(shortcuts.unregister(*ok));
    EXPECT_FALSE(shortcuts.unregister(*ok));
}

}  // namespace
