/*
 * Tests how the data folder is claimed at start. claim_data_folder creates the folder privately,
 * takes instance.lock inside it and returns a hand-over socket path in a private per-user folder
 * under the runtime folder. A second claim on a held folder connects to that socket, sends its
 * request and exits with 0; a folder that cannot hold data ends the process with 101. The
 * DataFolder fixture gives each test a scratch base, points XDG_RUNTIME_DIR inside it and clears
 * BRINDLET_ONBOARD. The SecondStart tests then drive handle_second_start against the fake app's
 * windows.
 */
#include "platform/single_instance.hpp"
#include "shell/onboarding.hpp"
#include "shell/single_instance.hpp"
#include "shell_fixture.hpp"

#include <glib.h>
#include <gmock/gmock.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;
using Log = std::vector<std::string>;

// A scratch folder holding the data folder and the runtime folder the sockets go in.
class DataFolder : public testing::Test {
protected:
    // mkdtemp replaces the X's in place, so name holds the created folder afterwards. Only the
    // runtime folder is made here; the data folder is left for claim_data_folder unless a test
    // creates it first.
    void SetUp() override {
        char name[] = "/tmp/brindlet-claim-XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        base = name;
        folder = base / "com.brindlet.app";
        runtime = base / "run";
        fs::create_directory(runtime);
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        ::unsetenv("BRINDLET_ONBOARD");
    }
    // Undoes what a test may have left behind, because an immutable flag or a removed write bit
    // would stop remove_all. Errors go to ignored, since the folder may not exist.
    void TearDown() override {
        ::unsetenv("XDG_RUNTIME_DIR");
        ::unsetenv("BRINDLET_ONBOARD");
        if (immutable) set_immutable(folder, false);
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(base, ignored);
    }

    // Makes an existing folder refuse new files, for root too; false when this system cannot.
    bool make_unwritable(const fs::path& path) {
        // Root passes permission bits, so for root the immutable flag is tried. Otherwise, or when
        // the flag cannot be set, the owner's write bit is removed. The probe file then tests
        // whether the folder really refuses new files.
        immutable = ::geteuid() == 0 && set_immutable(path, true);
        if (!immutable) fs::permissions(path, fs::perms::owner_write, fs::perm_options::remove);
        const auto probe = path / "probe";
        const bool refused = !std::ofstream(probe);
        fs::remove(probe, ignored);
        return refused;
    }
    // Reads the folder's inode flags, sets or clears FS_IMMUTABLE_FL and writes them back. Returns
    // false when the folder cannot be opened or either ioctl fails.
    static bool set_immutable(const fs::path& path, bool on) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(fd);
        return done;
    }

    // Listens where the running program would, so a knock can be seen.
    int listen_at(const fs::path& socket) {
        // The socket is non-blocking, so the accept4 in knock_at returns at once with an error
        // when nothing is queued, instead of waiting for a knock that never comes.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // Copying at most one byte less than sun_path keeps its last byte zero, as the zeroed
        // address began.
        std::strncpy(address.sun_path, socket.c_str(), sizeof address.sun_path - 1);
        EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(::listen(fd, 4), 0);
        return fd;
    }
    // The request of the knock waiting there, or nothing when nobody knocked.
    static std::optional<std::string> knock_at(int listening) {
        const int connection = ::accept4(listening, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) return std::nullopt;
        // One recv of up to 64 bytes is taken as the whole request. A failed recv counts as an
        // empty request, which still differs from no knock.
        std::string request(64, '\0');
        const ssize_t size = ::recv(connection, request.data(), request.size(), 0);
        ::close(connection);
        request.resize(size < 0 ? 0 : std::size_t(size));
        return request;
    }

    fs::path base, folder, runtime;
    bool immutable = false;
    std::error_code ignored;
};

