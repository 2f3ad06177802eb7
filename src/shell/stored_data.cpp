/*
 * Guards the web view's storage database before any web view opens it. keep_stored_data makes the
 * web view folders private and checks free space against stored_data_space_needed. It then checks
 * the live database, copying a sound one or moving a damaged one aside and restoring from the
 * copy. stored_data_files names the three paths these steps share.
 */
#include "shell/stored_data.hpp"

#include "framework/fmt.hpp"
#include "framework/web_storage.hpp"
#include "platform/storage_database.hpp"
#include "platform/writable_folder.hpp"

#include <algorithm>
#include <cstdio>
#include <system_error>

namespace shell {
namespace {

namespace fs = std::filesystem;
using State = platform::DatabaseCheck::State;

constexpr std::uintmax_t kOpeningBytes = 1024 * 1024;

void note(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

// Rounds up: 1 byte gives 1 KiB, and 1025 bytes give 2.
std::uintmax_t kib(std::uintmax_t bytes) { return (bytes + 1023) / 1024; }

}  // namespace

StoredDataFiles stored_data_files(const fs::path& data_folder) {
    return {framework::local_storage_database(data_folder), data_folder / "stored-data-copy.localstorage",
            data_folder / "stored-data-damaged.localstorage"};
}

// Example: a 3 MiB database needs 1 + 2 * 3 = 7 MiB free.
std::uintmax_t stored_data_space_needed(std::uintmax_t database_bytes) { return kOpeningBytes + 2 * database_bytes; }

std::expected<void, std::string> keep_stored_data(const fs::path& data_folder) {
    for (const auto name : {framework::kWebViewDataFolder, framework::kWebViewCacheFolder}) {
        const fs::path folder = data_folder / name;
        if (auto made = platform::make_private_folder(folder); !made)
            return std::unexpected("cannot make " + folder.string() + ": " + made.error());
    }
    const auto files = stored_data_files(data_folder);

    std::error_code error;
    const auto space = fs::space(data_folder, error);
    if (error) return std::unexpected("cannot tell the free space: " + error.message());
    const auto needed =
        stored_data_space_needed(std::max(platform::database_bytes(files.live), platform::database_bytes(files.copy)));
    if (space.available < needed)
        return std::unexpected(framework::fmt("No space left on device (the stored data needs {} KiB free, {} KiB are)",
                                              std::to_string(kib(needed)), std::to_string(space.available / 1024)));

    const auto live = platform::check_database(files.live, framework::kLocalStorageTable);
    switch (live.state) {
    case State::unreadable:
        return std::unexpected("cannot read " + files.live.string() + ": " + live.reason);
    case State::holds_items:
        // Without a fresh copy the program still runs; only the last one stays behind.
        if (auto copied = platform::copy_database(files.live, files.copy); !copied)
            note("Brindlet could not keep a copy of its stored data: " + copied.error());
        // A sound live database returns here, so the copy is never put back over it.
        return {};
    case State::damaged:
        if (auto moved = platform::move_database(files.live, files.damaged); !moved) return std::unexpected(moved.error());
        note("Brindlet moved its damaged stored data (" + live.reason + ") to " + files.damaged.string());
        // Falls through to the restore below, since the live database has just been moved away.
        break;
    case State::missing:
    case State::empty:
        break;
    }
    // Without a copy holding items, a missing, empty or moved-aside database is left for WebKit to
    // create afresh.
    if (platform::check_database(files.copy, framework::kLocalStorageTable).state != State::holds_items) return {};
    // A missing live database may also lack its folder, so that folder is made private before the
    // copy goes in.
    if (auto made = platform::make_private_folder(files.live.parent_path()); !made)
        return std::unexpected("cannot make " + files.live.parent_path().string() + ": " + made.error());
    if (auto restored = platform::copy_database(files.copy, files.live); !restored)
        return std::unexpected(restored.error());
    note("Brindlet put back its stored data from " + files.copy.string());
    return {};
}

}  // namespace shell
