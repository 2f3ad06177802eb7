/*
 * Tests the pure helpers behind the desktop portal's global-shortcut path. They detect a Wayland
 * session from two environment values, turn a parsed X11-style shortcut into the portal's trigger
 * text, and build the object paths for requests and sessions. They also read the response code and
 * a{sv} results handed to read_session_answer and read_bind_answer. results() builds each answer
 * from GVariant text, so every table row states a reply as the portal might send it.
 */
#include "framework/gtk/portal_shortcut.hpp"
#include "framework/gtk/x11_shortcut.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using framework::gtk::portal_trigger;

// A display name and a session type, with nullptr meaning unset, and whether together they make a
// Wayland session.
struct SessionCase {
    const char* wayland_display;
    const char* session_type;
    bool wayland;
};

class WaylandSession : public testing::TestWithParam<SessionCase> {};

TEST_P(WaylandSession, IsReadFromTheEnvironment) {
    EXPECT_EQ(framework::gtk::is_wayland_session(GetParam().wayland_display, GetParam().session_type),
              GetParam().wayland);
}

// A non-empty display name alone suffices, and an empty one counts as absent. Otherwise the
// session type must equal "wayland" exactly, since "Wayland" is rejected.
INSTANTIATE_TEST_SUITE_P(Table, WaylandSession,
                         testing::Values(SessionCase{"wayland-0", "wayland", true}, SessionCase{"wayland-1", nullptr, true},
                                         // GNOME's and KDE's sessions name the display; a bare session type counts too.
                                         SessionCase{nullptr, "wayland", true}, SessionCase{"", "wayland", true},
                                         SessionCase{nullptr, "x11", false}, SessionCase{"", "tty", false},
                                         SessionCase{nullptr, nullptr, false}, SessionCase{"", "", false},
                                         SessionCase{nullptr, "Wayland", false}));

// Each pair is a shortcut as written on the page and the trigger text the portal must receive.
class PortalTrigger : public testing::TestWithParam<std::pair<const char*, const char*>> {};

// From the page's texts, as the facility reads them, to the portal's trigger syntax.
TEST_P(PortalTrigger, NamesModifiersInCapitalsAndTheKeyByItsKeysym) {
    // The X11 parser runs first, so a text it rejects fails here with the parser's message rather
    // than at the comparison.
    const auto shortcut = framework::gtk::parse_x11_shortcut(GetParam().first);
    ASSERT_TRUE(shortcut) << shortcut.error().display();
    EXPECT_EQ(portal_trigger(*shortcut), GetParam().second);
}

// Modifiers come out in the fixed order CTRL, ALT, SHIFT, LOGO whatever the input order, so
// "Shift+Ctrl+Space" gives "CTRL+SHIFT+space". Super becomes LOGO and letters become lower case.
// Named keys take keysym names, so Enter is Return, PageDown is Next and ! is exclam.
INSTANTIATE_TEST_SUITE_P(
    PageTexts, PortalTrigger,
    testing::Values(std::pair{"Ctrl+Space", "CTRL+space"}, std::pair{"Alt+Shift+Space", "ALT+SHIFT+space"},
                    std::pair{"Shift+Ctrl+Space", "CTRL+SHIFT+space"}, std::pair{"Super+Alt+P", "ALT+LOGO+p"},
                    std::pair{"Ctrl+Alt+P", "CTRL+ALT+p"}, std::pair{"Ctrl+Shift+K", "CTRL+SHIFT+k"},
                    std::pair{"Ctrl+k", "CTRL+k"}, std::pair{"K", "k"}, std::pair{"F9", "F9"}, std::pair{"F10", "F10"},
                    std::pair{"Super+Shift+1", "SHIFT+LOGO+1"}, std::pair{"Shift+!", "SHIFT+exclam"},
                    std::pair{"Ctrl+Up", "CTRL+Up"}, std::pair{"Alt+Enter", "ALT+Return"},
                    std::pair{"Ctrl+PageDown", "CTRL+Next"}, std::pair{"XF86AudioPlay", "XF86AudioPlay"}));

// The unique name loses its leading colon and each dot becomes an underscore, so ":12.3.4" becomes
// "12_3_4" between the kind and the token.
TEST(PortalObjectPath, IsTheSendersUniqueNameAndTheToken) {
    EXPECT_EQ(framework::gtk::portal_object_path("request", ":1.42", "shortcut1"),
              "/org/freedesktop/portal/desktop/request/1_42/shortcut1");
    EXPECT_EQ(framework::gtk::portal_object_path("session", ":12.3.4", "shortcut2"),
              "/org/freedesktop/portal/desktop/session/12_3_4/shortcut2");
}

// An a{sv} from GVariant text, e.g. "{'session_handle': <'/a/b'>}".
GVariant* results(const char* text) {
    GError* error = nullptr;
    // The expected type a{sv} makes text of any other type fail. The caller owns the returned
    // value and must unref it.
    GVariant* value = g_variant_parse(G_VARIANT_TYPE_VARDICT, text, nullptr, nullptr, &error);
    // The streamed message is evaluated only when the check fails, that is when error is set, so
    // error->message is never read through a null pointer.
    EXPECT_EQ(error, nullptr) << error->message;
    // On a parse failure this is null.
    return value;
}

