/*
 * Finds the per-user data folder from $XDG_DATA_HOME, then $HOME, then the password database's
 * home entry.
 */
#include "platform/app_data.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace platform {

std::expected<std::filesystem::path, std::string> app_data_dir(std::string_view identifier) {
    std::filesystem::path base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && std::filesystem::path(xdg).is_absolute()) {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        // An empty HOME counts as unset, so the account's entry from the password database is used
        // instead.
        if (!home || !*home) {
            const passwd* entry = ::getpwuid(::getuid());
            home = entry ? entry->pw_dir : nullptr;
        }
        // A relative home, like a missing one, is an error rather than a folder resolved against
        // the working directory.
        if (!home || !std::filesystem::path(home).is_absolute())
            return std::unexpected(std::string("no home folder to keep the application's data in"));
        base = std::filesystem::path(home) / ".local" / "share";
    }
    return base / identifier;
}

}  // namespace platform
