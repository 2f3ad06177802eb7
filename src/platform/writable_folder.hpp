#pragma once

#include <expected>
#include <filesystem>
#include <string>

namespace platform {

// Makes `folder` with every missing parent, each readable by its owner only (0700, as XDG asks of
// the folders it names), and takes group and others' access from an existing `folder`. The error
// is the system's reason, as strerror words it.
std::expected<void, std::string> make_private_folder(const std::filesystem::path& folder);

// A private folder (above) in which a file can be made, checked by making one and removing it.
std::expected<void, std::string> make_writable_folder(const std::filesystem::path& folder);

}  // namespace platform
