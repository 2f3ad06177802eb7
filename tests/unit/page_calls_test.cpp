/*
 * Tests how a call from a page is checked and routed. admit_page_message parses a raw message and
 * keeps it only when its key matches exactly and the page URI is one of the app's own pages.
 * route_page_call then runs a permitted framework operation on the sending window or facility,
 * refuses an operation outside the grant, or hands any other name to the application's command
 * handler with the sender's label. Every routed call is answered exactly once through the
 * callback.
 */
#include "config/config.hpp"
#include "fake/fake_framework.hpp"
#include "framework/page_calls.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using nlohmann::json;
using testing::ElementsAre;

// The grant from config lists 108 operations and applies them to windows matching "*". The count
// makes the test fail when an operation is added or removed.
TEST(Grant, Holds108OperationsForEveryWindow) {
    const auto granted = config::permissions();
    EXPECT_EQ(granted.operations.size(), 108u);
    EXPECT_EQ(granted.window_pattern, "*");
}

// Routes one call from the widget page and gives its answer and the operations it ran.
struct Routed {
    // Starts as an error, so a call that never answers fails the reply checks.
    framework::Reply reply = std::unexpected(std::string("no answer"));
    // Counts callback runs, to show that each call is answered exactly once.
    int answers = 0;
    std::vector<std::string> log;
    // Entries of the form "name from label" recorded by the command handler.
    std::vector<std::string> handled;
};

// Builds a fresh fake app for each call, with a maximized widget window, so window:toggle_maximize
// is expected to unmaximize it. With handler_knows false, the handler returns false and the router
// answers "not found". The log is copied after routing, when the answer has already been given.
Routed route(const std::string& cmd, json args = json::object(), bool handler_knows = true) {
    fake::FakeApp app;
    auto& widget = app.add_window("widget");
    widget.maximized = true;
    Routed out;
    framework::CommandHandler handler = [&](framework::App&, framework::CommandRequest& request) {
        if (!handler_knows) return false;
        out.handled.push_back(request.name + " from " + request.window_label);
        request.respond(json("handled"));
        return true;
    };
    framework::route_page_call(app, widget, config::permissions(), handler, {cmd, std::move(args)},
                               [&](framework::Reply reply) {
                                   out.reply = std::move(reply);
                                   ++out.answers;
                               });
    out.log = app.log();
    return out;
}

// args are the JSON a page would send, and operation is an entry that must appear in the fake's
// log.
struct GrantedCase {
    const char* cmd;
    json args;
    const char* operation;  // what it runs on the framework
};
class GrantedOperation : public testing::TestWithParam<GrantedCase> {};

// Permitted operations run on the framework and never reach the command handler.
TEST_P(GrantedOperation, RunsOnTheSendersWindowOrFacility) {
    const auto routed = route(GetParam().cmd, GetParam().args);
    EXPECT_EQ(routed.answers, 1);
    ASSERT_TRUE(routed.reply) << routed.reply.error();
    EXPECT_THAT(routed.log, testing::Contains(GetParam().operation));
    EXPECT_TRUE(routed.handled.empty());
}

// event:emit without a payload is logged with a null payload; the autostart operations act on the
// facility rather than on the window.
INSTANTIATE_TEST_SUITE_P(
    Table, GrantedOperation,
    testing::Values(GrantedCase{"window:start_dragging", json::object(), "widget.start_dragging"},
                    GrantedCase{"window:minimize", json::object(), "widget.minimize"},
                    GrantedCase{"window:toggle_maximize", json::object(), "widget.unmaximize"},
                    GrantedCase{"window:hide", json::object(), "widget.hide"},
                    GrantedCase{"window:set_ignore_cursor_events", json{{"value", true}},
                                "widget.set_ignore_cursor_events true"},
                    GrantedCase{"event:emit", json{{"event", "tray-play-pause"}}, "emit tray-play-pause null"},
                    GrantedCase{"autostart:enable", json::object(), "autostart.enable"},
                    GrantedCase{"autostart:disable", json::object(), "autostart.disable"},
                    GrantedCase{"autostart:is_enabled", json::object(), "autostart.is_enabled"}));

class RefusedOperation : public testing::TestWithParam<const char*> {};

