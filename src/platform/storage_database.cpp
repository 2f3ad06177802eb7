/*
 * Reads, copies and moves SQLite database files through the sqlite3 C API. Handles are wrapped in
 * unique_ptr deleters, so every early return closes databases, finalizes statements and frees
 * formatted SQL. The helpers turn a failing result code into a Failure that holds the code and
 * SQLite's message. check_database sorts those codes into damaged or unreadable states, while the
 * copy and move functions flatten them into one error string. copy_database builds its copy at a
 * .partial path beside the target, checks it, and only then clears the target's companions and
 * renames the copy into place.
 */
#include "platform/storage_database.hpp"

#include <sqlite3.h>

#include <memory>
#include <system_error>

namespace platform {
namespace {

namespace fs = std::filesystem;

// A connection that meets a lock held elsewhere retries for up to two seconds before the call
// fails with a busy code.
constexpr int kBusyMilliseconds = 2000;
// Companion files of a write-ahead database; they are removed before a file is replaced so they
// are never applied to the new one.
constexpr const char* kCompanions[] = {"-wal", "-shm"};

// Appends to the whole path string rather than replacing an extension: "a/b.db" with "-wal" gives
// "a/b.db-wal", SQLite's naming for companions.
fs::path with_suffix(const fs::path& path, std::string_view suffix) { return path.string() + std::string(suffix); }

struct CloseDatabase {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Database = std::unique_ptr<sqlite3, CloseDatabase>;
struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;
struct FreeText {
    void operator()(char* text) const { sqlite3_free(text); }
};

struct Failure {
    int code;
    std::string message;
};

// Extended result codes, switched on in open, keep the primary code in the low byte, so masking
// with 0xff maps SQLITE_CORRUPT_VTAB back to SQLITE_CORRUPT.
bool means_damage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// The handle is null only when open could not allocate one, and then only the generic text for the
// code is available.
Failure failure_of(sqlite3* db, int code) { return {code, db ? sqlite3_errmsg(db) : sqlite3_errstr(code)}; }

std::expected<Database, Failure> open(const fs::path& path, int flags) {
    sqlite3* raw = nullptr;
    const int code = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
    // sqlite3_open_v2 can hand back a handle even when it fails; owning it here closes it on the
    // error path, after failure_of has read its message.
    Database db(raw);
    if (code != SQLITE_OK) return std::unexpected(failure_of(raw, code));
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), kBusyMilliseconds);
    return db;
}

// A length of -1 reads the SQL up to its terminating NUL; only the first statement is compiled.
std::expected<Statement, Failure> prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    const int code = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    Statement statement(raw);
    if (code != SQLITE_OK) return std::unexpected(failure_of(db, code));
    return statement;
}

// The first column of the first row as text (empty when there is no row).
std::expected<std::string, Failure> first_value(sqlite3* db, const char* sql) {
    auto statement = prepare(db, sql);
    if (!statement) return std::unexpected(statement.error());
    // Steps once: only the first row's first column is ever read.
    const int code = sqlite3_step(statement->get());
    if (code == SQLITE_DONE) return std::string();
    if (code != SQLITE_ROW) return std::unexpected(failure_of(db, code));
    // A NULL value in the column also comes back as an empty string.
    const auto* text = sqlite3_column_text(statement->get(), 0);
    return std::string(text ? reinterpret_cast<const char*>(text) : "");
}

// SQLite's integrity check: the reason it gives, or nothing for a sound database.
std::expected<std::string, Failure> integrity_problem(sqlite3* db) {
    // The limit of one makes the first row the whole verdict: "ok" or the first problem found.
    auto verdict = first_value(db, "PRAGMA integrity_check(1)");
    if (!verdict) return std::unexpected(verdict.error());
    return *verdict == "ok" ? std::string() : *verdict;
}

}  // namespace

DatabaseCheck check_database(const fs::path& path, std::string_view table) {
    using State = DatabaseCheck::State;
    std::error_code error;
    // A false result with an error set means the path could not be examined, so it is reported as
    // unreadable; a false result with no error means missing.
    if (!fs::exists(path, error)) {
        if (error) return {State::unreadable, error.message()};
        return {State::missing, {}};
    }
    // Every SQLite failure is sorted by its primary code: corrupt or not-a-database counts as
    // damaged, and anything else (busy, I/O, permissions) as unreadable.
    auto judged = [](const Failure& failure) {
        return DatabaseCheck{means_damage(failure.code) ? State::damaged : State::unreadable, failure.message};
    };
    // Without SQLITE_OPEN_CREATE, a file that vanished after the check makes the open fail instead
    // of making a new empty database.
    auto db = open(path, SQLITE_OPEN_READWRITE);
    if (!db) return judged(db.error());
    auto problem = integrity_problem(db->get());
    if (!problem) return judged(problem.error());
    if (!problem->empty()) return {State::damaged, *problem};

    // %Q writes the name as a quoted SQL string literal, doubling any quotes inside it.
    const std::unique_ptr<char, FreeText> has_table(
        sqlite3_mprintf("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = %Q",
                        std::string(table).c_str()));
    auto tables = first_value(db->get(), has_table.get());
    if (!tables) return judged(tables.error());
    // count(*) always yields one row, so "0" means there is no such table, which counts as empty
    // rather than as an error.
    if (*tables == "0") return {State::empty, {}};
    // %w doubles any double quotes, so the name stays one identifier inside the quotes written
    // around it.
    const std::unique_ptr<char, FreeText> has_rows(
        sqlite3_mprintf("SELECT EXISTS (SELECT 1 FROM \"%w\")", std::string(table).c_str()));
    auto rows = first_value(db->get(), has_rows.get());
    if (!rows) return judged(rows.error());
    // EXISTS yields "1" or "0".
    return {*rows == "1" ? State::holds_items : State::empty, {}};
}

