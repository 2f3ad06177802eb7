#include "platform/atomic_file.hpp"
#include "shell/position_file.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;

TEST(WidgetPositionJson, IsCompactWithKeysInOrder) {
    EXPECT_EQ(shell::widget_position_json(1516, 644), R"({"x":1516,"y":644,"height":380})");
    EXPECT_EQ(shell::widget_position_json(-1404, -3), R"({"x":-1404,"y":-3,"height":380})");
    EXPECT_EQ(shell::widget_position_json(INT32_MIN, INT32_MAX),
              R"({"x":-2147483648,"y":2147483647,"height":380})");
}

class AtomicWrite : public testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("atomic-write-" + std::to_string(::getpid()) + "-" +
                                           testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    static std::string read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::size_t entries() const { return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), {})); }

    fs::path dir;
};

TEST_F(AtomicWrite, ReplacesTheWholeFileAndLeavesNoTemporary) {
    const auto file = dir / "widget_position.json";
    ASSERT_TRUE(platform::write_file_atomically(file, R"({"x":-1404,"y":644,"height":380})"));
    ASSERT_TRUE(platform::write_file_atomically(file, "{}"));
    EXPECT_EQ(read(file), "{}");
    EXPECT_EQ(entries(), 1u);
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
}

TEST_F(AtomicWrite, FailureKeepsTheOldContent) {
    const auto file = dir / "widget_position.json";
    ASSERT_TRUE(platform::write_file_atomically(file, "old"));
    // A folder in the file's place cannot be replaced by a file.
    const auto blocked = dir / "blocked";
    fs::create_directories(blocked / "inside");
    const auto result = platform::write_file_atomically(blocked, "new");
    ASSERT_FALSE(result);
    EXPECT_NE(result.error().find(blocked.string()), std::string::npos) << result.error();
    EXPECT_EQ(read(file), "old");
    EXPECT_EQ(entries(), 2u);
}

TEST_F(AtomicWrite, MissingFolderIsAnError) {
    EXPECT_FALSE(platform::write_file_atomically(dir / "absent" / "widget_position.json", "x"));
}

}  // namespace
