#pragma once

#include "framework/assets.hpp"
#include "framework/context.hpp"

#include <string>

namespace shell {

// The application context for this asset set: identity, window definitions, grant, icon.
framework::AppContext build_app_context(framework::AssetSet assets);

// The body of the start-up thread.
framework::AppContext run_context_builder(framework::AssetSet assets);

// A start-up failure that leaves nothing to run: the message on standard error, exit code 101.
[[noreturn]] void fail_start(const std::string& message);

using ContextBuilder = framework::AppContext (*)(framework::AssetSet);

// Runs `builder` on a new thread with an 8 MiB stack and waits for its result. A thread that
// cannot be made, or work that fails, ends the process with exit code 101.
framework::AppContext build_context_on_startup_thread(framework::AssetSet assets, ContextBuilder builder);

}  // namespace shell