// Three missing levels are made at 0700 each, and the socket folder under the runtime folder gets
// owner_all. The data folder ends up holding only instance.lock, so the socket is never placed
// inside it.
TEST_F(DataFolder, IsMadeWithItsParentsAndLeftWithOnlyTheLock) {
    folder = base / "a" / "b" / "com.brindlet.app";
    const auto claim = shell::claim_data_folder(folder);
    ASSERT_TRUE(claim.hand_over);
    EXPECT_EQ(claim.hand_over->parent_path(), runtime / "com.brindlet.app");
    EXPECT_EQ(fs::status(runtime / "com.brindlet.app").permissions(), fs::perms::owner_all);
    std::vector<fs::path> entries(fs::directory_iterator(folder), {});
    EXPECT_THAT(entries, testing::ElementsAre(folder / "instance.lock"));
    for (const auto& made : {base / "a", base / "a" / "b", folder})
        EXPECT_EQ(fs::status(made).permissions(), fs::perms(0700)) << made;
}

// An existing folder at 0755 is narrowed to 0700 by the claim; the claim's result is not used.
TEST_F(DataFolder, ThatOthersCouldReadIsMadePrivate) {
    fs::create_directories(folder);
    fs::permissions(folder, fs::perms(0755));
    (void)shell::claim_data_folder(folder);
    EXPECT_EQ(fs::status(folder).permissions(), fs::perms(0700));
}

struct KnockCase {
    const char* name;
    std::size_t depth;       // of the folder holding the data folder, beyond the scratch folder
    const char* onboard;     // BRINDLET_ONBOARD of the later start, or null
    const char* request;
};

void PrintTo(const KnockCase& c, std::ostream* os) { *os << c.name; }

class Knock : public DataFolder, public testing::WithParamInterface<KnockCase> {};

// The deep folder's socket inside it would have passed the 108 bytes of a socket address.
TEST_P(Knock, ASecondClaimHandsOverItsRequestSaysSoAndEndsWith0UntilTheFirstIsGone) {
    // The intermediate folder name is depth copies of 'd'. With 120, instance.sock inside the data
    // folder would exceed 108 bytes, but the hand-over socket lives under the runtime folder and
    // still fits. The assertion checks the row itself, so depth and path length agree.
    folder = base / std::string(GetParam().depth, 'd') / "com.brindlet.app";
    ASSERT_EQ(GetParam().depth > 100, (folder / "instance.sock").native().size() >= 108);
    {
        // The first claim holds the folder for this block only; the test listens on the returned
        // path as the running program would.
        const auto first = shell::claim_data_folder(folder);
        ASSERT_TRUE(first.hand_over);
        const int listening = listen_at(*first.hand_over);
        // Set before EXPECT_EXIT so the death test's child inherits it; TearDown unsets it again.
        if (GetParam().onboard) ::setenv("BRINDLET_ONBOARD", GetParam().onboard, 1);
        // The second claim runs in a child process, finds the folder held, knocks with its request
        // and exits 0, with the message on stderr.
        EXPECT_EXIT(shell::claim_data_folder(folder), testing::ExitedWithCode(0),
                    testing::Eq("Brindlet is already running\n"));
        // Only BRINDLET_ONBOARD exactly "1" sends "onboard"; "yes" or an unset variable sends an
        // empty request.
        EXPECT_EQ(knock_at(listening), std::optional<std::string>(GetParam().request));
        ::close(listening);
    }
    // A program that ended, however it ended, holds the folder no more.
    EXPECT_TRUE(shell::claim_data_folder(folder).hand_over);
}

