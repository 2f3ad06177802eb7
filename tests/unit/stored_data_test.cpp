/*
 * Tests keep_stored_data, which runs before the web view opens its storage database. A sound live
 * file refreshes the copy. A missing, empty or zero-byte live file is replaced from the copy. A
 * damaged one is first moved, byte for byte, to the damaged path, and a live path that cannot be
 * read stops the call with an error. Every case ends with no write-ahead log beside the live file.
 * Paths come from stored_data_files, and items are read back directly with SQLite.
 */
#include "shell/stored_data.hpp"

#include <gmock/gmock.h>
#include <sqlite3.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <map>

namespace {

namespace fs = std::filesystem;
using Items = std::map<std::string, std::string>;

// Writes a storage database as the web view leaves it: its item table, in write-ahead mode.
void write_items(const fs::path& path, const Items& items) {
    // The parent is made first because sqlite3_open creates the file but not its folders. WAL mode
    // and the ItemTable layout match the web view's storage file; keys and values are spliced into
    // the SQL as they stand.
    fs::create_directories(path.parent_path());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    std::string sql = "PRAGMA journal_mode = WAL; CREATE TABLE IF NOT EXISTS ItemTable (key TEXT UNIQUE ON CONFLICT "
                      "REPLACE, value BLOB NOT NULL ON CONFLICT FAIL);";
    for (const auto& [key, value] : items) sql += "INSERT INTO ItemTable VALUES ('" + key + "', '" + value + "');";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// The items of a storage database; nothing for a missing file.
Items read_items(const fs::path& path) {
    // A missing file gives no items without being opened; a failed open or query also leaves the
    // map empty.
    if (!fs::exists(path)) return {};
    sqlite3* db = nullptr;
    Items items;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
        sqlite3_exec(
            db, "SELECT key, value FROM ItemTable",
            [](void* out, int, char** row, char**) {
                (*static_cast<Items*>(out))[row[0]] = row[1];
                return 0;
            },
            &items, nullptr);
    sqlite3_close(db);
    return items;
}

std::string bytes_of(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The two item sets differ only in the sessions value, so a result shows whether it came from the
// live file or from the copy.
const Items kLive = {{"vellisk_sessions_v2", "[ten sessions]"}, {"vellisk_settings_v1", "{}"}};
const Items kCopy = {{"vellisk_sessions_v2", "[nine sessions]"}, {"vellisk_settings_v1", "{}"}};

// garbage is a file with no SQLite header, torn is a real database cut to half its size, and
// empty_table has ItemTable but no rows.
enum class Live { none, sound, empty_table, zero_bytes, garbage, torn };
enum class Copy { none, older, garbage };

struct Case {
    const char* name;
    Live live;
    Copy copy;
    Items live_after;
    Items copy_after;
    bool set_aside;  // the damaged database is kept, byte for byte, out of the web view's way
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class StoredDataFolder : public testing::Test {
protected:
    void SetUp() override {
        char name[] = "/tmp/brindlet-stored-XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        folder = fs::path(name) / "com.brindlet.app";
        fs::create_directories(folder);
        files = shell::stored_data_files(folder);
    }
    void TearDown() override { fs::remove_all(folder.parent_path()); }

    void garble(const fs::path& path) {
        fs::create_directories(path.parent_path());
        // 8192 copies of one byte, with no SQLite header.
        std::ofstream(path, std::ios::binary) << std::string(8192, '\x5a');
    }

    fs::path folder;
    shell::StoredDataFiles files;
};

class StoredData : public StoredDataFolder, public testing::WithParamInterface<Case> {};

TEST_P(StoredData, IsKeptOrPutBackBeforeTheWebViewOpensIt) {
    const Case& c = GetParam();
    switch (c.live) {
    case Live::none: break;
    case Live::sound: write_items(files.live, kLive); break;
    case Live::empty_table: write_items(files.live, {}); break;
    case Live::zero_bytes:
        fs::create_directories(files.live.parent_path());
        std::ofstream(files.live).flush();
        break;
    case Live::garbage:
        garble(files.live);
        // A log beside the garbage checks that keep_stored_data removes it, so it cannot be
        // replayed.
        std::ofstream(files.live.string() + "-wal") << "a log of the garbage";
        break;
    case Live::torn: {
        Items big = kLive;
        // A 20000-byte value spans several pages, so halving the file cuts away part of the table.
        big["vellisk_sessions_v2"] = std::string(20000, 's');
        write_items(files.live, big);
        fs::resize_file(files.live, fs::file_size(files.live) / 2);
        break;
    }
    }
    if (c.copy == Copy::older) write_items(files.copy, kCopy);
    if (c.copy == Copy::garbage) garble(files.copy);
    // Captured before the call so the set-aside file can be compared byte for byte. It is empty
    // only when there is no live file, and no such row sets anything aside.
    const std::string damaged = fs::exists(files.live) ? bytes_of(files.live) : "";

    ASSERT_TRUE(shell::keep_stored_data(folder));

    // No log is left over for SQLite to replay onto what the web view opens.
    EXPECT_FALSE(fs::exists(files.live.string() + "-wal"));
    EXPECT_EQ(read_items(files.live), c.live_after);
    EXPECT_EQ(read_items(files.copy), c.copy_after);
    EXPECT_EQ(fs::exists(files.damaged), c.set_aside);
    if (c.set_aside) {
        EXPECT_EQ(bytes_of(files.damaged), damaged);
    }
}

// empty_table and zero_bytes are put back like a missing file but not set aside, while garbage and
// torn are set aside first. With no copy, garbage still goes aside and nothing is restored, so the
// live path reads as empty.
INSTANTIATE_TEST_SUITE_P(
    Table, StoredData,
    testing::Values(Case{"sound_without_copy_is_copied", Live::sound, Copy::none, kLive, kLive, false},
                    Case{"sound_replaces_an_older_copy", Live::sound, Copy::older, kLive, kLive, false},
                    Case{"missing_is_put_back", Live::none, Copy::older, kCopy, kCopy, false},
                    Case{"empty_is_put_back", Live::empty_table, Copy::older, kCopy, kCopy, false},
                    Case{"zero_bytes_is_put_back", Live::zero_bytes, Copy::older, kCopy, kCopy, false},
                    Case{"garbage_is_set_aside_and_put_back", Live::garbage, Copy::older, kCopy, kCopy, true},
                    Case{"torn_is_set_aside_and_put_back", Live::torn, Copy::older, kCopy, kCopy, true},
                    Case{"garbage_without_copy_is_set_aside", Live::garbage, Copy::none, {}, {}, true},
                    Case{"sound_replaces_a_garbage_copy", Live::sound, Copy::garbage, kLive, kLive, false},
                    Case{"nothing_stays_nothing", Live::none, Copy::none, {}, {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A writer killed before it closed the database leaves its last writes in the write-ahead log only.
TEST_F(StoredDataFolder, TheCopyHoldsWhatAKilledWriterLeftInItsLog) {
    // A live database in WAL mode, with the table but no rows, for the child to write into.
    write_items(files.live, {});
    const pid_t child = ::fork();
    // The child inserts and leaves through _exit without closing the connection, so no checkpoint
    // moves the row into the main file. The parent then asserts that the log is non-empty.
    if (child == 0) {
        sqlite3* db = nullptr;
        sqlite3_open(files.live.c_str(), &db);
        sqlite3_exec(db, "INSERT INTO ItemTable VALUES ('vellisk_sessions_v2', '[logged]')", nullptr, nullptr, nullptr);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_GT(fs::file_size(files.live.string() + "-wal"), 0u);

    ASSERT_TRUE(shell::keep_stored_data(folder));
    EXPECT_EQ(read_items(files.copy), (Items{{"vellisk_sessions_v2", "[logged]"}}));
    // The copy keeps no log: reading it grows none beside it.
    EXPECT_FALSE(fs::exists(files.copy.string() + "-wal"));
}

TEST_F(StoredDataFolder, ADatabaseThatCannotBeReadEndsTheStartAndIsLeftAlone) {
    fs::create_directories(files.live);
    write_items(files.copy, kCopy);
    // The live path is a folder: the error names it, and neither that folder nor the copy is
    // changed.
    const auto kept = shell::keep_stored_data(folder);
    ASSERT_FALSE(kept);
    EXPECT_THAT(kept.error(), testing::StartsWith("cannot read " + files.live.string() + ": "));
    EXPECT_TRUE(fs::is_directory(files.live));
    EXPECT_EQ(read_items(files.copy), kCopy);
}

// webview does not exist beforehand and is made 0700; webview-cache exists at 0755 and is narrowed
// to 0700.
TEST_F(StoredDataFolder, TheWebViewFoldersAreMadePrivateAndExistingOnesTightened) {
    fs::create_directories(folder / "webview-cache");
    fs::permissions(folder / "webview-cache", fs::perms(0755));
    ASSERT_TRUE(shell::keep_stored_data(folder));
    for (const char* name : {"webview", "webview-cache"})
        EXPECT_EQ(fs::status(folder / name).permissions(), fs::perms(0700)) << name;
}

}  // namespace
