#include "shell/position_file.hpp"

#include "platform/atomic_file.hpp"
#include "shell/placement.hpp"

#include <nlohmann/json.hpp>

#include <system_error>

namespace shell {

std::string widget_position_json(std::int32_t x, std::int32_t y) {
    constexpr std::uint32_t widget_height = 380;
    nlohmann::ordered_json record;
    record["x"] = x;
    record["y"] = y;
    record["height"] = widget_height;
    return record.dump();
}

void save_widget_position(framework::App& app, std::int32_t x, std::int32_t y) {
    const auto folder = app.app_data_dir();
    if (!folder) return;
    std::error_code ignored;
    std::filesystem::create_directories(*folder, ignored);
    (void)platform::write_file_atomically(*folder / "widget_position.json", widget_position_json(x, y));
}

void reset_widget_position(framework::App& app) {
    const auto widget = app.get_window("widget");
    if (!widget) return;
    place_widget_default(*widget);
    if (const auto position = widget->outer_position()) save_widget_position(app, position->x, position->y);
}

}  // namespace shell
