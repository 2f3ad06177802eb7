/*
 * Checks parse_x11_shortcut, which splits shortcut text on '+' into modifiers and one key and maps
 * the key to an X keysym name. It also checks x11_modifier_mask and shortcut_display, which work
 * on that result. Modifier names match regardless of case and map to X masks: Ctrl to ControlMask,
 * Alt to Mod1Mask, Shift to ShiftMask and Super to Mod4Mask. A failed parse returns a message
 * naming the part that failed.
 */
#include "framework/gtk/x11_shortcut.hpp"

#include <gtest/gtest.h>

// After GoogleTest: X.h defines macros (None, ...) that clash with its names.
#include <X11/X.h>

namespace {

using framework::Shortcut;
using framework::gtk::parse_x11_shortcut;
using framework::kAlt;
using framework::kCtrl;
using framework::kShift;
using framework::kSuper;

// The input text, the expected modifier bits and keysym name, and the X mask those bits should
// yield.
struct ParsedCase {
    const char* text;
    Shortcut shortcut;
    unsigned x11_mask;
};

void PrintTo(const ParsedCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class X11ShortcutParses : public testing::TestWithParam<ParsedCase> {};

TEST_P(X11ShortcutParses, ToModifiersAndAKeysymName) {
    const auto parsed = parse_x11_shortcut(GetParam().text);
    ASSERT_TRUE(parsed) << parsed.error().display();
    EXPECT_EQ(*parsed, GetParam().shortcut);
    EXPECT_EQ(framework::gtk::x11_modifier_mask(*parsed), GetParam().x11_mask);
}

// Key names that X spells differently are translated, such as Enter to Return, PageDown to Next,
// "!" to exclam and Space in any case to space. Letters keep their case, and function keys up to
// F24 and XF86 names pass through unchanged. A "+" after "Shift+" is read as the key.
INSTANTIATE_TEST_SUITE_P(
    PageTexts, X11ShortcutParses,
    testing::Values(ParsedCase{"Ctrl+Space", {kCtrl, "space"}, ControlMask},
                    ParsedCase{"Alt+Shift+Space", {kAlt | kShift, "space"}, Mod1Mask | ShiftMask},
                    ParsedCase{"Super+Alt+P", {kSuper | kAlt, "P"}, Mod4Mask | Mod1Mask},
                    ParsedCase{"Ctrl+Shift+K", {kCtrl | kShift, "K"}, ControlMask | ShiftMask},
                    ParsedCase{"Ctrl+k", {kCtrl, "k"}, ControlMask}, ParsedCase{"F9", {0, "F9"}, 0},
                    ParsedCase{"F24", {0, "F24"}, 0}, ParsedCase{"K", {0, "K"}, 0},
                    ParsedCase{"Super+Shift+1", {kSuper | kShift, "1"}, Mod4Mask | ShiftMask},
                    ParsedCase{"Shift+!", {kShift, "exclam"}, ShiftMask},
                    ParsedCase{"Shift++", {kShift, "plus"}, ShiftMask},
                    ParsedCase{"Ctrl+/", {kCtrl, "slash"}, ControlMask},
                    ParsedCase{"Alt+Enter", {kAlt, "Return"}, Mod1Mask},
                    ParsedCase{"Ctrl+Tab", {kCtrl, "Tab"}, ControlMask}, ParsedCase{"Ctrl+Up", {kCtrl, "Up"}, ControlMask},
                    ParsedCase{"Ctrl+Right", {kCtrl, "Right"}, ControlMask}, ParsedCase{"Home", {0, "Home"}, 0},
                    ParsedCase{"End", {0, "End"}, 0}, ParsedCase{"Ctrl+PageDown", {kCtrl, "Next"}, ControlMask},
                    ParsedCase{"ctrl+SPACE", {kCtrl, "space"}, ControlMask},
                    ParsedCase{"XF86AudioPlay", {0, "XF86AudioPlay"}, 0}));

// The output order is Ctrl, Alt, Shift, Super whatever bits are set, and the key keeps its keysym
// name.
TEST(X11Shortcut, DisplaysModifiersInAFixedOrder) {
    EXPECT_EQ(framework::gtk::shortcut_display({kSuper | kShift | kCtrl | kAlt, "space"}), "Ctrl+Alt+Shift+Super+space");
}

class X11ShortcutRefuses : public testing::TestWithParam<std::pair<const char*, const char*>> {};

TEST_P(X11ShortcutRefuses, WithAReason) {
    const auto parsed = parse_x11_shortcut(GetParam().first);
    ASSERT_FALSE(parsed);
    EXPECT_EQ(parsed.error().display(), GetParam().second);
}

// As these cases show, a trailing empty part means no key, unless the text ends in "++", whose
// last "+" is the key; that is why "++" fails on its empty modifier. An empty part elsewhere is a
// bad modifier. A repeated modifier is caught regardless of case and quoted as it is written the
// second time.
INSTANTIATE_TEST_SUITE_P(
    BadTexts, X11ShortcutRefuses,
    testing::Values(std::pair{"", "the shortcut is empty"}, std::pair{"+", "no key after the modifiers"},
                    std::pair{"++", "'' is not a modifier"}, std::pair{"Ctrl+", "no key after the modifiers"},
                    std::pair{"Ctrl+Shift", "'Shift' is a modifier, not a key"},
                    std::pair{"Ctrl+Ctrl+K", "'Ctrl' is given twice"},
                    std::pair{"Ctrl+ctrl+K", "'ctrl' is given twice"},
                    std::pair{"Option+Space", "'Option' is not a modifier"},
                    std::pair{"Cmd+K", "'Cmd' is not a modifier"}, std::pair{"Ctrl++K", "'' is not a modifier"},
                    std::pair{"Ctrl+Spacebar", "unknown key 'Spacebar'"}, std::pair{"Ctrl+F25x", "unknown key 'F25x'"},
                    std::pair{"Ctrl+F0", "unknown key 'F0'"}, std::pair{"Ctrl+\xc3\xa9", "unknown key '\xc3\xa9'"},
                    std::pair{"Ctrl+\x01", "unknown key '\x01'"}, std::pair{"Ctrl+Space+", "no key after the modifiers"}));

}  // namespace
