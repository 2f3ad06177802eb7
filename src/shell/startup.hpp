#pragma once

namespace shell {

// The process entry once the run time is ready: calls `run`.
void app_main();

// Assembles the application on the framework, builds it and runs its event loop. Never returns:
// the process ends from inside the loop.
[[noreturn]] void run();

}  // namespace shell
