// Any shortcut text: it is either read as a shortcut with a key, or refused with an error that
// quotes the text exactly as it came in.
#include "fake/fake_framework.hpp"
#include "shell/shortcut.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    fake::FakeApp app;
    const auto parsed = shell::parse_shortcut(app.global_shortcut(), text);
    if (parsed) {
        if (parsed->key.empty()) __builtin_trap();
    } else if (!parsed.error().starts_with("Could not parse '" + std::string(text) + "': ")) {
        __builtin_trap();
    }
    return 0;
}
