#pragma once

#include "framework/error.hpp"
#include "framework/global_shortcut.hpp"

#include <memory>
#include <string>

namespace framework::gtk {

// System-wide shortcuts through the desktop's portal on the session bus; the portal's dialog
// names each shortcut after `product_name`. An error when there is no session bus or its portal
// offers no global shortcuts. Handlers run on the main thread.
Result<std::unique_ptr<GlobalShortcut>> make_portal_global_shortcut(std::string product_name);

}  // namespace framework::gtk
