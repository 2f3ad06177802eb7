#pragma once

// The GTK 3 + WebKitGTK backend. Nothing of GTK shows through this header.

#include "framework/builder.hpp"
#include "framework/context.hpp"
#include "framework/error.hpp"

#include <memory>

namespace framework::gtk {

class Application;

struct ApplicationDeleter {
    void operator()(Application* app) const;
};
using ApplicationPtr = std::unique_ptr<Application, ApplicationDeleter>;

// Initialises GTK on the calling thread, which becomes the main thread, and the facilities the
// builder registered. The windows are created when the event loop starts.
Result<ApplicationPtr> build(Builder builder, AppContext context);

// Runs the event loop: creates the configured windows, hidden, calls the setup hook once, then
// serves events until `App::exit`, which ends the process with its code.
[[noreturn]] void run(ApplicationPtr app);

}  // namespace framework::gtk
