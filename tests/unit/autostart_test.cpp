/*
 * Tests the XDG autostart switch against a private configuration folder. The suite points
 * XDG_CONFIG_HOME at a per-process temp folder before any test runs. Each test clears that folder
 * and builds a fresh Autostart for the product identifier. Tests then check the .desktop entry on
 * disk through enable, disable and is_enabled, including hidden, malformed and blocked entries.
 */
#include "framework/gtk/desktop_entry.hpp"
#include "framework/gtk/facilities.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The desktop reads the configuration folder once per process, so every test here uses the same one.
class XdgAutostart : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // The process id in the folder name keeps parallel test runs from sharing a folder, and
        // setting the variable here comes before any Autostart is built.
        config_home() = fs::temp_directory_path() / ("brindlet-autostart-" + std::to_string(::getpid()));
        ::setenv("XDG_CONFIG_HOME", config_home().c_str(), 1);
    }
    static void TearDownTestSuite() { fs::remove_all(config_home()); }
    // Each test starts with no entry at all, so no test depends on what an earlier one left
    // behind.
    void SetUp() override { fs::remove_all(config_home()); }

    // A function-local static gives the static suite hooks and the instance helpers one shared
    // path.
    static fs::path& config_home() {
        static fs::path path;
        return path;
    }
    fs::path entry() const { return config_home() / "autostart" / "com.brindlet.app.desktop"; }
    std::string entry_text() const {
        std::ifstream in(entry(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    static framework::Identity identity() {
        framework::Identity identity;
        identity.product_name = "Brindlet";
        identity.identifier = "com.brindlet.app";
        return identity;
    }
    // Built per test after SetUpTestSuite has set the variable, with --minimized passed as extra
    // launch arguments.
    std::unique_ptr<framework::Autostart> autostart = framework::gtk::make_autostart(identity(), {"--minimized"});
};

TEST_F(XdgAutostart, EnableWritesAnEntryThatStartsThisProgramMinimized) {
    EXPECT_EQ(autostart->is_enabled(), false);
    ASSERT_TRUE(autostart->enable());
    EXPECT_EQ(entry_text(),
              framework::gtk::autostart_entry_text("Brindlet", fs::read_symlink("/proc/self/exe").string(),
                                                   {"--minimized"}));
    EXPECT_EQ(autostart->is_enabled(), true);
    // Enabling again while already enabled must still succeed.
    ASSERT_TRUE(autostart->enable());
    EXPECT_EQ(autostart->is_enabled(), true);
}

TEST_F(XdgAutostart, DisableRemovesTheEntryAndMayRepeat) {
    ASSERT_TRUE(autostart->enable());
    ASSERT_TRUE(autostart->disable());
    EXPECT_FALSE(fs::exists(entry()));
    EXPECT_EQ(autostart->is_enabled(), false);
    EXPECT_TRUE(autostart->disable());
}

TEST_F(XdgAutostart, AHiddenEntryIsOffUntilEnabledAgain) {
    fs::create_directories(entry().parent_path());
    // Hidden=true is the XDG way to switch an entry off while keeping the file.
    std::ofstream(entry()) << "[Desktop Entry]\nType=Application\nExec=/bin/true\nHidden=true\n";
    EXPECT_EQ(autostart->is_enabled(), false);
    ASSERT_TRUE(autostart->enable());
    EXPECT_EQ(autostart->is_enabled(), true);
}

TEST_F(XdgAutostart, AnUnreadableEntryIsAnError) {
    fs::create_directories(entry().parent_path());
    // The trailing control byte keeps the text from parsing as a key file, and the error message
    // must name the entry's path.
    std::ofstream(entry()) << "not a key file\x01";
    const auto enabled = autostart->is_enabled();
    ASSERT_FALSE(enabled);
    EXPECT_NE(enabled.error().display().find(entry().string()), std::string::npos) << enabled.error().display();
}

// What the dashboard shows after a refused switch: the entry cannot be written, and the state
// still reads as off.
TEST_F(XdgAutostart, AnAutostartFolderThatIsAFileRefusesTheEntryAndReadsOff) {
    fs::create_directories(config_home());
    // A plain file now sits where the autostart folder should be, so the folder cannot be created.
    std::ofstream(entry().parent_path()) << "not a folder";
    const auto enabled = autostart->enable();
    ASSERT_FALSE(enabled);
    EXPECT_NE(enabled.error().display().find(entry().parent_path().string()), std::string::npos)
        << enabled.error().display();
    EXPECT_EQ(autostart->is_enabled(), false);
}

TEST_F(XdgAutostart, AFolderInTheWayIsAnError) {
    // A folder occupies the entry's own path, so neither writing nor removing the entry can
    // succeed.
    fs::create_directories(entry() / "inside");
    EXPECT_FALSE(autostart->enable());
    EXPECT_FALSE(autostart->disable());
}

}  // namespace
