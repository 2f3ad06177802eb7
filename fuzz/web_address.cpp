// Any text offered as a link: whatever is accepted is an absolute http or https address with no
// white space, control character or double quote in it.
#include "platform/open_url.hpp"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::ranges::equal(text.substr(0, prefix.size()), prefix, [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == b;
           });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (!platform::is_web_address(text)) return 0;
    if (!starts_with_ignoring_case(text, "http:") && !starts_with_ignoring_case(text, "https:")) __builtin_trap();
    const bool printable = std::ranges::all_of(text, [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return std::isgraph(byte) && byte != '"';
    });
    if (!printable) __builtin_trap();
    return 0;
}
