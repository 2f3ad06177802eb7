#include "shell/single_instance.hpp"
#include "shell_fixture.hpp"

#include <gmock/gmock.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using Log = std::vector<std::string>;

// A scratch folder short enough for a socket address, holding the data folder.
class DataFolder : public testing::Test {
protected:
    void SetUp() override {
        char name[] = "/tmp/brindlet-claim-XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        base = name;
        folder = base / "com.brindlet.app";
    }
    void TearDown() override {
        if (immutable) set_immutable(folder, false);
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(base, ignored);
    }

    // Makes an existing folder refuse new files, for root too; false when this system cannot.
    bool make_unwritable(const fs::path& path) {
        immutable = ::geteuid() == 0 && set_immutable(path, true);
        if (!immutable) fs::permissions(path, fs::perms::owner_write, fs::perm_options::remove);
        const auto probe = path / "probe";
        const bool refused = !std::ofstream(probe);
        fs::remove(probe, ignored);
        return refused;
    }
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
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, socket.c_str(), sizeof address.sun_path - 1);
        EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(::listen(fd, 4), 0);
        return fd;
    }
    static bool knocked(int listening) {
        const int connection = ::accept4(listening, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) return false;
        ::close(connection);
        return true;
    }

    fs::path base, folder;
    bool immutable = false;
    std::error_code ignored;
};

TEST_F(DataFolder, IsMadeWithItsParentsAndLeftWithOnlyTheLock) {
    folder = base / "a" / "b" / "com.brindlet.app";
    const auto claim = shell::claim_data_folder(folder);
    EXPECT_EQ(claim.hand_over, folder / "instance.sock");
    std::vector<fs::path> entries(fs::directory_iterator(folder), {});
    EXPECT_THAT(entries, testing::ElementsAre(folder / "instance.lock"));
    for (const auto& made : {base / "a", base / "a" / "b", folder})
        EXPECT_EQ(fs::status(made).permissions(), fs::perms(0700)) << made;
}

TEST_F(DataFolder, ThatOthersCouldReadIsMadePrivate) {
    fs::create_directories(folder);
    fs::permissions(folder, fs::perms(0755));
    (void)shell::claim_data_folder(folder);
    EXPECT_EQ(fs::status(folder).permissions(), fs::perms(0700));
}

TEST_F(DataFolder, ASecondClaimKnocksSaysSoAndEndsWith0UntilTheFirstIsGone) {
    {
        const auto first = shell::claim_data_folder(folder);
        const int listening = listen_at(*first.hand_over);
        EXPECT_EXIT(shell::claim_data_folder(folder), testing::ExitedWithCode(0),
                    testing::Eq("Brindlet is already running\n"));
        EXPECT_TRUE(knocked(listening));
        ::close(listening);
    }
    // A program that ended, however it ended, holds the folder no more.
    EXPECT_TRUE(shell::claim_data_folder(folder).hand_over);
}

TEST_F(DataFolder, TooLongForASocketAddressHasNoHandOver) {
    folder = base / std::string(100, 'd') / "com.brindlet.app";
    EXPECT_FALSE(shell::claim_data_folder(folder).hand_over);
}

TEST_F(DataFolder, UnderARegularFileEndsTheStartWith101) {
    std::ofstream(base / "data") << "x";
    folder = base / "data" / "com.brindlet.app";
    EXPECT_EXIT(shell::claim_data_folder(folder), testing::ExitedWithCode(101),
                testing::Eq("Brindlet cannot keep its data in " + folder.string() + ": Not a directory\n"));
}

TEST_F(DataFolder, ThatIsARegularFileEndsTheStartWith101) {
    std::ofstream(folder) << "x";
    EXPECT_EXIT(shell::claim_data_folder(folder), testing::ExitedWithCode(101),
                testing::Eq("Brindlet cannot keep its data in " + folder.string() + ": Not a directory\n"));
}

TEST_F(DataFolder, ThatRefusesNewFilesEndsTheStartWith101) {
    fs::create_directories(folder);
    if (!make_unwritable(folder)) GTEST_SKIP() << "no way to make a folder unwritable here";
    EXPECT_EXIT(shell::claim_data_folder(folder), testing::ExitedWithCode(101),
                testing::MatchesRegex("Brindlet cannot keep its data in " + folder.string() +
                                      ": (Operation not permitted|Permission denied)\n"));
}

TEST_F(DataFolder, WhoseLockCannotBeOpenedEndsTheStartWith101) {
    fs::create_directories(folder / "instance.lock");
    EXPECT_EXIT(shell::claim_data_folder(folder), testing::ExitedWithCode(101),
                testing::Eq("Brindlet cannot keep its data in " + folder.string() + ": cannot open " +
                            (folder / "instance.lock").string() + ": Is a directory\n"));
}

TEST_F(DataFolder, ThatCannotBeResolvedEndsTheStartWith101) {
    EXPECT_EXIT(shell::claim_data_folder(std::unexpected(std::string("no home folder"))),
                testing::ExitedWithCode(101),
                testing::Eq("Brindlet has no folder to keep its data in: no home folder\n"));
}

struct SecondStartCase {
    const char* name;
    bool widget_visible;
    const char* failing;
    Log log;
};

void PrintTo(const SecondStartCase& c, std::ostream* os) { *os << c.name; }

class SecondStart : public ShellTest, public testing::WithParamInterface<SecondStartCase> {};

TEST_P(SecondStart, ShowsAndFocusesTheWidgetNeverHidesIt) {
    widget().visible = GetParam().widget_visible;
    if (*GetParam().failing) app.fail(GetParam().failing, "no");
    shell::handle_second_start(app);
    EXPECT_EQ(app.log(), GetParam().log);
    EXPECT_EQ(widget().visible, GetParam().widget_visible || !*GetParam().failing);
    EXPECT_FALSE(dashboard().visible);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SecondStart,
    testing::Values(SecondStartCase{"hidden", false, "", {"widget.show", "widget.set_focus"}},
                    SecondStartCase{"shown", true, "", {"widget.show", "widget.set_focus"}},
                    SecondStartCase{"show_fails_focus_still_asked", false, "widget.show",
                                    {"widget.show", "widget.set_focus"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShellTest, ASecondStartWithoutAWidgetDoesNothing) {
    app.remove_window("widget");
    shell::handle_second_start(app);
    EXPECT_EQ(app.log(), Log{});
}

}  // namespace
