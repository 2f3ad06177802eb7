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

// Sets an environment variable for this process and the helpers it starts for itself (the web
// view's processes) but not for the programs it opens for the user, which
// `open_with_default_handler` starts without it. Main thread only.
void set_own_variable(const std::string& name, const std::string& value);

// The names given to `set_own_variable`, in order.
const std::vector<std::string>& own_variables();

}  // namespace platform
