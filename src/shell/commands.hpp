#pragma once

#include "framework/app.hpp"
#include "framework/command.hpp"

namespace shell {

// The application's command handler: answers the shell's 18 commands by exact name and returns
// false for any other name. Argument errors answer "invalid args `{key}` for command `{name}`:
// {cause}" and run nothing.
bool handle_invoke(framework::App& app, framework::CommandRequest& request);

}  // namespace shell
