#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace framework {

// One file of the built page as the executable stores it: a brotli stream.
struct AssetEntry {
    const char* path;
    const unsigned char* stream;
    std::size_t stream_size;
    std::size_t decoded_size;
};

// The page's files, compiled into the executable. Read-only; safe to share between threads.
class AssetSet {
public:
    using Lookup = const AssetEntry* (*)(std::string_view path);

    AssetSet(Lookup lookup, std::span<const std::string_view> paths, std::span<const std::string_view> script_hashes,
             std::map<std::string, std::vector<std::string>> page_script_hashes)
        : lookup_(lookup), paths_(paths), script_hashes_(script_hashes),
          page_script_hashes_(std::move(page_script_hashes)) {}

    // The entry of exactly this path (no normalisation of any kind), or null.
    const AssetEntry* find(std::string_view path) const { return lookup_(path); }

    // The decoded bytes, or nothing when the path is not in the set or its stream is damaged.
    std::optional<std::vector<std::uint8_t>> read(std::string_view path) const;

    // Every path, sorted.
    std::span<const std::string_view> paths() const { return paths_; }
    // "'sha256-…'" of each script's decoded bytes, in path order.
    std::span<const std::string_view> script_hashes() const { return script_hashes_; }
    // Hashes of the inline scripts of each HTML page; the page has none.
    const std::map<std::string, std::vector<std::string>>& page_script_hashes() const { return page_script_hashes_; }

private:
    Lookup lookup_;
    std::span<const std::string_view> paths_;
    std::span<const std::string_view> script_hashes_;
    std::map<std::string, std::vector<std::string>> page_script_hashes_;
};

// The set generated from the built page at build time.
AssetSet embedded_assets();

// The content type a file is served with, by its extension.
std::string_view content_type(std::string_view path);

}  // namespace framework
