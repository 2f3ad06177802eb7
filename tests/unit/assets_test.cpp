/*
 * Checks the asset set embedded in the program. Each listed path resolves and decodes to the size
 * its entry records, and every PNG still has correct chunk checksums after decoding. The recorded
 * script hashes must match SHA-256 digests computed here with GLib, lookup must match only exact
 * paths, and content types must follow the file extension. All tests share one set, loaded on
 * first use.
 */
#include "framework/assets.hpp"

#include <glib.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

const framework::AssetSet& assets() {
    // A function-local static, so embedded_assets() runs once and every test reads the same set.
    static const framework::AssetSet set = framework::embedded_assets();
    return set;
}

// Reads a big-endian 32-bit value, as PNG stores chunk lengths and CRCs; bytes 00 00 00 0D give
// 13.
std::uint32_t be32(const std::uint8_t* p) { return std::uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }

TEST(AssetSet, EveryStreamDecodesToExactlyItsRecordedSize) {
    ASSERT_FALSE(assets().paths().empty());
    for (auto path : assets().paths()) {
        const auto* entry = assets().find(path);
        ASSERT_NE(entry, nullptr) << path;
        EXPECT_EQ(entry->path, path);
        const auto bytes = assets().read(path);
        ASSERT_TRUE(bytes) << path;
        EXPECT_EQ(bytes->size(), entry->decoded_size) << path;
    }
}

TEST(AssetSet, EveryPngChunkChecksumHoldsAfterDecoding) {
    int pngs = 0;
    for (auto path : assets().paths()) {
        if (!path.ends_with(".png")) continue;
        ++pngs;
        // Dereferenced without a check because the first test already requires every listed path
        // to read.
        const auto bytes = *assets().read(path);
        ASSERT_GE(bytes.size(), 8u);
        ASSERT_EQ(std::memcmp(bytes.data(), "\x89PNG\r\n\x1a\n", 8), 0) << path;
        std::size_t at = 8;
        bool ended = false;
        while (!ended) {
            // Twelve bytes is the smallest chunk: 4 length, 4 type, 4 CRC and no data.
            ASSERT_LE(at + 12, bytes.size()) << path;
            const std::uint32_t length = be32(&bytes[at]);
            ASSERT_LE(at + 12 + length, bytes.size()) << path;
            const std::uint32_t crc = be32(&bytes[at + 8 + length]);
            std::uint32_t c = 0xffffffffu;
            // PNG's CRC-32 covers the chunk type and data, from at+4 up to but not including the
            // stored CRC.
            for (std::size_t i = at + 4; i < at + 8 + length; ++i) {
                c ^= bytes[i];
                // One bitwise CRC-32 step. 0u - (c & 1u) is all ones when the low bit is set and
                // zero otherwise, so the polynomial is XORed in only on a set bit.
                for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
            }
            EXPECT_EQ(c ^ 0xffffffffu, crc) << path << " chunk at " << at;
            // The walk stops after the IEND chunk, so bytes after it are never examined.
            ended = std::memcmp(&bytes[at + 4], "IEND", 4) == 0;
            at += 12 + length;
        }
    }
    EXPECT_GT(pngs, 0);
}

TEST(AssetSet, ScriptHashesAreTheSha256OfEachScriptInPathOrder) {
    std::vector<std::string> expected;
    for (auto path : assets().paths()) {
        if (!path.ends_with(".js")) continue;
        const auto bytes = *assets().read(path);
        guint8 digest[32];
        gsize length = sizeof digest;
        GChecksum* sum = g_checksum_new(G_CHECKSUM_SHA256);
        g_checksum_update(sum, bytes.data(), static_cast<gssize>(bytes.size()));
        g_checksum_get_digest(sum, digest, &length);
        g_checksum_free(sum);
        gchar* base64 = g_base64_encode(digest, length);
        // Each hash is wrapped as 'sha256-<base64>' and kept in the order paths() lists the
        // scripts.
        expected.push_back(std::string("'sha256-") + base64 + "'");
        g_free(base64);
    }
    ASSERT_FALSE(expected.empty());
    ASSERT_EQ(assets().script_hashes().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(assets().script_hashes()[i], expected[i]);
        // Length check: 8 for the prefix, 44 for base64 of 32 bytes, and 1 for the closing quote,
        // 53 in all.
        EXPECT_EQ(expected[i].size(), 53u);
    }
    EXPECT_TRUE(assets().page_script_hashes().empty());
}

TEST(AssetSet, LookupIsByTheExactPathOnly) {
    EXPECT_NE(assets().find("/index.html"), nullptr);
    // No normalisation is applied: query strings, missing or extra slashes, dot segments, case
    // changes and percent-escapes all miss.
    for (auto path : {"/index.html?win=widget", "index.html", "/index.html/", "//index.html", "/assets/../index.html",
                      "/./index.html", "/INDEX.HTML", "/index%2ehtml", "", "/", "/no-such-file.js"})
        EXPECT_EQ(assets().find(path), nullptr) << path;
    EXPECT_FALSE(assets().read("/no-such-file.js"));
}

struct TypeCase {
    const char* path;
    const char* type;
};
class ContentType : public testing::TestWithParam<TypeCase> {};

// The cases show that only the final extension counts, so a dot in a folder name is ignored, and
// that matching is case-sensitive.
TEST_P(ContentType, FollowsTheExtension) { EXPECT_EQ(framework::content_type(GetParam().path), GetParam().type); }

INSTANTIATE_TEST_SUITE_P(Table, ContentType,
                         testing::Values(TypeCase{"/index.html", "text/html"},
                                         TypeCase{"/assets/index-x.js", "text/javascript"},
                                         TypeCase{"/assets/index-x.css", "text/css"},
                                         TypeCase{"/logo.png", "image/png"},
                                         TypeCase{"/assets/ballerina-idle.gif", "image/gif"},
                                         TypeCase{"/assets/cat Idle.png", "image/png"},
                                         TypeCase{"/a.d/README", "application/octet-stream"},
                                         TypeCase{"/x.JS", "application/octet-stream"}));

}  // namespace
