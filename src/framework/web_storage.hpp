#pragma once

#include <filesystem>
#include <string_view>

namespace framework {

// Where the web view keeps its data inside the application's data folder.
inline constexpr std::string_view kWebViewDataFolder = "webview";
inline constexpr std::string_view kWebViewCacheFolder = "webview-cache";

// The database in which the web view keeps the localStorage of the application's origin
// (brindlet://localhost): WebKit names it after the origin's scheme, host and port (0 for none).
inline std::filesystem::path local_storage_database(const std::filesystem::path& data_folder) {
    return data_folder / kWebViewDataFolder / "localstorage" / "brindlet_localhost_0.localstorage";
}

// The table of that database, one row per key.
inline constexpr std::string_view kLocalStorageTable = "ItemTable";

}  // namespace framework
