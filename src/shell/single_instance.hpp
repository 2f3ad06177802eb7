#pragma once

// One running program per data folder: the first start holds a lock in the folder for its whole
// life; a later start with the same folder passes its request on through a socket of the
// running program's (show the widget, or open the tour), and ends.

#include "framework/app.hpp"
#include "platform/single_instance.hpp"

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace shell {

// This start's hold on its data folder, to be kept until the process ends.
struct DataFolderClaim {
    platform::InstanceLock lock;
    // Where later starts knock; nothing when no private folder for the socket could be had.
    std::optional<std::filesystem::path> hand_over;
};

// Before any window: makes the data folder (as resolved, or the reason it could not be) ready
// and claims it. A folder that cannot be made or written ends the start with a line naming it
// and the system's reason (exit code 101). A folder another start holds: that start is handed
// this start's request ("onboard" when onboarding is requested, by the rule of `is_onboard_flag`,
// else nothing), "Brindlet is already running" goes to standard error, and the process
// ends with exit code 0.
DataFolderClaim claim_data_folder(const std::expected<std::filesystem::path, std::string>& folder);

// A later start's request. "onboard": from now on the program answers the onboarding switch as
// a start with the flag does; the dashboard loads its page again (which then shows the tour from
// its first step), is centred, shown, unminimised and focused, and the widget is hidden.
// Anything else: the widget is shown and focused, as a tray click shows a hidden one; a shown
// widget stays shown. Failures are dropped.
void handle_second_start(framework::App& app, std::string_view request);

}  // namespace shell
