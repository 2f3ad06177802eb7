#pragma once

#include <expected>
#include <filesystem>
#include <string>

namespace platform {

// Makes `folder` with every missing parent and checks that a file can be made in it, by making
// one and removing it again. The error is the system's reason, as strerror words it.
std::expected<void, std::string> make_writable_folder(const std::filesystem::path& folder);

}  // namespace platform
