#pragma once

#include "framework/app.hpp"

#include <expected>
#include <string>

namespace shell {

std::expected<bool, std::string> get_launch_on_startup(framework::App& app);

// Passed to the facility as asked, without reading the current state first.
std::expected<void, std::string> set_launch_on_startup(framework::App& app, bool enabled);

}  // namespace shell