// The refusal text names the command; nothing is logged and the handler is not called.
TEST_P(RefusedOperation, IsRefusedAndRunsNothing) {
    const auto routed = route(GetParam());
    EXPECT_EQ(routed.answers, 1);
    ASSERT_FALSE(routed.reply);
    EXPECT_EQ(routed.reply.error(), std::string("Command ") + GetParam() + " not allowed by the permissions");
    EXPECT_TRUE(routed.log.empty());
    EXPECT_TRUE(routed.handled.empty());
}

// Includes operations from namespaces that have other grants, such as window:center and the
// globalShortcut calls, and the colon name "show_widget:x", which is refused rather than passed to
// the handler.
INSTANTIATE_TEST_SUITE_P(Table, RefusedOperation,
                         testing::Values("window:center", "globalShortcut:register", "globalShortcut:unregister_all",
                                         "globalShortcut:is_registered", "log:log", "window:set_always_on_top",
                                         "fs:read_file", "show_widget:x"));

class ApplicationCommand : public testing::TestWithParam<const char*> {};

// The handler gets the command name and the sender's label, and its reply becomes the single
// answer.
TEST_P(ApplicationCommand, GoesToTheCommandHandlerWithTheSendersLabel) {
    const auto routed = route(GetParam(), json{{"hasPet", true}});
    EXPECT_EQ(routed.answers, 1);
    EXPECT_EQ(routed.reply, framework::Reply(json("handled")));
    EXPECT_THAT(routed.handled, ElementsAre(std::string(GetParam()) + " from widget"));
}

INSTANTIATE_TEST_SUITE_P(Table, ApplicationCommand,
                         testing::Values("show_widget", "toggle_widget", "center_dashboard", "drag_window",
                                         "set_widget_has_pet", "register_custom_shortcut", "get_launch_on_startup"));

TEST(PageCall, UnknownNamesAreNotFound) {
    // Names the handler declines are answered as not found. "menu:popup" gets the same answer even
    // though the handler would accept it, so a colon name outside the grant never reaches the
    // handler.
    for (auto [cmd, knows] : {std::pair{"Show_Widget", false}, {"show_widget ", false}, {"menu:popup", true}}) {
        const auto routed = route(cmd, json::object(), knows);
        EXPECT_EQ(routed.answers, 1);
        EXPECT_EQ(routed.reply, framework::Reply(std::unexpected(std::string("Command ") + cmd + " not found")));
    }
}

TEST(PageCall, BadArgumentsAreAnsweredWithAReason) {
    // show_widget arguments must be an object, so an array or a string is rejected.
    // window:set_ignore_cursor_events needs a boolean value. Event names must be non-empty strings
    // without blanks.
    EXPECT_FALSE(route("show_widget", json::array({1, 2})).reply);
    EXPECT_FALSE(route("show_widget", json("text")).reply);
    EXPECT_EQ(route("window:set_ignore_cursor_events", json::object()).reply.error(),
              "invalid args `value` for command `window:set_ignore_cursor_events`: command "
              "window:set_ignore_cursor_events missing required key value");
    EXPECT_FALSE(route("window:set_ignore_cursor_events", json{{"value", 1}}).reply);
    EXPECT_FALSE(route("event:emit", json{{"event", "no blanks"}}).reply);
    EXPECT_FALSE(route("event:listen", json{{"event", 5}}).reply);
    EXPECT_FALSE(route("event:emit", json{{"event", ""}}).reply);
}

// No handler is given because window:hide is a granted operation; the preset failure text comes
// back unchanged as the error answer.
TEST(PageCall, AFailingOperationAnswersWithItsText) {
    fake::FakeApp app;
    auto& widget = app.add_window("widget");
    app.fail("widget.hide", "cannot hide");
    framework::Reply reply;
    framework::route_page_call(app, widget, config::permissions(), {}, {"window:hide", json::object()},
                               [&](framework::Reply r) { reply = std::move(r); });
    EXPECT_EQ(reply, framework::Reply(std::unexpected(std::string("cannot hide"))));
}

// Key for the gate tests; a message must carry it byte for byte.
constexpr const char* kKey = "0123abcd";
// An own-origin page URI, as a page would report it.
constexpr const char* kPage = "brindlet://localhost/index.html?win=widget";

