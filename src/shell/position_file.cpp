/*
 * Reads and writes the widget's position record as JSON in the app-data folder.
 * save_widget_position writes the text from widget_position_json atomically, and
 * load_widget_position reads the whole file back through parse_widget_position, which accepts only
 * a record of that shape. reset_widget_position links the file to placement by saving the position
 * the window reports after place_widget_default.
 */
#include "shell/position_file.hpp"

#include "platform/atomic_file.hpp"
#include "shell/placement.hpp"

#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <limits>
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

std::optional<framework::PhysicalPosition> parse_widget_position(std::string_view content) {
    // With exceptions off, malformed text yields a discarded value, which is not an object, so the
    // next check refuses it. The size check refuses any extra key.
    const auto record = nlohmann::json::parse(content, nullptr, false);
    if (!record.is_object() || record.size() != 3) return std::nullopt;
    // Compared in the type the parser chose, so numbers beyond 32 bits are refused, not wrapped.
    const auto integer = [&](const char* key) -> std::optional<std::int32_t> {
        const auto it = record.find(key);
        if (it == record.end() || !it->is_number_integer()) return std::nullopt;
        constexpr auto low = std::numeric_limits<std::int32_t>::min();
        constexpr auto high = std::numeric_limits<std::int32_t>::max();
        // Example: 4294967296 is stored unsigned and exceeds the int32 maximum, so it is refused;
        // -5 is stored signed and passes.
        if (it->is_number_unsigned() ? it->get<std::uint64_t>() > std::uint64_t(high)
                                     : it->get<std::int64_t>() < low || it->get<std::int64_t>() > high)
            return std::nullopt;
        return it->get<std::int32_t>();
    };
    const auto x = integer("x");
    const auto y = integer("y");
    // A missing or non-integer height gives nullopt, which never equals 380, so such a record is
    // refused too.
    if (!x || !y || integer("height") != 380) return std::nullopt;
    return framework::PhysicalPosition{*x, *y};
}

void save_widget_position(framework::App& app, std::int32_t x, std::int32_t y) {
    const auto folder = app.app_data_dir();
    if (!folder) return;
    std::error_code ignored;
    std::filesystem::create_directories(*folder, ignored);
    (void)platform::write_file_atomically(*folder / "widget_position.json", widget_position_json(x, y));
}

std::optional<framework::PhysicalPosition> load_widget_position(framework::App& app) {
    const auto folder = app.app_data_dir();
    if (!folder) return std::nullopt;
    std::ifstream in(*folder / "widget_position.json", std::ios::binary);
    if (!in) return std::nullopt;
    const std::string content{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return parse_widget_position(content);
}

void reset_widget_position(framework::App& app) {
    const auto widget = app.get_window("widget");
    if (!widget) return;
    place_widget_default(*widget);
    // place_widget_default has already recorded the corner; this second save overwrites it with
    // the position the window reports after the move.
    if (const auto position = widget->outer_position()) save_widget_position(app, position->x, position->y);
}

}  // namespace shell
