#pragma once

// The page's settings and study log live in the web view's storage database. WebKit deletes that
// database when it finds it damaged at the start, and when it closes one it could not open (on a
// full disk, say), which it takes for an empty one. So before any web view opens storage, the
// shell makes sure that storage can open and keeps a copy of the last sound database to put back.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>

namespace shell {

struct StoredDataFiles {
    std::filesystem::path live;     // the web view's own database
    std::filesystem::path copy;     // the last sound one, kept by the shell
    std::filesystem::path damaged;  // the last damaged one, moved out of the web view's way
};
StoredDataFiles stored_data_files(const std::filesystem::path& data_folder);

// The free space the stored data needs in the data folder's file system, for a database (with
// its log) of `database_bytes`: room for WebKit to open it (about 100 KiB of log, shared memory
// and its other files), to write it out once more, and for the copy.
std::uintmax_t stored_data_space_needed(std::uintmax_t database_bytes);

// Before any web view exists, with the data folder claimed, so that no web process of this
// program has the database open:
//  - the web view's folders in the data folder are made private (0700);
//  - a damaged database is moved to `damaged`;
//  - a missing, empty or damaged one is put back from the copy when the copy holds items;
//  - a sound one with items replaces the copy.
// The error, for a start that cannot go on without losing what is stored: the file system cannot
// take what the stored data needs ("No space left on device ..."), the database cannot be read,
// or a damaged one cannot be moved aside or put back.
std::expected<void, std::string> keep_stored_data(const std::filesystem::path& data_folder);

}  // namespace shell
