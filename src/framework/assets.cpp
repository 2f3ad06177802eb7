/*
 * Decodes an embedded brotli asset only when it is read, and maps a path's extension to the
 * content type it is served with.
 */
#include "framework/assets.hpp"

#include <brotli/decode.h>

#include <array>
#include <utility>

namespace framework {

std::optional<std::vector<std::uint8_t>> AssetSet::read(std::string_view path) const {
    const AssetEntry* entry = find(path);
    if (!entry) return std::nullopt;
    std::vector<std::uint8_t> bytes(entry->decoded_size);
    // Goes in as the buffer's capacity and comes back as the count of bytes written, which must
    // equal the recorded size exactly.
    std::size_t size = bytes.size();
    // The buffer is exactly the recorded size, so a stream that decodes to more fails.
    if (BrotliDecoderDecompress(entry->stream_size, entry->stream, &size, bytes.data()) != BROTLI_DECODER_RESULT_SUCCESS ||
        size != entry->decoded_size)
        return std::nullopt;
    return bytes;
}

std::string_view content_type(std::string_view path) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 14> types{{
        {".html", "text/html"},
        {".js", "text/javascript"},
        {".mjs", "text/javascript"},
        {".css", "text/css"},
        {".json", "application/json"},
        {".png", "image/png"},
        {".gif", "image/gif"},
        {".jpg", "image/jpeg"},
        {".svg", "image/svg+xml"},
        {".ico", "image/x-icon"},
        {".webp", "image/webp"},
        {".woff2", "font/woff2"},
        {".mp3", "audio/mpeg"},
        {".wav", "audio/wav"},
    }};
    // Only a dot after the last slash counts, so "/a.b/file" has no extension; matching is exact
    // and case-sensitive, so "x.HTML" or "x.js.map" falls back to octet-stream.
    const auto slash = path.rfind('/');
    const auto dot = path.rfind('.');
    if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash))
        for (const auto& [ext, type] : types)
            if (path.substr(dot) == ext) return type;
    return "application/octet-stream";
}

}  // namespace framework
