/*
 * Drives each shell command through the ShellTest fixture's invoke against a fake::FakeApp, then
 * checks the reply and the ordered log of framework operations that the command ran. Table-driven
 * suites pair each command with an arrange step that presets window state or makes named
 * operations fail. One test body therefore covers success, errors that are passed back, and
 * failures that the command ignores. Further suites cover commands whose windows are gone, names
 * that fall through to the framework, argument errors that stop before any operation runs, and the
 * rounding and clamping of the widget scale into a percent. The global flags WIDGET_HAS_PET and
 * WIDGET_SCALE_PERCENT are read straight after invoke, and BadArguments expects them at true and
 * 100 without setting them, so each test must start from those values.
 */
#include "shell_fixture.hpp"

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace {

using nlohmann::json;
using Log = std::vector<std::string>;

// Success with a JSON null body. Commands that do their work but return nothing answer with this,
// and so do commands that ignore a failed operation, so a null reply alone does not show that
// every step worked.
const framework::Reply null_reply = json(nullptr);
// Builds the error arm of a Reply. The text must match the failing operation's message exactly:
// for example, failing("main.hide") makes the fake answer "main.hide failed", and a row expecting
// that error uses failure("main.hide failed").
framework::Reply failure(std::string text) { return std::unexpected(std::move(text)); }

// One row of the command tables: the command name and its JSON arguments, a setup step run on the
// fake before invoking, the exact expected reply and the exact operation log. sender defaults to
// the widget window; rows that depend on the calling window, such as drag_window from the
// dashboard, set it to "main".
struct CommandCase {
    const char* name;
    const char* command;
    json args;
    // Runs before invoke, so it can preset visibility or maximized state, or register failures
    // that the fake returns when the named operation is called.
    std::function<void(fake::FakeApp&)> arrange;
    framework::Reply reply;
    // Compared as a whole with operator==, so both the set of operations and their order are
    // checked. A failing operation is still recorded, which is how rows show whether later steps
    // ran after a failure.
    Log log;
    std::string sender = "widget";
};

// Lets gtest print a failing row by its name instead of dumping the struct's bytes.
void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.name; }

// Returns an arrange step that makes one named operation fail with "<op> failed", the text that
// failure() rows expect back. op is captured by value because the lambda is stored in the test
// table and outlives this call.
auto failing(std::string op) {
    return [op](fake::FakeApp& app) { app.fail(op, op + " failed"); };
}
// Like failing, but for several operations. It is used where a command is expected to carry on
// past each failure and still answer null.
auto failing_all(std::vector<std::string> ops) {
    return [ops](fake::FakeApp& app) {
        for (const auto& op : ops) app.fail(op, op + " failed");
    };
}
// Arrange step for rows that run against the fake's default state: both windows present, not
// visible, not maximized.
void nothing(fake::FakeApp&) {}

// Combines the shell fixture, which owns app and invoke, with the CommandCase parameter.
class Command : public ShellTest, public testing::WithParamInterface<CommandCase> {};

// ASSERT_TRUE comes first because an empty result means the shell did not claim the command (see
// UnknownName), and dereferencing it afterwards would be invalid.
TEST_P(Command, AnswersAndRunsItsOperationsInOrder) {
    const auto& c = GetParam();
    c.arrange(app);
    const auto reply = invoke(c.command, c.args, c.sender);
    ASSERT_TRUE(reply);
    EXPECT_EQ(*reply, c.reply);
    EXPECT_EQ(app.log(), c.log);
}

