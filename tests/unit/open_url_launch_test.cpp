// Opening an address with the desktop's default handler, in a process whose XDG folders name a
// stand-in browser that records what it was given.
#include "platform/open_url.hpp"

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
        // Written aside and renamed, so the file appears whole.
        const auto opened = (root() / "opened").string();
        std::ofstream(browser) << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"" << opened << ".part\" && mv \"" << opened
                               << ".part\" \"" << opened << "\"\n";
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
    static std::string opened() {
        const auto file = root() / "opened";
        // A hang guard of a minute: the handler is started asynchronously.
        for (int i = 0; i < 6000 && !fs::exists(file); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(file);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

TEST_F(DefaultHandler, GetsTheAddressAsOneArgumentWithoutAShell) {
    // Quotes, ";", "&" and "$(...)" are all legal in a URL and mean something to a shell.
    const std::string address = "https://example.com/?q=';id;'&x=$(id)#a'b";
    ASSERT_TRUE(platform::is_web_address(address));
    EXPECT_GT(platform::open_with_default_handler(address), 32u);
    EXPECT_EQ(opened(), "1|" + address);
}

TEST_F(DefaultHandler, NoHandlerForTheSchemeIsAShellErrorCode) {
    EXPECT_LE(platform::open_with_default_handler("http://example.com/"), 32u);
}

}  // namespace