std::expected<void, std::string> copy_database(const fs::path& from, const fs::path& to) {
    // Building the copy in the same folder as `to` keeps the final rename on one filesystem and
    // leaves `to` untouched until the copy has passed its checks.
    const fs::path partial = with_suffix(to, ".partial");
    const auto clear_partial = [&] {
        std::error_code ignored;
        fs::remove(partial, ignored);
        fs::remove(with_suffix(partial, "-journal"), ignored);
    };
    // Clears anything left at the partial path, so the backup writes into a fresh file.
    clear_partial();
    auto give_up = [&](std::string what) -> std::unexpected<std::string> {
        clear_partial();
        return std::unexpected(std::move(what));
    };
    {
        // Both connections live only inside this block, so they are closed before any file is
        // renamed.
        auto source = open(from, SQLITE_OPEN_READWRITE);
        if (!source) return give_up("cannot read " + from.string() + ": " + source.error().message);
        auto copy = open(partial, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        if (!copy) return give_up("cannot make " + partial.string() + ": " + copy.error().message);
        sqlite3_backup* backup = sqlite3_backup_init(copy->get(), "main", source->get(), "main");
        // When init fails, the error is recorded on the destination handle, which is why the
        // message comes from the copy's connection.
        if (!backup) return give_up("cannot copy " + from.string() + ": " + sqlite3_errmsg(copy->get()));
        // A count of -1 copies every page in one step. finish runs even when the step failed so
        // the backup is released, and its code is reported first when both fail.
        const int stepped = sqlite3_backup_step(backup, -1);
        const int finished = sqlite3_backup_finish(backup);
        if (stepped != SQLITE_DONE || finished != SQLITE_OK)
            return give_up("cannot copy " + from.string() + ": " +
                           failure_of(copy->get(), finished != SQLITE_OK ? finished : stepped).message);
        // The pages come with the source's journal mode; a copy kept in write-ahead mode would
        // grow a log and shared memory beside it whenever it is read.
        auto mode = first_value(copy->get(), "PRAGMA journal_mode = DELETE");
        if (!mode) return give_up("cannot copy " + from.string() + ": " + mode.error().message);
        auto problem = integrity_problem(copy->get());
        if (!problem) return give_up("cannot check " + partial.string() + ": " + problem.error().message);
        if (!problem->empty()) return give_up("the copy of " + from.string() + " is not sound: " + *problem);
        // release hands the handle to this explicit close so its result can be checked, and the
        // deleter never closes it a second time.
        if (const int code = sqlite3_close(copy->release()); code != SQLITE_OK)
            return give_up("cannot close " + partial.string() + ": " + sqlite3_errstr(code));
    }
    for (const char* suffix : kCompanions) {
        std::error_code error;
        fs::remove(with_suffix(to, suffix), error);
        if (error) return give_up("cannot remove " + with_suffix(to, suffix).string() + ": " + error.message());
    }
    std::error_code error;
    // A POSIX rename replaces an existing `to` in one step, so readers see either the old file or
    // the whole copy.
    fs::rename(partial, to, error);
    if (error) return give_up("cannot replace " + to.string() + ": " + error.message());
    return {};
}

// Clears the target's companions first, then renames the main file, then carries over any source
// companions. Each step returns its error at once, and steps already taken stay done.
std::expected<void, std::string> move_database(const fs::path& from, const fs::path& to) {
    std::error_code error;
    for (const char* suffix : kCompanions) {
        fs::remove(with_suffix(to, suffix), error);
        if (error) return std::unexpected("cannot remove " + with_suffix(to, suffix).string() + ": " + error.message());
    }
    fs::rename(from, to, error);
    if (error) return std::unexpected("cannot move " + from.string() + ": " + error.message());
    for (const char* suffix : kCompanions) {
        // Missing companions, as with a rollback-journal database, are skipped.
        if (!fs::exists(with_suffix(from, suffix), error)) continue;
        fs::rename(with_suffix(from, suffix), with_suffix(to, suffix), error);
        if (error) return std::unexpected("cannot move " + with_suffix(from, suffix).string() + ": " + error.message());
    }
    return {};
}

// The -shm file is not counted, and files that cannot be sized add 0: a 4096-byte file with an
// 8272-byte log gives 12368.
std::uintmax_t database_bytes(const fs::path& path) {
    std::uintmax_t total = 0;
    for (const fs::path& file : {path, with_suffix(path, "-wal")}) {
        std::error_code error;
        const auto size = fs::file_size(file, error);
        if (!error) total += size;
    }
    return total;
}

}  // namespace platform