struct GateCase {
    const char* message;
    const char* view;
};
class GateDrops : public testing::TestWithParam<GateCase> {};

// A missing, shorter, padded, numeric or null key, a foreign or empty origin, a cmd that is absent
// or not a string, and any message that is not a JSON object all give an empty result.
TEST_P(GateDrops, WhatLacksTheKeyOrComesFromAnotherOrigin) {
    EXPECT_FALSE(framework::admit_page_message(GetParam().message, kKey, GetParam().view));
}

INSTANTIATE_TEST_SUITE_P(
    Table, GateDrops,
    testing::Values(GateCase{R"({"cmd":"show_widget"})", kPage}, GateCase{R"({"key":"forged","cmd":"show_widget"})", kPage},
                    GateCase{R"({"key":"0123abc","cmd":"show_widget"})", kPage},
                    GateCase{R"({"key":"0123abcd ","cmd":"show_widget"})", kPage},
                    GateCase{R"({"key":12345,"cmd":"show_widget"})", kPage},
                    GateCase{R"({"key":null,"cmd":"show_widget"})", kPage},
                    GateCase{R"({"key":"0123abcd","cmd":"show_widget"})", "https://example.com/"},
                    GateCase{R"({"key":"0123abcd","cmd":"show_widget"})", "brindlet://localhost.example/"},
                    GateCase{R"({"key":"0123abcd","cmd":"show_widget"})", "about:blank"},
                    GateCase{R"({"key":"0123abcd","cmd":"show_widget"})", ""},
                    GateCase{R"({"key":"0123abcd","cmd":7})", kPage}, GateCase{R"({"key":"0123abcd"})", kPage},
                    GateCase{R"("show_widget")", kPage}, GateCase{"[1,2]", kPage}, GateCase{"{", kPage},
                    GateCase{"", kPage}, GateCase{"null", kPage}));

// The arguments come back as sent, and a missing args member becomes an empty object.
TEST(Gate, AdmitsTheOwnPagesCallWithItsArguments) {
    auto call = framework::admit_page_message(R"({"key":"0123abcd","cmd":"set_widget_scale","args":{"scale":1.5}})",
                                              kKey, kPage);
    ASSERT_TRUE(call);
    EXPECT_EQ(call->cmd, "set_widget_scale");
    EXPECT_EQ(call->args, (json{{"scale", 1.5}}));

    auto bare = framework::admit_page_message(R"({"key":"0123abcd","cmd":"show_widget"})", kKey, kPage);
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->args, json::object());
}

struct PageCase {
    const char* uri;
    bool own;
};
class AppPage : public testing::TestWithParam<PageCase> {};

// Own pages need the exact scheme and host localhost, with no port or user part and at least a "/"
// path; a query or fragment is allowed. A data: URI that contains the origin text does not count.
TEST_P(AppPage, IsOnlyAPathOfTheOwnOrigin) { EXPECT_EQ(framework::is_app_page(GetParam().uri), GetParam().own); }

INSTANTIATE_TEST_SUITE_P(
    Table, AppPage,
    testing::Values(PageCase{kPage, true}, PageCase{"brindlet://localhost/", true},
                    PageCase{"brindlet://localhost/index.html?win=main#top", true},
                    PageCase{"brindlet://localhost", false}, PageCase{"brindlet://localhost.example/", false},
                    PageCase{"brindlet://localhost:8080/index.html", false},
                    PageCase{"brindlet://localhost@example.com/", false},
                    PageCase{"brindlet://other/index.html", false}, PageCase{"http://localhost/index.html", false},
                    PageCase{"file:///tmp/dropped.txt", false}, PageCase{"about:blank", false},
                    PageCase{"data:text/html,brindlet://localhost/", false}, PageCase{"", false}));

// 8 MiB of text in one argument, which is 8 << 20 = 8388608 bytes, is admitted without being cut
// short.
TEST(Gate, TakesAHugePayloadWhole) {
    const std::string big(8 << 20, 'x');
    auto call = framework::admit_page_message(
        json{{"key", kKey}, {"cmd", "open_browser"}, {"args", {{"url", big}}}}.dump(), kKey, kPage);
    ASSERT_TRUE(call);
    EXPECT_EQ(call->args["url"].get_ref<const std::string&>().size(), big.size());
}

}  // namespace
