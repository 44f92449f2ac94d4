/*
 * Turns the content of a tile element into exactly the expected number of raw gids, flip bits
 * included. decodeTmxTiles checks the format first and then picks one of three decoders by
 * encoding; base64 text may also pass through a decompressor before its bytes are joined into
 * gids. The decoders append to the caller's vector and do not clear it. A failure returns false
 * with a sentence fragment in `problem`, and the XML and CSV decoders may by then have appended
 * some gids, so the vector is only meaningful after success.
 */
#include "engine/data/TmxTileData.h"

#include <cstring>
#include <string_view>

#include "engine/data/Codec.h"
#include "engine/data/TextNumbers.h"

namespace engine {

namespace {

constexpr size_t kBytesPerGid = 4;

std::string countProblem(size_t found, size_t expected) {
    return "holds " + std::to_string(found) + " tiles, expected " + std::to_string(expected);
}

// Joins every text and CDATA child, because a comment inside the element splits its text into
// several nodes and reading just the first would lose tiles.
std::string textOf(const pugi::xml_node& node) {
    std::string text;
    for (const pugi::xml_node& child : node.children())
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) text += child.value();
    return text;
}

bool decodeXmlTiles(const pugi::xml_node& node, size_t expected, std::vector<uint32_t>& out,
                    std::string& problem) {
    size_t count = 0;
    for (const pugi::xml_node& tile : node.children("tile")) {
        ++count;
        if (count > expected) continue;  // keep counting for the message, store nothing more
        uint32_t gid = 0;
        const pugi::xml_attribute attr = tile.attribute("gid");
        // A tile without the attribute keeps gid 0, an empty cell; only an attribute that is
        // present and unreadable fails.
        if (attr && !parseUint32(attr.value(), gid)) {
            problem = "has a bad tile gid '" + std::string(attr.value()) + "'";
            return false;
        }
        out.push_back(gid);
    }
    if (count != expected) {
        problem = countProblem(count, expected);
        return false;
    }
    return true;
}

/// Tiled ends every CSV row but the last with a comma; one empty field at the very end is allowed.
bool decodeCsvTiles(std::string_view text, size_t expected, std::vector<uint32_t>& out, std::string& problem) {
    // Trimming comes first so that a final comma followed by a line break is still the last
    // character.
    text = trimBlanks(text);
    if (!text.empty() && text.back() == ',') text.remove_suffix(1);
    size_t count = 0;
    size_t start = 0;
    // `start` may equal the size: "1,2,," loses one comma above, and the empty field after the
    // remaining one still counts as a third tile. Empty text skips the loop and counts as 0 tiles.
    while (!text.empty() && start <= text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string_view::npos) end = text.size();
        ++count;
        if (count <= expected) {
            uint32_t gid = 0;
            const std::string_view field = text.substr(start, end - start);
            if (!parseUint32(field, gid)) {
                // Quotes at most 16 characters, so a long run of junk cannot swell the one-line
                // message.
                problem = "has a bad tile value '" + std::string(trimBlanks(field).substr(0, 16)) + "'";
                return false;
            }
            out.push_back(gid);
        }
        start = end + 1;
    }
    if (count != expected) {
        problem = countProblem(count, expected);
        return false;
    }
    return true;
}

bool decompress(const TmxDataFormat& format, const std::vector<uint8_t>& packed, size_t expected,
                std::vector<uint8_t>& bytes, std::string& problem) {
    // One tile more than expected is allowed through so that "too many" can be told apart.
    const size_t limit = (expected + 1) * kBytesPerGid;
    // Relies on checkTmxDataFormat having run: any other compression name would leave the result
    // Ok with nothing unpacked. For 400 expected tiles the limit is 401 * 4 = 1604 bytes.
    CodecResult result = CodecResult::Ok;
    if (format.compression == "zlib") result = zlibInflate(packed, limit, bytes);
    else if (format.compression == "gzip") result = gzipInflate(packed, limit, bytes);
    else if (format.compression == "zstd") result = zstdDecompress(packed, limit, bytes);
    switch (result) {
        case CodecResult::Ok: return true;
        case CodecResult::TooLarge:
            // Unpacking stopped at the limit, so the real count is unknown and the message can
            // only say "more than".
            problem = "holds more than " + std::to_string(expected) + " tiles, expected " + std::to_string(expected);
            return false;
        case CodecResult::Malformed:
            problem = "has corrupt " + format.compression + " data";
            return false;
    }
    return false;
}

bool decodeBase64Tiles(const pugi::xml_node& node, const TmxDataFormat& format, size_t expected,
                       std::vector<uint32_t>& out, std::string& problem) {
    std::vector<uint8_t> bytes;
    if (!base64Decode(textOf(node), bytes)) {
        problem = "has bad base64 data";
        return false;
    }
    if (!format.compression.empty()) {
        std::vector<uint8_t> packed;
        // The swap hands over the compressed bytes without copying and leaves `bytes` empty for
        // the unpacked output.
        packed.swap(bytes);
        if (!decompress(format, packed, expected, bytes, problem)) return false;
    }
    // Must precede the division, which would drop a partial tile: 1602 bytes / 4 gives 400 and
    // would pass the count check.
    if (bytes.size() % kBytesPerGid != 0) {
        problem = "has data of " + std::to_string(bytes.size()) + " bytes, not a whole number of tiles";
        return false;
    }
    const size_t count = bytes.size() / kBytesPerGid;
    if (count != expected) {
        problem = countProblem(count, expected);
        return false;
    }
    out.reserve(out.size() + count);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* p = &bytes[i * kBytesPerGid];  // little-endian
        // Shifting gives the same gid on any host byte order: 05 00 00 80 becomes 0x80000005, gid
        // 5 flipped horizontally.
        out.push_back(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
    }
    return true;
}

}  // namespace

bool checkTmxDataFormat(const TmxDataFormat& format, std::string& problem) {
    if (!format.encoding.empty() && format.encoding != "csv" && format.encoding != "base64") {
        problem = "uses unknown encoding '" + format.encoding + "'";
        return false;
    }
    if (format.compression.empty()) return true;
    if (format.compression != "zlib" && format.compression != "gzip" && format.compression != "zstd") {
        problem = "uses unknown compression '" + format.compression + "'";
        return false;
    }
    // Also catches an empty encoding, since XML tile elements cannot be compressed.
    if (format.encoding != "base64") {
        problem = "uses compression '" + format.compression + "' without base64 encoding";
        return false;
    }
    return true;
}

bool decodeTmxTiles(const pugi::xml_node& node, const TmxDataFormat& format, size_t expected,
                    std::vector<uint32_t>& out, std::string& problem) {
    if (!checkTmxDataFormat(format, problem)) return false;
    if (format.encoding.empty()) return decodeXmlTiles(node, expected, out, problem);
    if (format.encoding == "csv") return decodeCsvTiles(textOf(node), expected, out, problem);
    // Only base64 is left here, because the format check has refused every other name.
    return decodeBase64Tiles(node, format, expected, out, problem);
}

}  // namespace engine
