#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <expected>
#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace framework {

class App;

// The answer to a page's call: a JSON value (null for "nothing"), or a failure reason text.
using Reply = std::expected<nlohmann::json, std::string>;

// Raw bytes sent by a page in place of a JSON object of arguments.
using BytesPayload = std::vector<std::uint8_t>;

// One named call from a page to the application. Runs on the main thread.
struct CommandRequest {
    std::string name;
    std::variant<nlohmann::json, BytesPayload> args;  // a JSON object (empty when none was sent)
    std::string window_label;                         // the window whose page sent it
    std::function<void(Reply)> respond;               // call exactly once for a handled command
};

// Answers the request and returns true, or returns false for a name it does not know; the
// framework then refuses the call with "Command {name} not found".
using CommandHandler = std::function<bool(App&, CommandRequest&)>;

}  // namespace framework
