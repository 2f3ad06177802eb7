#pragma once

#include "framework/app.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace shell {

// The position file's content: compact JSON, keys x, y, height in that order, no line break.
// The height is the widget window's configured height, never measured.
std::string widget_position_json(std::int32_t x, std::int32_t y);

// The position a file's content records, when it is one whole record as `widget_position_json`
// writes it (blanks aside): x and y 32-bit integers, height 380, no other key.
std::optional<framework::PhysicalPosition> parse_widget_position(std::string_view content);

// Records the widget's outer position (physical pixels) in `widget_position.json` in the app-data
// folder, replacing the file atomically. Failures are dropped.
void save_widget_position(framework::App& app, std::int32_t x, std::int32_t y);

// The position the file in the app-data folder records; nothing when it is missing, unreadable
// or not a whole record.
std::optional<framework::PhysicalPosition> load_widget_position(framework::App& app);

// Body of the command: the default placement, then the position the window reports, so the
// file ends with where the window really is. Nothing happens without a widget.
void reset_widget_position(framework::App& app);

}  // namespace shell
