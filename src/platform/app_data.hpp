#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// The per-user folder of an application's data: $XDG_DATA_HOME/<identifier>, where an unset or
// relative $XDG_DATA_HOME means ~/.local/share. It is not created here.
std::expected<std::filesystem::path, std::string> app_data_dir(std::string_view identifier);

}  // namespace platform
