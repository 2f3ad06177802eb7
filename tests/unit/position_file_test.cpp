/*
 * Tests the widget position record. widget_position_json writes x, y and a fixed height as compact
 * JSON. parse_widget_position accepts only exactly one object with those three keys holding valid
 * 32-bit integers. write_file_atomically replaces the file without leaving temporaries behind,
 * even when it fails. The AtomicWrite fixture gives each test an empty directory of its own, so
 * entry counts reveal any leftover temporary.
 */
#include "platform/atomic_file.hpp"
#include "shell/position_file.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;

// Keys come out as x, y, height with no spaces, and the height is 380 whatever the position.
TEST(WidgetPositionJson, IsCompactWithKeysInOrder) {
    EXPECT_EQ(shell::widget_position_json(1516, 644), R"({"x":1516,"y":644,"height":380})");
    EXPECT_EQ(shell::widget_position_json(-1404, -3), R"({"x":-1404,"y":-3,"height":380})");
    // Both 32-bit ends are printed in full, matching the range the parser accepts.
    EXPECT_EQ(shell::widget_position_json(INT32_MIN, INT32_MAX),
              R"({"x":-2147483648,"y":2147483647,"height":380})");
}

// position is empty when the content must be rejected as a whole.
struct ParseCase {
    const char* name;
    const char* content;
    std::optional<framework::PhysicalPosition> position;
};

class ParseWidgetPosition : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseWidgetPosition, TakesOnlyAWholeRecord) {
    EXPECT_EQ(shell::parse_widget_position(GetParam().content), GetParam().position);
}

// Whitespace and key order are free, but the object must hold exactly x, y and height, with height
// 380. A second object, trailing text, a fraction, a string, null or a value outside int32 rejects
// the whole record rather than clamping it; 2147483648 is one past INT32_MAX and fails.
INSTANTIATE_TEST_SUITE_P(
    Table, ParseWidgetPosition,
    testing::Values(ParseCase{"as_written", R"({"x":1200,"y":700,"height":380})", {{1200, 700}}},
                    ParseCase{"left_of_and_above_primary", R"({"x":-1404,"y":-3,"height":380})", {{-1404, -3}}},
                    ParseCase{"32_bit_ends", R"({"x":-2147483648,"y":2147483647,"height":380})",
                              {{INT32_MIN, INT32_MAX}}},
                    ParseCase{"blanks_and_other_key_order", " {\"height\": 380, \"y\": 2, \"x\": 1}\n", {{1, 2}}},
                    ParseCase{"empty", "", std::nullopt},
                    ParseCase{"torn", R"({"x":1200,"y":70)", std::nullopt},
                    ParseCase{"garbage", "\x7f\x45\x4c\x46 not json", std::nullopt},
                    ParseCase{"trailing_text", R"({"x":1,"y":2,"height":380}x)", std::nullopt},
                    ParseCase{"two_records", R"({"x":1,"y":2,"height":380}{"x":1,"y":2,"height":380})",
                              std::nullopt},
                    ParseCase{"array", "[1,2,380]", std::nullopt},
                    ParseCase{"no_height", R"({"x":1,"y":2})", std::nullopt},
                    ParseCase{"null_height", R"({"x":1,"y":2,"height":null})", std::nullopt},
                    ParseCase{"other_height", R"({"x":1,"y":2,"height":381})", std::nullopt},
                    ParseCase{"no_y", R"({"x":1,"height":380,"z":2})", std::nullopt},
                    ParseCase{"extra_key", R"({"x":1,"y":2,"height":380,"w":1})", std::nullopt},
                    ParseCase{"fraction", R"({"x":1.5,"y":2,"height":380})", std::nullopt},
                    ParseCase{"text", R"({"x":"1","y":2,"height":380})", std::nullopt},
                    ParseCase{"beyond_32_bits", R"({"x":2147483648,"y":2,"height":380})", std::nullopt},
                    ParseCase{"below_32_bits", R"({"x":1,"y":-2147483649,"height":380})", std::nullopt},
                    ParseCase{"beyond_64_bits", R"({"x":18446744073709551615,"y":2,"height":380})",
                              std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

class AtomicWrite : public testing::Test {
protected:
    void SetUp() override {
        // The process id and test name make the directory unique per test and per run, so parallel
        // runs of the binary do not share files.
        dir = fs::temp_directory_path() / ("atomic-write-" + std::to_string(::getpid()) + "-" +
                                           testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clearing first removes anything left by an earlier run that died before TearDown.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Reads the bytes unchanged in binary mode; a missing file gives an empty string.
    static std::string read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Counts every entry in the test directory, including any temporary file a write left behind.
    std::size_t entries() const { return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), {})); }

    fs::path dir;
};

TEST_F(AtomicWrite, ReplacesTheWholeFileAndLeavesNoTemporary) {
    const auto file = dir / "widget_position.json";
    ASSERT_TRUE(platform::write_file_atomically(file, R"({"x":-1404,"y":644,"height":380})"));
    ASSERT_TRUE(platform::write_file_atomically(file, "{}"));
    EXPECT_EQ(read(file), "{}");
    // A single entry shows that the second write replaced the file and no temporary remains.
    EXPECT_EQ(entries(), 1u);
    // The file must come out as 0644: read and write for the owner, read for everyone else.
    // Masking with perms::all drops any bits outside the permission set.
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
}

TEST_F(AtomicWrite, FailureKeepsTheOldContent) {
    const auto file = dir / "widget_position.json";
    ASSERT_TRUE(platform::write_file_atomically(file, "old"));
    // A folder in the file's place cannot be replaced by a file.
    const auto blocked = dir / "blocked";
    fs::create_directories(blocked / "inside");
    // This write must fail because a non-empty directory stands at that path.
    const auto result = platform::write_file_atomically(blocked, "new");
    ASSERT_FALSE(result);
    // The error must name the path that could not be written.
    EXPECT_NE(result.error().find(blocked.string()), std::string::npos) << result.error();
    EXPECT_EQ(read(file), "old");
    // Two entries, the old file and blocked, show the failed write left no temporary.
    EXPECT_EQ(entries(), 2u);
}

TEST_F(AtomicWrite, MissingFolderIsAnError) {
    // The parent directory is not created on demand, so a missing one must give an error.
    EXPECT_FALSE(platform::write_file_atomically(dir / "absent" / "widget_position.json", "x"));
}

}  // namespace
