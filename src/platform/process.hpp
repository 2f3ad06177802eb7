#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// This process's arguments as the kernel holds them, the program path first; raw bytes, not
// checked for UTF-8.
std::vector<std::string> process_arguments();

// An environment variable's raw bytes, or nothing when unset.
std::optional<std::string> environment_variable(const char* name);

// The child processes of this process that still run (ended ones not yet reaped are left out)
// and whose program file's name begins with `prefix`.
std::vector<int> running_children(std::string_view prefix);

}  // namespace platform
