#pragma once

#include "framework/app.hpp"

namespace shell {

// The one-time start-up work inside the running application, on the main thread, after both
// windows exist (hidden): keep launch at login on, arrange the windows for a normal start or for
// the tour, record widget moves from then on, start the click-through tracker, register
// "Ctrl+Space", build the tray. Only a tray failure is returned; the rest is dropped.
framework::Result<void> setup_app(framework::App& app);

// The same with another body for the tracker thread, which is started detached.
framework::Result<void> setup_app(framework::App& app, void (*tracker)(framework::App&));

}  // namespace shell
