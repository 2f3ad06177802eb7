#pragma once

// A fake application with both windows, a private data folder and the shell's flags at their
// start values, for tests of the shell's behaviour.

#include "fake/fake_framework.hpp"
#include "shell/commands.hpp"
#include "shell/flags.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <unistd.h>

class ShellTest : public testing::Test {
protected:
    void SetUp() override {
        shell::WIDGET_HAS_PET = true;
        shell::WIDGET_SCALE_PERCENT = 100;
        shell::WIDGET_POSITION_TRACKING = false;
        shell::ONBOARD_HANDED_OVER = false;
        const auto* test = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(test->test_suite_name()) + "-" + test->name();
        std::ranges::replace(name, '/', '_');
        data_dir = std::filesystem::temp_directory_path() / ("brindlet-test-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(data_dir);
        app.data_dir = data_folder = data_dir / "com.brindlet.app";
        app.add_window("main");
        auto& widget = app.add_window("widget");
        widget.primary = framework::Monitor{{0, 0}, {1920, 1080}, 1.0};
        widget.monitors = {*widget.primary};
    }
    void TearDown() override { std::filesystem::remove_all(data_dir); }

    fake::FakeWindow& widget() { return app.window("widget"); }
    fake::FakeWindow& dashboard() { return app.window("main"); }

    // The reply of a handled command; nothing when the handler did not take the name.
    std::optional<framework::Reply> invoke(const std::string& name,
                                           std::variant<nlohmann::json, framework::BytesPayload> args =
                                               nlohmann::json::object(),
                                           const std::string& sender = "widget") {
        std::optional<framework::Reply> reply;
        framework::CommandRequest request{name, std::move(args), sender,
                                          [&](framework::Reply r) { reply = std::move(r); }};
        const bool handled = shell::handle_invoke(app, request);
        EXPECT_EQ(handled, reply.has_value()) << name << ": handled must mean answered";
        return reply;
    }

    // The position file's content, or nothing when it was never written (a test may move the data
    // folder, or take it away).
    std::filesystem::path position_file() const {
        return app.data_dir.value_or(data_folder) / "widget_position.json";
    }
    std::optional<std::string> position_file_content() const {
        std::ifstream in(position_file(), std::ios::binary);
        if (!in) return std::nullopt;
        return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fake::FakeApp app;
    std::filesystem::path data_dir;
    std::filesystem::path data_folder;
};