// The name generator turns each row's name into the test name, so failures read as Knock/plain and
// the like.
INSTANTIATE_TEST_SUITE_P(Table, Knock,
                         testing::Values(KnockCase{"plain", 1, nullptr, ""},
                                         KnockCase{"onboarding_requested", 1, "1", "onboard"},
                                         KnockCase{"onboarding_not_requested", 1, "yes", ""},
                                         KnockCase{"deep_data_folder", 120, nullptr, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// Both folders and the link exist before any socket is derived. A path through the link with a "."
// step names the same folder and must give the same socket. A different folder with the same last
// name must not.
TEST_F(DataFolder, OneFolderHoweverNamedMeetsAtOneSocketAndOthersApart) {
    fs::create_directories(folder);
    fs::create_directories(base / "other" / "com.brindlet.app");
    fs::create_directory_symlink(base, base / "link");
    const auto socket = platform::hand_over_socket(folder);
    ASSERT_TRUE(socket);
    EXPECT_EQ(platform::hand_over_socket(base / "link" / "." / "com.brindlet.app"), socket);
    EXPECT_NE(platform::hand_over_socket(base / "other" / "com.brindlet.app"), socket);
}

// With XDG_RUNTIME_DIR unset, the socket folder falls back to GLib's temporary folder, named with
// the app id and the effective user id, and made owner_all.
TEST_F(DataFolder, WithoutARuntimeFolderTheSocketGoesInAFolderOfTheUsersInTheTemporaryFolder) {
    ::unsetenv("XDG_RUNTIME_DIR");
    const auto claim = shell::claim_data_folder(folder);
    ASSERT_TRUE(claim.hand_over);
    const auto own = fs::path(g_get_tmp_dir()) / ("com.brindlet.app-" + std::to_string(::geteuid()));
    EXPECT_EQ(claim.hand_over->parent_path(), own);
    EXPECT_EQ(fs::status(own).permissions(), fs::perms::owner_all);
}

// Another user could answer this user's later starts through a socket folder it can reach.
class ForeignSocketFolder : public DataFolder, public testing::WithParamInterface<const char*> {};

// Each kind prepares the socket folder before the claim: open to others through its execute bit, a
// link to a private folder, or owned by uid and gid 65534, which needs root. In every case the
// claim warns on stderr, returns no hand-over and does not end the process.
TEST_P(ForeignSocketFolder, GivesNoHandOverButTheStartGoesOn) {
    const auto place = runtime / "com.brindlet.app";
    const std::string kind = GetParam();
    if (kind == "open_to_others") {
        fs::create_directory(place);
        fs::permissions(place, fs::perms::owner_all | fs::perms::others_exec);
    } else if (kind == "a_link") {
        fs::create_directory(base / "elsewhere");
        fs::permissions(base / "elsewhere", fs::perms::owner_all);
        fs::create_directory_symlink(base / "elsewhere", place);
    } else {
        if (::geteuid() != 0) GTEST_SKIP() << "only root can give a folder to another user";
        fs::create_directory(place);
        fs::permissions(place, fs::perms::owner_all);
        ASSERT_EQ(::chown(place.c_str(), 65534, 65534), 0);
    }
    // CaptureStderr collects what the claim writes, so the whole warning can be compared.
    testing::internal::CaptureStderr();
    const auto claim = shell::claim_data_folder(folder);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Brindlet will not hear later starts: " + place.string() + " is not a folder of this user's alone\n");
    EXPECT_FALSE(claim.hand_over);
}

INSTANTIATE_TEST_SUITE_P(Table, ForeignSocketFolder, testing::Values("open_to_others", "a_link", "someone_elses"),
                         [](const auto& info) { return std::string(info.param); });

// A regular file where a parent folder should be makes folder creation fail with ENOTDIR. The
// error is reported after the folder path, and the process exits 101.
TEST_F(DataFolder, UnderARegularFileEndsTheStartWith101) {
    std::ofstream(base / "data") << "x";
    folder = base / "data" / "com.brindlet.app";
    EXPECT_EXIT(shell::claim_data_folder(folder), testing::ExitedWithCode(101),
                testing::Eq("Brindlet cannot keep its data in " + folder.string() + ": Not a directory\n"));
}

// Here the data folder path itself names a regular file; the same message and exit code follow.
TEST_F(DataFolder, ThatIsARegularFileEndsTheStartWith101) {
    std::ofstream(folder) << "x";
    EXPECT_EXIT(shell::claim_data_folder(folder), testing::ExitedWithCode(101),
                testing::Eq("Brindlet cannot keep its data in " + folder.string() + ": Not a directory\n"));
}

// Skipped when neither method makes the folder refuse the probe file. The immutable flag gives
// EPERM and a missing write bit gives EACCES, hence a regex that allows both texts.
TEST_F(DataFolder, ThatRefusesNewFilesEndsTheStartWith101) {
    fs::create_directories(folder);
    if (!make_unwritable(folder)) GTEST_SKIP() << "no way to make a folder unwritable here";
    EXPECT_EXIT(shell::claim_data_folder(folder), testing::ExitedWithCode(101),
                testing::MatchesRegex("Brindlet cannot keep its data in " + folder.string() +
                                      ": (Operation not permitted|Permission denied)\n"));
}

// A folder named instance.lock makes opening the lock fail. The message then appends the lock path
// and its error to the data-folder message.
TEST_F(DataFolder, WhoseLockCannotBeOpenedEndsTheStartWith101) {
    fs::create_directories(folder / "instance.lock");
    EXPECT_EXIT(shell::claim_data_folder(folder), testing::ExitedWithCode(101),
                testing::Eq("Brindlet cannot keep its data in " + folder.string() + ": cannot open " +
                            (folder / "instance.lock").string() + ": Is a directory\n"));
}

// claim_data_folder also accepts an unresolved path as a std::unexpected. Its text ends a
// different message, still with exit 101.
TEST_F(DataFolder, ThatCannotBeResolvedEndsTheStartWith101) {
    EXPECT_EXIT(shell::claim_data_folder(std::unexpected(std::string("no home folder"))),
                testing::ExitedWithCode(101),
                testing::Eq("Brindlet has no folder to keep its data in: no home folder\n"));
}

// One second-start row: the request received, the widget's visibility before, a fake operation to
// fail (an empty name fails nothing), the calls expected in order, both windows' visibility after,
// and whether the onboarding flag ends up set.
struct SecondStartCase {
    const char* name;
    const char* request;
    bool widget_visible;
    const char* failing;
    Log log;
    bool widget_after, dashboard_after, tour;
};

void PrintTo(const SecondStartCase& c, std::ostream* os) { *os << c.name; }

class SecondStart : public ShellTest, public testing::WithParamInterface<SecondStartCase> {};

TEST_P(SecondStart, ShowsTheWidgetOrOpensTheTourAsAStartWithTheFlag) {
    const auto& c = GetParam();
    widget().visible = c.widget_visible;
    // Only a non-empty name reaches app.fail; its first character is what gets tested.
    if (*c.failing) app.fail(c.failing, "no");
    shell::handle_second_start(app, c.request);
    EXPECT_EQ(app.log(), c.log);
    EXPECT_EQ(widget().visible, c.widget_after);
    EXPECT_EQ(dashboard().visible, c.dashboard_after);
    EXPECT_EQ(shell::is_onboard_flag(), c.tour);
}

// A plain second start shows and focuses the widget without first asking whether it is visible.
const Log show = {"widget.show", "widget.set_focus"};
// An onboarding request reloads, centres, shows, unminimizes and focuses the dashboard, then hides
// the widget.
const Log tour = {"main.reload", "main.center", "main.show", "main.unminimize", "main.set_focus", "widget.hide"};

// When widget.show fails, the widget stays hidden but set_focus is still called. Any request other
// than "onboard" just shows the widget. A failing main.reload does not stop the remaining tour
// steps or the flag.
INSTANTIATE_TEST_SUITE_P(
    Table, SecondStart,
    testing::Values(SecondStartCase{"hidden", "", false, "", show, true, false, false},
                    SecondStartCase{"shown", "", true, "", show, true, false, false},
                    SecondStartCase{"show_fails_focus_still_asked", "", false, "widget.show", show, false, false, false},
                    SecondStartCase{"other_request_shows", "tour", false, "", show, true, false, false},
                    SecondStartCase{"onboard", "onboard", true, "", tour, false, true, true},
                    SecondStartCase{"onboard_reload_fails_rest_done", "onboard", true, "main.reload", tour, false,
                                    true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// With the widget window removed, a plain request logs nothing; with the main window removed too,
// an onboarding request also logs nothing.
TEST_F(ShellTest, ASecondStartWithoutItsWindowsDoesNothing) {
    app.remove_window("widget");
    shell::handle_second_start(app, "");
    app.remove_window("main");
    shell::handle_second_start(app, "onboard");
    EXPECT_EQ(app.log(), Log{});
}

}  // namespace
