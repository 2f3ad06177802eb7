#pragma once

// The packaged configuration: fixed when the program is built.

#include "framework/context.hpp"

#include <vector>

namespace config {

framework::Identity identity();
// `widget`, then `main`.
std::vector<framework::WindowDefinition> window_definitions();
framework::Permissions permissions();
framework::Icon default_window_icon();

}  // namespace config
