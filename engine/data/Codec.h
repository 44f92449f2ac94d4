#pragma once
// Decoders for the payloads of data files: base64 (plist <data>, TMX layer data), zlib and gzip
// (TMX layers, particle textures), zstd (TMX layers). Every decompressor takes the largest output
// it may produce, so that a small hostile payload cannot expand into gigabytes.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

/// Standard base64 ("A-Z a-z 0-9 + /", '=' padding). Whitespace anywhere is skipped; padding may be
/// left out. Any other character, a lone trailing symbol or data after the padding gives false.
bool base64Decode(std::string_view text, std::vector<uint8_t>& out);

enum class CodecResult {
    Ok,
    Malformed,  // not a valid stream, or truncated
    TooLarge,   // the output would exceed the given limit
};

/// zlib stream (RFC 1950). `out` holds the output on Ok and is emptied otherwise.
CodecResult zlibInflate(const uint8_t* data, size_t size, size_t maxOutput, std::vector<uint8_t>& out);
/// gzip stream (RFC 1952), one member.
CodecResult gzipInflate(const uint8_t* data, size_t size, size_t maxOutput, std::vector<uint8_t>& out);
/// zstd frames, decoded as a stream so that frames without a content size work too.
CodecResult zstdDecompress(const uint8_t* data, size_t size, size_t maxOutput, std::vector<uint8_t>& out);

inline CodecResult zlibInflate(const std::vector<uint8_t>& in, size_t maxOutput, std::vector<uint8_t>& out) {
    return zlibInflate(in.data(), in.size(), maxOutput, out);
}
inline CodecResult gzipInflate(const std::vector<uint8_t>& in, size_t maxOutput, std::vector<uint8_t>& out) {
    return gzipInflate(in.data(), in.size(), maxOutput, out);
}
inline CodecResult zstdDecompress(const std::vector<uint8_t>& in, size_t maxOutput, std::vector<uint8_t>& out) {
    return zstdDecompress(in.data(), in.size(), maxOutput, out);
}

}  // namespace engine
