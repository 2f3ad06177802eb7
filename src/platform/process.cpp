/*
 * Reads facts about this process from /proc and the environment.
 */
#include "platform/process.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace platform {

std::vector<std::string> process_arguments() {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    const std::string all{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<std::string> arguments;
    // Arguments end in NUL bytes: "a\0\0b\0" gives "a", "", "b". A last piece without a NUL is
    // still kept.
    for (std::size_t start = 0; start < all.size();) {
        const std::size_t end = all.find('\0', start);
        const std::size_t stop = end == std::string::npos ? all.size() : end;
        arguments.emplace_back(all, start, stop - start);
        start = stop + 1;
    }
    return arguments;
}

bool has_child_processes() {
    // Each thread lists the children it started.
    std::error_code error;
    // With the error_code form, an unreadable /proc gives an empty loop and the answer false.
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
        std::ifstream children(task.path() / "children");
        char first = 0;
        // Extraction skips whitespace, so any other character means at least one child id is
        // listed.
        if (children >> first) return true;
    }
    return false;
}

std::optional<std::string> environment_variable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

}  // namespace platform
