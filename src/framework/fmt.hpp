#pragma once

// Fills each "{}" of a pattern with the next argument (g++ 12 has no <format>).

#include <string>
#include <string_view>

namespace framework {

inline void fill_next(std::string& out, std::string_view& pattern) {
    const auto at = pattern.find("{}");
    out += pattern.substr(0, at);
    pattern.remove_prefix(at == std::string_view::npos ? pattern.size() : at);
}

template <class... Args>
std::string fmt(std::string_view pattern, const Args&... args) {
    std::string out;
    ((fill_next(out, pattern), out += std::string_view(args), pattern.remove_prefix(pattern.empty() ? 0 : 2)), ...);
    out += pattern;
    return out;
}

}  // namespace framework
