// Any message posted to the shell, from any view: the gate admits only keyed calls from the
// application's own pages, and every admitted call gets exactly one answer, whatever its name and
// arguments. Input: the sending view's address, a newline, then the message text.
#include "fake/fake_framework.hpp"
#include "framework/page_calls.hpp"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

constexpr std::string_view kKey = "k3y";

const framework::Permissions& permissions() {
    static const framework::Permissions granted{
        "*",
        {"window:start_dragging", "window:minimize", "window:hide", "window:center", "window:toggle_maximize",
         "window:set_ignore_cursor_events", "event:listen", "event:unlisten", "event:emit", "autostart:enable",
         "autostart:disable", "autostart:is_enabled", "window:close"}};
    return granted;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto newline = input.find('\n');
    if (newline == std::string_view::npos) return 0;
    const std::string_view uri = input.substr(0, newline);
    const std::string_view message = input.substr(newline + 1);

    auto call = framework::admit_page_message(message, kKey, uri);
    if (!call) return 0;
    if (!uri.starts_with("brindlet://localhost/")) __builtin_trap();

    fake::FakeApp app;
    auto& widget = app.add_window("widget");
    app.add_window("main");
    const framework::CommandHandler knows_nothing = [](framework::App&, framework::CommandRequest&) { return false; };
    int answers = 0;
    framework::route_page_call(app, widget, permissions(), knows_nothing, std::move(*call),
                               [&](framework::Reply) { ++answers; });
    if (answers != 1) __builtin_trap();
    return 0;
}
