// Any request path against the embedded asset set: the perfect-hash lookup answers exactly the
// listed paths, every listed file decodes, and a content type is always found.
#include "framework/assets.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const framework::AssetSet assets = framework::embedded_assets();
    const std::string_view path(reinterpret_cast<const char*>(data), size);

    const framework::AssetEntry* entry = assets.find(path);
    const bool listed = std::binary_search(assets.paths().begin(), assets.paths().end(), path);
    if ((entry != nullptr) != listed) __builtin_trap();
    if (entry && (std::string_view(entry->path) != path || !assets.read(path))) __builtin_trap();
    if (framework::content_type(path).empty()) __builtin_trap();
    return 0;
}
