#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// Replaces `path` with exactly `content`: written to a temporary file in the same folder, flushed
// to disk, then renamed over the target, so a crash leaves either the old file or the new one,
// never a torn one. The error is a readable description.
std::expected<void, std::string> write_file_atomically(const std::filesystem::path& path, std::string_view content);

}  // namespace platform
