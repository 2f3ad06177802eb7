#include "platform/process.hpp"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace platform {

std::vector<std::string> process_arguments() {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    const std::string all{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<std::string> arguments;
    for (std::size_t start = 0; start < all.size();) {
        const std::size_t end = all.find('\0', start);
        const std::size_t stop = end == std::string::npos ? all.size() : end;
        arguments.emplace_back(all, start, stop - start);
        start = stop + 1;
    }
    return arguments;
}

std::optional<std::string> environment_variable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

std::vector<int> running_children(std::string_view prefix) {
    std::vector<int> children;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        // "pid (comm) state ppid ...": the name in brackets may itself hold spaces and brackets.
        std::ifstream in(entry.path() / "stat");
        const std::string stat{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const auto close = stat.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(stat.substr(close + 1));
        char state = 0;
        int parent = 0;
        if (!(rest >> state >> parent) || parent != ::getpid() || state == 'Z' || state == 'X') continue;
        std::error_code unreadable;
        const auto program = std::filesystem::read_symlink(entry.path() / "exe", unreadable).filename().string();
        if (!unreadable && program.starts_with(prefix)) children.push_back(std::stoi(name));
    }
    return children;
}

namespace {

std::vector<std::string>& own_names() {
    static std::vector<std::string> names;
    return names;
}

}  // namespace

void set_own_variable(const std::string& name, const std::string& value) {
    ::setenv(name.c_str(), value.c_str(), 1);
    own_names().push_back(name);
}

const std::vector<std::string>& own_variables() { return own_names(); }

}  // namespace platform