// code is the portal response: 0 means success, 1 means cancelled, and other codes, such as 2
// here, are reported as refusals with their number.
struct AnswerCase {
    guint32 code;
    const char* results;
    std::optional<std::string> session;  // or the refusal
    // Compared with the error's display text when session is empty.
    std::string refusal = {};
};

void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.code << " " << c.results; }

class SessionAnswer : public testing::TestWithParam<AnswerCase> {};

TEST_P(SessionAnswer, GivesTheSessionHandleOrWhyNot) {
    GVariant* answer = results(GetParam().results);
    const auto session = framework::gtk::read_session_answer(GetParam().code, answer);
    // The answer is released before the result is inspected, so the returned handle must not
    // depend on the GVariant staying alive.
    g_variant_unref(answer);
    if (GetParam().session) {
        ASSERT_TRUE(session) << session.error().display();
        EXPECT_EQ(*session, *GetParam().session);
    } else {
        ASSERT_FALSE(session);
        EXPECT_EQ(session.error().display(), GetParam().refusal);
    }
}

// The handle is accepted when typed as a string or as an object path. A string that is not a valid
// path, a number or a missing key all give the same "no session" refusal. A non-zero code decides
// the answer, so code 2 is refused even with a valid handle.
INSTANTIATE_TEST_SUITE_P(
    Table, SessionAnswer,
    testing::Values(AnswerCase{0, "{'session_handle': <'/org/freedesktop/portal/desktop/session/1_4/s'>}",
                               "/org/freedesktop/portal/desktop/session/1_4/s"},
                    AnswerCase{0, "{'session_handle': <objectpath '/org/freedesktop/portal/desktop/session/1_4/s'>}",
                               "/org/freedesktop/portal/desktop/session/1_4/s"},
                    AnswerCase{0, "{}", std::nullopt, "the desktop's shortcut portal gave no session"},
                    AnswerCase{0, "{'session_handle': <'not a path'>}", std::nullopt,
                               "the desktop's shortcut portal gave no session"},
                    AnswerCase{0, "{'session_handle': <7>}", std::nullopt,
                               "the desktop's shortcut portal gave no session"},
                    AnswerCase{1, "{}", std::nullopt, "the desktop's shortcut dialog was cancelled"},
                    AnswerCase{2, "{'session_handle': <'/org/freedesktop/portal/desktop/session/1_4/s'>}",
                               std::nullopt, "the desktop's shortcut portal refused a shortcut session (response 2)"}));

// The requested trigger is fixed to "CTRL+space" in the test body; results holds the reply's
// shortcut list.
struct BindCase {
    guint32 code;
    const char* results;
    const char* refusal;  // none when bound
};

void PrintTo(const BindCase& c, std::ostream* os) { *os << c.code << " " << c.results; }

class BindAnswer : public testing::TestWithParam<BindCase> {};

TEST_P(BindAnswer, BindsOnlyWhenOurShortcutIsAmongTheBound) {
    GVariant* answer = results(GetParam().results);
    // As with sessions, the answer is released before the result is read.
    const auto bound = framework::gtk::read_bind_answer(GetParam().code, answer, "CTRL+space");
    g_variant_unref(answer);
    if (GetParam().refusal == nullptr) {
        EXPECT_TRUE(bound) << bound.error().display();
    } else {
        ASSERT_FALSE(bound);
        EXPECT_EQ(bound.error().display(), GetParam().refusal);
    }
}

// Binding succeeds only if some tuple's first string equals "CTRL+space" exactly. The match is
// case-sensitive, so "CTRL+SPACE" fails, and options such as trigger_description are ignored. A
// list of bare strings, an empty list or a missing key give the same refusal, and a non-zero code
// wins even when the list holds a match.
INSTANTIATE_TEST_SUITE_P(
    Table, BindAnswer,
    testing::Values(
        BindCase{0, "{'shortcuts': <[('CTRL+space', {'trigger_description': <'Ctrl+Space'>})]>}", nullptr},
        // The user may have chosen another trigger in the desktop's dialog: still ours.
        BindCase{0, "{'shortcuts': <[('F9', @a{sv} {}), ('CTRL+space', {'trigger_description': <'Alt+X'>})]>}",
                 nullptr},
        BindCase{0, "{'shortcuts': <@a(sa{sv}) []>}", "the desktop's shortcut portal did not bind it"},
        BindCase{0, "{'shortcuts': <[('CTRL+SPACE', @a{sv} {})]>}", "the desktop's shortcut portal did not bind it"},
        BindCase{0, "{}", "the desktop's shortcut portal did not bind it"},
        BindCase{0, "{'shortcuts': <['CTRL+space']>}", "the desktop's shortcut portal did not bind it"},
        BindCase{1, "{}", "the desktop's shortcut dialog was cancelled"},
        BindCase{2, "{'shortcuts': <[('CTRL+space', @a{sv} {})]>}",
                 "the desktop's shortcut portal refused the shortcut (response 2)"}));

}  // namespace
