#pragma once

#include "framework/app.hpp"
#include "framework/command.hpp"
#include "framework/context.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace framework {

// The origin every page of the application is served from.
inline constexpr std::string_view kAppOrigin = "brindlet://localhost";

// Whether an address, as the web view spells it, is one of the application's own pages: of its
// origin exactly, with a path.
bool is_app_page(std::string_view uri);

// A call as the page's bridge posts it: {key, cmd, args}.
struct PageCall {
    std::string cmd;
    nlohmann::json args;
};

// The gate. A message is taken only when it carries this run's key and the view that sent it shows
// a page of the application's own origin; anything else is dropped (nothing).
std::optional<PageCall> admit_page_message(std::string_view message_json, std::string_view key,
                                           std::string_view view_uri);

// Event names may hold letters, digits and '-', '/', ':', '_' only.
bool valid_event_name(std::string_view name);

// Answers one admitted call from the page of `sender`: an application command goes to the command
// handler; a framework operation ("area:operation") runs only when the grant holds it. Calls
// `respond` exactly once. Main thread.
void route_page_call(App& app, Window& sender, const Permissions& permissions, const CommandHandler& handler,
                     PageCall call, std::function<void(Reply)> respond);

}  // namespace framework
