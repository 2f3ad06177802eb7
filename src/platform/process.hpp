#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

// This process's arguments as the kernel holds them, the program path first; raw bytes, not
// checked for UTF-8.
std::vector<std::string> process_arguments();

// Whether a process this one started is still there (not yet reaped).
bool has_child_processes();

// An environment variable's raw bytes, or nothing when unset.
std::optional<std::string> environment_variable(const char* name);

}  // namespace platform
