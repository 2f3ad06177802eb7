// Opening an address with the desktop's default handler, in a process whose XDG folders name a
// stand-in browser that records what it was given.
#include "platform/open_url.hpp"
#include "platform/process.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class DefaultHandler : public testing::Test {
protected:
    static void SetUpTestSuite() {
        root() = fs::temp_directory_path() / ("brindlet-open-" + std::to_string(::getpid()));
        fs::create_directories(root() / "data" / "applications");
        fs::create_directories(root() / "config");
        const auto browser = root() / "browser";
        // Its environment first, then its arguments written aside and renamed, so that file appears
        // whole and last.
        const auto opened = (root() / "opened").string();
        std::ofstream(browser) << "#!/bin/sh\nenv > \"" << opened << ".env\"\nprintf '%s|%s' \"$#\" \"$1\" > \"" << opened
                               << ".part\" && mv \"" << opened << ".part\" \"" << opened << "\"\n";
        fs::permissions(browser, fs::perms::owner_all);
        std::ofstream(root() / "data" / "applications" / "stand-in-browser.desktop")
            << "[Desktop Entry]\nType=Application\nName=Stand-in\nExec=" << browser.string()
            << " %u\nMimeType=x-scheme-handler/https;\n";
        std::ofstream(root() / "config" / "mimeapps.list")
            << "[Default Applications]\nx-scheme-handler/https=stand-in-browser.desktop\n";
        ::setenv("XDG_DATA_HOME", (root() / "data").c_str(), 1);
        ::setenv("XDG_DATA_DIRS", (root() / "data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (root() / "config").c_str(), 1);
        ::setenv("XDG_CONFIG_DIRS", (root() / "config").c_str(), 1);
    }
    static void TearDownTestSuite() { fs::remove_all(root()); }
    static fs::path& root() {
        static fs::path path;
        return path;
    }
    struct Launch {
        std::string arguments;
        std::string environment;
    };
    // What the stand-in browser was given; cleared for the next launch.
    static Launch opened() {
        const auto file = root() / "opened";
        const auto environment = root() / "opened.env";
        // A hang guard of a minute: the handler is started asynchronously.
        for (int i = 0; i < 6000 && !fs::exists(file); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const Launch launch{contents(file), contents(environment)};
        fs::remove(file);
        fs::remove(environment);
        return launch;
    }
    static std::string contents(const fs::path& file) {
        std::ifstream in(file);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

TEST_F(DefaultHandler, GetsTheAddressAsOneArgumentWithoutAShell) {
    // Quotes, ";", "&" and "$(...)" are all legal in a URL and mean something to a shell.
    const std::string address = "https://example.com/?q=';id;'&x=$(id)#a'b";
    ASSERT_TRUE(platform::is_web_address(address));
    EXPECT_GT(platform::open_with_default_handler(address), 32u);
    EXPECT_EQ(opened().arguments, "1|" + address);
}

TEST_F(DefaultHandler, GetsTheUsersEnvironmentWithoutWhatTheProgramSetForItself) {
    ::setenv("WEBKIT_SKIA_ENABLE_CPU_RENDERING", "1", 1);
    platform::set_own_variable("LP_NUM_THREADS", "0");
    EXPECT_GT(platform::open_with_default_handler("https://example.com/"), 32u);
    const auto environment = "\n" + opened().environment;
    EXPECT_NE(environment.find("\nWEBKIT_SKIA_ENABLE_CPU_RENDERING=1\n"), std::string::npos) << environment;
    EXPECT_EQ(environment.find("\nLP_NUM_THREADS="), std::string::npos) << environment;
    EXPECT_EQ(std::getenv("LP_NUM_THREADS"), std::string("0"));
}

TEST_F(DefaultHandler, NoHandlerForTheSchemeIsAShellErrorCode) {
    EXPECT_LE(platform::open_with_default_handler("http://example.com/"), 32u);
}

}  // namespace
