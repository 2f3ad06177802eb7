/*
 * Checks how typed shortcut text becomes a framework::Shortcut, and how a custom global shortcut
 * replaces the one held before it. A parameterised table passes the fixture's
 * app.global_shortcut() and each text to parse_shortcut, then compares the whole std::expected
 * result, so a refusal must match its message exactly. The second fixture starts every test with
 * Ctrl+Space already held and an empty log. Each log therefore shows only the calls that test's
 * own swap makes, in order, and registered() shows what the fake facility holds afterwards.
 */
#include "shell/shortcut.hpp"
#include "shell_fixture.hpp"

#include <algorithm>

namespace {

using framework::Shortcut;
using Log = std::vector<std::string>;

// One row of the parse table: the text as a user would type it, and either the shortcut it must
// give or the exact refusal message.
struct ParseCase {
    const char* text;
    std::expected<Shortcut, std::string> parsed;
};

// gtest prints the parameter with this, so a failing row is named by its input text alone.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class ParseShortcut : public ShellTest, public testing::WithParamInterface<ParseCase> {};

TEST_P(ParseShortcut, TriesAsWrittenThenWithAliasesRewritten) {
    EXPECT_EQ(shell::parse_shortcut(app.global_shortcut(), GetParam().text), GetParam().parsed);
}

// Wraps a message as the error side, so a table row or an EXPECT_EQ can compare it with the
// std::expected that parse_shortcut and register_custom_shortcut return.
std::unexpected<std::string> refused(std::string text) { return std::unexpected(std::move(text)); }

// Aliases are rewritten before parsing, but a refusal quotes the text as received. "option +
// Bogus" loses its blanks and becomes Alt+Bogus; Alt passes and Bogus is reported. "Opt" is no
// alias, so it fails as a modifier. Non-ASCII keys and shell-like text are refused as unknown
// keys, the latter with its blanks already dropped.
INSTANTIATE_TEST_SUITE_P(
    Table, ParseShortcut,
    testing::Values(ParseCase{"Ctrl + Space", Shortcut{framework::kCtrl, "Space"}},
                    ParseCase{"Option+Space", Shortcut{framework::kAlt, "Space"}},
                    ParseCase{"Cmd+Alt+P", Shortcut{framework::kSuper | framework::kAlt, "P"}},
                    ParseCase{"control+k", Shortcut{framework::kCtrl, "k"}},
                    ParseCase{"Command+Shift+K", Shortcut{framework::kSuper | framework::kShift, "K"}},
                    ParseCase{"  F9 ", Shortcut{0, "F9"}},
                    // The first placeholder is the text as received; the second the reason for the
                    // rewritten text.
                    ParseCase{"Opt + X", refused("Could not parse 'Opt + X': unknown modifier Opt")},
                    ParseCase{"option + Bogus", refused("Could not parse 'option + Bogus': unknown key Bogus")},
                    ParseCase{"", refused("Could not parse '': empty part in shortcut")},
                    ParseCase{"+", refused("Could not parse '+': empty part in shortcut")},
                    ParseCase{"Ctrl+\u00e9", refused("Could not parse 'Ctrl+\u00e9': unknown key \u00e9")},
                    ParseCase{"Ctrl+\xff", refused("Could not parse 'Ctrl+\xff': unknown key \xff")},
                    ParseCase{"'; rm -rf ~", refused("Could not parse '\'; rm -rf ~': unknown key ';rm-rf~")}));

class RegisterCustomShortcut : public ShellTest {
protected:
    // Registers Ctrl+Space with nothing held (nullopt as the old shortcut), then clears the log so
    // each test sees only its own calls.
    void SetUp() override {
        ShellTest::SetUp();
        ASSERT_TRUE(shell::register_custom_shortcut(app, std::nullopt, "Ctrl+Space"));
        app.clear_log();
    }
    // Texts of every shortcut the fake facility holds, sorted so the comparison does not depend on
    // the facility's iteration order.
    std::vector<std::string> registered() const {
        std::vector<std::string> texts;
        for (const auto& [shortcut, handler] : app.shortcut_facility.registered)
            texts.push_back(fake::shortcut_text(shortcut));
        std::ranges::sort(texts);
        return texts;
    }
};

// The log checks order as well as the end state: the unregister of the old shortcut comes first.
TEST_F(RegisterCustomShortcut, ReleasesTheOldBeforeTakingTheNew) {
    EXPECT_TRUE(shell::register_custom_shortcut(app, "Ctrl+Space", "Alt+Shift+Space"));
    EXPECT_EQ(app.log(), (Log{"shortcut.unregister Ctrl+Space", "shortcut.register Alt+Shift+Space"}));
    EXPECT_EQ(registered(), Log{"Alt+Shift+Space"});
}

// A swap to the same shortcut, written with blanks, still releases it and takes it again rather
// than skipping; the log shows both calls in canonical form.
TEST_F(RegisterCustomShortcut, TheSameShortcutIsTakenAgain) {
    EXPECT_TRUE(shell::register_custom_shortcut(app, "Ctrl+Space", "Ctrl + Space"));
    EXPECT_EQ(app.log(), (Log{"shortcut.unregister Ctrl+Space", "shortcut.register Ctrl+Space"}));
    EXPECT_EQ(registered(), Log{"Ctrl+Space"});
}

// The old shortcut is released before the new text is parsed, so a parse failure leaves nothing
// held, and the refusal quotes the received text.
TEST_F(RegisterCustomShortcut, AnUnreadableNewShortcutLeavesTheOldReleased) {
    EXPECT_EQ(shell::register_custom_shortcut(app, "Ctrl+Space", "Hyper+Q"),
              refused("Could not parse 'Hyper+Q': unknown modifier Hyper"));
    EXPECT_EQ(app.log(), Log{"shortcut.unregister Ctrl+Space"});
    EXPECT_EQ(registered(), Log{});
}

// app.fail makes shortcut.register fail with the given reason. The refusal passes that reason on
// after the received text, and nothing stays held.
TEST_F(RegisterCustomShortcut, ARefusedNewShortcutLeavesTheOldReleased) {
    app.fail("shortcut.register", "held by another program");
    EXPECT_EQ(shell::register_custom_shortcut(app, "Ctrl+Space", "Alt + Space"),
              refused("Failed to register shortcut 'Alt + Space': held by another program"));
    EXPECT_EQ(registered(), Log{});
}

// An unparseable old text causes no unregister at all. A parseable one that is not held (F10) is
// still unregistered, and that does not stop F11 from being taken. Ctrl+Space from SetUp stays
// held because neither old text names it.
TEST_F(RegisterCustomShortcut, AnOldShortcutThatIsUnreadableOrNotHeldIsIgnored) {
    EXPECT_TRUE(shell::register_custom_shortcut(app, "Hyper+Q", "F9"));
    EXPECT_TRUE(shell::register_custom_shortcut(app, "F10", "F11"));
    EXPECT_EQ(app.log(), (Log{"shortcut.register F9", "shortcut.unregister F10", "shortcut.register F11"}));
    EXPECT_EQ(registered(), (Log{"Ctrl+Space", "F11", "F9"}));
}

// The handler acts on press only. The first press finds the widget hidden, so it shows and focuses
// it; the release logs nothing. The second press comes without a log clear in between, finds the
// widget visible and hides it.
TEST_F(RegisterCustomShortcut, APressTogglesTheWidgetAndAReleaseDoesNothing) {
    ASSERT_TRUE(shell::register_custom_shortcut(app, "Ctrl+Space", "Alt+Space"));
    const Shortcut alt_space{framework::kAlt, "Space"};
    app.clear_log();
    app.shortcut_facility.trigger(alt_space, framework::ShortcutState::Pressed);
    EXPECT_EQ(app.log(), (Log{"widget.is_visible", "widget.show", "widget.set_focus"}));
    app.clear_log();
    app.shortcut_facility.trigger(alt_space, framework::ShortcutState::Released);
    EXPECT_EQ(app.log(), Log{});
    app.shortcut_facility.trigger(alt_space, framework::ShortcutState::Pressed);
    EXPECT_EQ(app.log(), (Log{"widget.is_visible", "widget.hide"}));
}

}  // namespace
