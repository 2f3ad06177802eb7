#pragma once

// The web view keeps a page's localStorage in one SQLite database file; these read and copy such
// files through SQLite itself, which takes in the write-ahead log a killed writer left and folds it
// into the file when it closes the database, as the web view would when it opens it. Writing is
// left to SQLite: nothing here changes what a database holds.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

struct DatabaseCheck {
    enum class State {
        missing,      // no file
        empty,        // a database without rows in the table (or without the table)
        holds_items,  // a sound database with rows in the table
        damaged,      // not a database, or one that fails SQLite's integrity check
        unreadable,   // SQLite could not read it (permissions, I/O, no space for its shared memory)
    };
    State state;
    std::string reason;  // for damaged and unreadable: SQLite's words
};

// What the database at `path` holds in `table`.
DatabaseCheck check_database(const std::filesystem::path& path, std::string_view table);

// Replaces the database at `to` with a copy of the one at `from`, taken with SQLite's backup. The
// copy is made beside `to`, checked, and renamed over it; the write-ahead log and shared memory of
// the database it replaces go first, so that SQLite never replays them onto the copy. The copy
// keeps no log of its own (rollback journal). The error names what failed.
std::expected<void, std::string> copy_database(const std::filesystem::path& from, const std::filesystem::path& to);

// Moves the database at `from`, with its write-ahead log and shared memory, to `to`, replacing
// what is there.
std::expected<void, std::string> move_database(const std::filesystem::path& from, const std::filesystem::path& to);

// The bytes the database at `path` and its write-ahead log take; 0 for files that are not there.
std::uintmax_t database_bytes(const std::filesystem::path& path);

}  // namespace platform
