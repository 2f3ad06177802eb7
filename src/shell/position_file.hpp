#pragma once

#include "framework/app.hpp"

#include <cstdint>
#include <string>

namespace shell {

// The position file's content: compact JSON, keys x, y, height in that order, no line break.
// The height is the widget window's configured height, never measured.
std::string widget_position_json(std::int32_t x, std::int32_t y);

// Records the widget's outer position (physical pixels) in `widget_position.json` in the app-data
// folder, replacing the file atomically. The file is written, never read. Failures are dropped.
void save_widget_position(framework::App& app, std::int32_t x, std::int32_t y);

// Body of the command: the default placement, then the position the window reports, so the
// file ends with where the window really is. Nothing happens without a widget.
void reset_widget_position(framework::App& app);

}  // namespace shell