// Window commands. Rows ending in _fails show which operation errors are passed back as the reply.
// toggle_widget_query_fails, open_dashboard_all_fail, maximize_when_query_fails and
// center_dashboard_fails show failures that are ignored: the reply stays null and later steps
// still run. A failed is_visible query is treated as hidden and a failed is_maximized query as not
// maximized, so the show or maximize branch runs. toggle_widget ignores a failing show, although
// show_widget reports it. drag_window acts on the sender's own window. reset_widget_position sets
// the widget position from the primary monitor; if both monitor queries fail, no position is set,
// and the reply is still null.
INSTANTIATE_TEST_SUITE_P(
    Windows, Command,
    testing::Values(
        CommandCase{"show_widget", "show_widget", json::object(), nothing, null_reply,
                    {"widget.show", "widget.set_focus"}},
        CommandCase{"show_widget_show_fails", "show_widget", json::object(), failing("widget.show"),
                    failure("widget.show failed"), {"widget.show"}},
        CommandCase{"show_widget_focus_fails", "show_widget", json::object(), failing("widget.set_focus"),
                    failure("widget.set_focus failed"), {"widget.show", "widget.set_focus"}},
        CommandCase{"hide_widget", "hide_widget", json::object(), nothing, null_reply, {"widget.hide"}},
        CommandCase{"hide_widget_fails", "hide_widget", json::object(), failing("widget.hide"),
                    failure("widget.hide failed"), {"widget.hide"}},
        CommandCase{"toggle_hidden_widget", "toggle_widget", json::object(), nothing, null_reply,
                    {"widget.is_visible", "widget.show", "widget.set_focus"}},
        CommandCase{"toggle_visible_widget", "toggle_widget", json::object(),
                    [](fake::FakeApp& app) { app.window("widget").visible = true; }, null_reply,
                    {"widget.is_visible", "widget.hide"}},
        CommandCase{"toggle_widget_query_fails", "toggle_widget", json::object(),
                    failing_all({"widget.is_visible", "widget.show", "widget.set_focus"}), null_reply,
                    {"widget.is_visible", "widget.show", "widget.set_focus"}},
        CommandCase{"open_dashboard", "open_dashboard", json::object(), nothing, null_reply,
                    {"main.center", "main.show", "main.unminimize", "main.set_focus"}},
        CommandCase{"open_dashboard_all_fail", "open_dashboard", json::object(),
                    failing_all({"main.center", "main.show", "main.unminimize", "main.set_focus"}), null_reply,
                    {"main.center", "main.show", "main.unminimize", "main.set_focus"}},
        CommandCase{"hide_dashboard", "hide_dashboard", json::object(), nothing, null_reply, {"main.hide"}},
        CommandCase{"close_dashboard", "close_dashboard", json::object(), nothing, null_reply, {"main.hide"}},
        CommandCase{"close_dashboard_fails", "close_dashboard", json::object(), failing("main.hide"),
                    failure("main.hide failed"), {"main.hide"}},
        CommandCase{"minimize_dashboard", "minimize_dashboard", json::object(), nothing, null_reply,
                    {"main.minimize"}},
        CommandCase{"minimize_dashboard_fails", "minimize_dashboard", json::object(), failing("main.minimize"),
                    failure("main.minimize failed"), {"main.minimize"}},
        CommandCase{"maximize_normal_dashboard", "toggle_maximize_dashboard", json::object(), nothing, null_reply,
                    {"main.is_maximized", "main.maximize"}},
        CommandCase{"restore_maximized_dashboard", "toggle_maximize_dashboard", json::object(),
                    [](fake::FakeApp& app) { app.window("main").maximized = true; }, null_reply,
                    {"main.is_maximized", "main.unmaximize"}},
        CommandCase{"maximize_when_query_fails", "toggle_maximize_dashboard", json::object(),
                    failing("main.is_maximized"), null_reply, {"main.is_maximized", "main.maximize"}},
        CommandCase{"maximize_fails", "toggle_maximize_dashboard", json::object(), failing("main.maximize"),
                    failure("main.maximize failed"), {"main.is_maximized", "main.maximize"}},
        CommandCase{"center_dashboard_fails", "center_dashboard", json::object(), failing("main.center"),
                    null_reply, {"main.center"}},
        CommandCase{"drag_from_widget", "drag_window", json::object(), nothing, null_reply,
                    {"widget.start_dragging"}},
        CommandCase{"drag_from_dashboard", "drag_window", json::object(), nothing, null_reply,
                    {"main.start_dragging"}, "main"},
        CommandCase{"drag_fails", "drag_window", json::object(), failing("main.start_dragging"),
                    failure("main.start_dragging failed"), {"main.start_dragging"}, "main"},
        CommandCase{"reset_widget_position", "reset_widget_position", json::object(), nothing, null_reply,
                    {"widget.primary_monitor", "widget.set_position 1516,644", "app_data_dir", "widget.outer_position",
                     "app_data_dir"}},
        CommandCase{"reset_widget_position_all_fail", "reset_widget_position", json::object(),
                    failing_all({"widget.primary_monitor", "widget.current_monitor"}), null_reply,
                    {"widget.primary_monitor", "widget.current_monitor", "widget.outer_position", "app_data_dir"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Commands beyond windows. is_onboard_flag answers false and runs nothing. open_browser refuses a
// file: address before any operation, so the log stays empty. The autostart commands map the
// enabled flag to enable or disable and pass errors back. register_custom_shortcut strips the
// blanks in "Alt + Space" to register "Alt+Space". It unregisters the old shortcut only when one
// is given and not null, and it prefixes a registration error with the quoted shortcut text.
// Unknown extra keys such as "other" are ignored, and the two flag setters touch no framework
// operation.
INSTANTIATE_TEST_SUITE_P(
    Desktop, Command,
    testing::Values(
        CommandCase{"is_onboard_flag", "is_onboard_flag", json::object(), nothing, json(false), {}},
        CommandCase{"open_browser_refuses_file", "open_browser", {{"url", "file:///etc/passwd"}}, nothing,
                    failure("Only http and https addresses can be opened"), {}},
        CommandCase{"get_launch_on_startup", "get_launch_on_startup", json::object(),
                    [](fake::FakeApp& app) { app.autostart_facility.enabled = true; }, json(true),
                    {"autostart.is_enabled"}},
        CommandCase{"get_launch_on_startup_fails", "get_launch_on_startup", json::object(),
                    failing("autostart.is_enabled"), failure("autostart.is_enabled failed"), {"autostart.is_enabled"}},
        CommandCase{"enable_launch_on_startup", "set_launch_on_startup", {{"enabled", true}}, nothing, null_reply,
                    {"autostart.enable"}},
        CommandCase{"disable_launch_on_startup", "set_launch_on_startup", {{"enabled", false}}, nothing, null_reply,
                    {"autostart.disable"}},
        CommandCase{"set_launch_on_startup_fails", "set_launch_on_startup", {{"enabled", true}},
                    failing("autostart.enable"), failure("autostart.enable failed"), {"autostart.enable"}},
        CommandCase{"register_custom_shortcut", "register_custom_shortcut",
                    {{"oldShortcut", "Ctrl+Space"}, {"newShortcut", "Alt + Space"}}, nothing, null_reply,
                    {"shortcut.unregister Ctrl+Space", "shortcut.register Alt+Space"}},
        CommandCase{"register_custom_shortcut_null_old", "register_custom_shortcut",
                    {{"oldShortcut", nullptr}, {"newShortcut", "F9"}}, nothing, null_reply, {"shortcut.register F9"}},
        CommandCase{"register_custom_shortcut_no_old", "register_custom_shortcut", {{"newShortcut", "F9"}}, nothing,
                    null_reply, {"shortcut.register F9"}},
        CommandCase{"register_custom_shortcut_refused", "register_custom_shortcut", {{"newShortcut", "F9"}},
                    failing("shortcut.register"),
                    failure("Failed to register shortcut 'F9': shortcut.register failed"), {"shortcut.register F9"}},
        CommandCase{"set_widget_has_pet", "set_widget_has_pet", {{"hasPet", false}, {"other", 1}}, nothing,
                    null_reply, {}},
        CommandCase{"set_widget_scale", "set_widget_scale", {{"scale", 0.8}}, nothing, null_reply, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The flags are globals written by the commands, so each call overwrites the last value: hasPet
// false then true leaves true, and scale 0.8 becomes 80 percent.
TEST_F(ShellTest, FlagsKeepTheirLastReportedValue) {
    invoke("set_widget_has_pet", json{{"hasPet", false}});
    EXPECT_FALSE(shell::WIDGET_HAS_PET);
    invoke("set_widget_has_pet", json{{"hasPet", true}});
    EXPECT_TRUE(shell::WIDGET_HAS_PET);
    invoke("set_widget_scale", json{{"scale", 0.8}});
    EXPECT_EQ(shell::WIDGET_SCALE_PERCENT, 80u);
}

// A command that reads no arguments answers the same whether it gets a byte payload, an object
// with a mistyped key it never reads, or an array.
TEST_F(ShellTest, CommandsWithoutArgumentsIgnoreWhateverWasSent) {
    EXPECT_EQ(invoke("hide_widget", framework::BytesPayload{1, 2, 3}), null_reply);
    EXPECT_EQ(invoke("hide_widget", json{{"hasPet", "x"}}), null_reply);
    EXPECT_EQ(invoke("is_onboard_flag", json::array()), json(false));
}

// Every window command with its window gone: nothing runs and the answer is success.
class MissingWindow : public ShellTest, public testing::WithParamInterface<const char*> {};

// Both windows are removed first, so every command finds neither its own window nor the other one.
// The empty log and the absent position file show that nothing ran and nothing was written.
TEST_P(MissingWindow, AnswersNullAndDoesNothing) {
    app.remove_window("widget");
    app.remove_window("main");
    EXPECT_EQ(invoke(GetParam()), null_reply);
    EXPECT_EQ(app.log(), Log{});
    EXPECT_FALSE(position_file_content());
}

// The list covers widget and dashboard commands, including drag_window, whose target depends on
// the sender, and the two commands whose failures are otherwise ignored.
INSTANTIATE_TEST_SUITE_P(Commands, MissingWindow,
                         testing::Values("show_widget", "hide_widget", "toggle_widget", "open_dashboard",
                                         "hide_dashboard", "close_dashboard", "minimize_dashboard",
                                         "toggle_maximize_dashboard", "center_dashboard", "drag_window",
                                         "reset_widget_position"));

// Names the shell does not handle make invoke return an empty result, leaving them to the
// framework.
class UnknownName : public ShellTest, public testing::WithParamInterface<const char*> {};

// Nothing may run for a name the shell does not claim, so the log must stay empty.
TEST_P(UnknownName, IsLeftToTheFramework) {
    EXPECT_FALSE(invoke(GetParam()));
    EXPECT_EQ(app.log(), Log{});
}

// Matching is exact: case changes, a leading or trailing blank, a trailing newline, camelCase and
// the empty name all miss, as does "quit", which the shell does not handle.
INSTANTIATE_TEST_SUITE_P(Names, UnknownName,
                         testing::Values("Show_Widget", "show_widget ", " show_widget", "SHOW_WIDGET", "", "showWidget",
                                         "quit", "show_widget\n"));

// The reader's own text for a value of the wrong type.
std::string reader_text(const json& value, const std::function<void(const json&)>& read) {
    // Expected messages come from running nlohmann's own conversion on the same value, so the
    // table follows the library's wording instead of copying it.
    try {
        read(value);
    } catch (const json::exception& e) {
        return e.what();
    }
    // Returned when the value converts without error, so the row's expected text cannot match a
    // real error and the test fails visibly.
    return "no error";
}

// One bad-argument row. args is either JSON or a raw byte payload, because a byte payload gets its
// own error text.
struct ArgumentCase {
    const char* name;
    const char* command;
    std::variant<json, framework::BytesPayload> args;
    std::string error;
};

void PrintTo(const ArgumentCase& c, std::ostream* os) { *os << c.name; }

// Fixture for arguments that must be rejected before the command body runs.
class BadArguments : public ShellTest, public testing::WithParamInterface<ArgumentCase> {};

TEST_P(BadArguments, FailBeforeTheBodyRuns) {
    // A Ctrl+Space shortcut is registered first, so a register_custom_shortcut call that got past
    // argument checking would have something to unregister. The empty log then shows that checking
    // came first.
    app.shortcut_facility.registered.emplace(framework::Shortcut{framework::kCtrl, "Space"}, nullptr);
    const auto reply = invoke(GetParam().command, GetParam().args);
    ASSERT_TRUE(reply);
    EXPECT_EQ(*reply, failure(GetParam().error));
    EXPECT_EQ(app.log(), Log{});
    // The flags keep their starting values, which shows that a rejected call writes nothing.
    EXPECT_TRUE(shell::WIDGET_HAS_PET);
    EXPECT_EQ(shell::WIDGET_SCALE_PERCENT, 100u);
}

// Each reader discards the converted value; only the exception text it throws matters.
const auto read_string = [](const json& v) { (void)v.get<std::string>(); };
const auto read_bool = [](const json& v) { (void)v.get<bool>(); };
const auto read_number = [](const json& v) { (void)v.get<double>(); };

// Builds the full error text. For example, invalid("scale", "set_widget_scale", "x") gives
// "invalid args `scale` for command `set_widget_scale`: x".
std::string invalid(const char* key, const char* command, const std::string& cause) {
    return std::string("invalid args `") + key + "` for command `" + command + "`: " + cause;
}

// A non-object argument, such as the array row, reports the key as missing rather than as a type
// error. register_custom_shortcut reads oldShortcut before newShortcut, so with both of the wrong
// type only the first is reported, and a byte payload names oldShortcut. oldShortcut may be absent
// or null, but a null newShortcut fails as a string conversion. Key names are case-sensitive:
// "haspet" counts as missing. The boolean row spells out the library text instead of calling
// reader_text.
INSTANTIATE_TEST_SUITE_P(
    Table, BadArguments,
    testing::Values(
        ArgumentCase{"scale_missing", "set_widget_scale", json::object(),
                     invalid("scale", "set_widget_scale", "command set_widget_scale missing required key scale")},
        ArgumentCase{"scale_as_text", "set_widget_scale", json{{"scale", "1"}},
                     invalid("scale", "set_widget_scale", reader_text("1", read_number))},
        ArgumentCase{"scale_as_boolean", "set_widget_scale", json{{"scale", true}},
                     invalid("scale", "set_widget_scale",
                             "[json.exception.type_error.302] type must be number, but is boolean")},
        ArgumentCase{"scale_as_null", "set_widget_scale", json{{"scale", nullptr}},
                     invalid("scale", "set_widget_scale", reader_text(nullptr, read_number))},
        ArgumentCase{"scale_in_bytes", "set_widget_scale", framework::BytesPayload{0x7b, 0x7d},
                     invalid("scale", "set_widget_scale",
                             "command set_widget_scale expected a value for key scale but the IPC call used a bytes "
                             "payload")},
        ArgumentCase{"arguments_not_an_object", "set_widget_scale", json::array({1}),
                     invalid("scale", "set_widget_scale", "command set_widget_scale missing required key scale")},
        ArgumentCase{"has_pet_as_one", "set_widget_has_pet", json{{"hasPet", 1}},
                     invalid("hasPet", "set_widget_has_pet", reader_text(1, read_bool))},
        ArgumentCase{"has_pet_wrong_case_key", "set_widget_has_pet", json{{"haspet", true}},
                     invalid("hasPet", "set_widget_has_pet", "command set_widget_has_pet missing required key hasPet")},
        ArgumentCase{"enabled_as_text", "set_launch_on_startup", json{{"enabled", "true"}},
                     invalid("enabled", "set_launch_on_startup", reader_text("true", read_bool))},
        ArgumentCase{"url_as_object", "open_browser", json{{"url", {{"href", "https://x.org"}}}},
                     invalid("url", "open_browser", reader_text(json{{"href", "x"}}, read_string))},
        ArgumentCase{"url_in_bytes", "open_browser", framework::BytesPayload{},
                     invalid("url", "open_browser",
                             "command open_browser expected a value for key url but the IPC call used a bytes payload")},
        ArgumentCase{"old_shortcut_as_number_stops_first", "register_custom_shortcut",
                     json{{"oldShortcut", 5}, {"newShortcut", 7}},
                     invalid("oldShortcut", "register_custom_shortcut", reader_text(5, read_string))},
        ArgumentCase{"new_shortcut_missing", "register_custom_shortcut", json{{"oldShortcut", "Ctrl+Space"}},
                     invalid("newShortcut", "register_custom_shortcut",
                             "command register_custom_shortcut missing required key newShortcut")},
        ArgumentCase{"new_shortcut_null", "register_custom_shortcut", json{{"newShortcut", nullptr}},
                     invalid("newShortcut", "register_custom_shortcut", reader_text(nullptr, read_string))},
        ArgumentCase{"shortcut_in_bytes", "register_custom_shortcut", framework::BytesPayload{1},
                     invalid("oldShortcut", "register_custom_shortcut",
                             "command register_custom_shortcut expected a value for key oldShortcut but the IPC call "
                             "used a bytes payload")}),
    [](const auto& info) { return std::string(info.param.name); });

// A scale as sent in JSON, and the percent it must store.
struct ScaleCase {
    json scale;
    std::uint32_t percent;
};

// Printed as its JSON dump, so NaN and the infinities get a readable label.
void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.scale.dump(); }

class SetWidgetScale : public ShellTest, public testing::WithParamInterface<ScaleCase> {};

// The flag is preset to 77, which no row expects, so a row passes only if the command actually
// wrote its result.
TEST_P(SetWidgetScale, StoresTheRoundedClampedPercent) {
    shell::WIDGET_SCALE_PERCENT = 77;
    EXPECT_EQ(invoke("set_widget_scale", json{{"scale", GetParam().scale}}), null_reply);
    EXPECT_EQ(shell::WIDGET_SCALE_PERCENT, GetParam().percent);
}

constexpr double inf = std::numeric_limits<double>::infinity();

// The percent is the scale times 100, rounded, then clamped to 50..115. For example, 0.655 gives
// 66, 0.65 gives 65 and 0.995 gives 100, while 0.3 gives 30, raised to 50, and 5 gives 500,
// lowered to 115. NaN maps to the lower bound 50. Infinities, 1e300 and the integer extremes,
// which lie outside the integer range, still clamp by sign to 115 or 50.
INSTANTIATE_TEST_SUITE_P(
    Table, SetWidgetScale,
    testing::Values(ScaleCase{0.655, 66}, ScaleCase{0.65, 65}, ScaleCase{1.15, 115}, ScaleCase{0.995, 100},
                    ScaleCase{0.3, 50}, ScaleCase{5, 115}, ScaleCase{-2, 50}, ScaleCase{1, 100},
                    ScaleCase{-1, 50}, ScaleCase{std::nan(""), 50}, ScaleCase{inf, 115}, ScaleCase{-inf, 50},
                    ScaleCase{1e300, 115}, ScaleCase{std::numeric_limits<std::uint64_t>::max(), 115},
                    ScaleCase{std::numeric_limits<std::int64_t>::min(), 50}));

}  // namespace
