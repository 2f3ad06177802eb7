// Any bytes as a command's arguments, to every command the shell answers: read as JSON when they
// parse and also sent as a bytes payload. Each call is taken and answered exactly once, whatever
// the arguments hold.
#include "fake/fake_framework.hpp"
#include "shell/commands.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <variant>

namespace {

constexpr std::array<std::string_view, 18> kCommands{
    "show_widget",         "hide_widget",           "toggle_widget",          "open_dashboard",
    "hide_dashboard",      "close_dashboard",       "minimize_dashboard",     "toggle_maximize_dashboard",
    "center_dashboard",    "drag_window",           "reset_widget_position",  "set_widget_has_pet",
    "set_widget_scale",    "is_onboard_flag",       "open_browser",           "get_launch_on_startup",
    "set_launch_on_startup", "register_custom_shortcut"};

void invoke_all(const std::variant<nlohmann::json, framework::BytesPayload>& args) {
    fake::FakeApp app;
    app.data_dir.reset();  // nothing reaches the disk
    app.add_window("main");
    app.add_window("widget").primary = framework::Monitor{{0, 0}, {1920, 1080}, 1.0};
    for (const auto name : kCommands) {
        int answers = 0;
        framework::CommandRequest request{std::string(name), args, "widget", [&](framework::Reply) { ++answers; }};
        if (!shell::handle_invoke(app, request) || answers != 1) __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // No desktop entries anywhere: an accepted link finds no handler instead of opening a browser.
    for (const char* variable : {"XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS"})
        ::setenv(variable, "/nonexistent", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto json = nlohmann::json::parse(data, data + size, nullptr, false);
    if (!json.is_discarded()) invoke_all(std::move(json));
    invoke_all(framework::BytesPayload(data, data + size));
    return 0;
}
