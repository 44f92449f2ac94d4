#include "engine/data/Codec.h"

#include <zlib.h>
#include <zstd.h>

#include <algorithm>
#include <climits>

namespace engine {

namespace {

// ---- base64 ----

constexpr int kNotBase64 = -1;
constexpr int kBase64Pad = -2;
constexpr int kBase64Blank = -3;

int base64SymbolValue(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    if (c == '=') return kBase64Pad;
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') return kBase64Blank;
    return kNotBase64;
}

// ---- zlib / gzip ----

constexpr int kZlibWindowBits = MAX_WBITS;
constexpr int kGzipWindowBits = 16 + MAX_WBITS;
constexpr size_t kInflateChunk = 64 * 1024;

CodecResult inflateWith(int windowBits, const uint8_t* data, size_t size, size_t maxOutput,
                        std::vector<uint8_t>& out) {
    out.clear();
    z_stream zs{};
    if (inflateInit2(&zs, windowBits) != Z_OK) return CodecResult::Malformed;
    // zlib counts input in uInt; feed larger buffers in slices.
    const uint8_t* next = data;
    size_t left = size;
    uint8_t chunk[kInflateChunk];
    CodecResult result = CodecResult::Malformed;
    for (;;) {
        if (zs.avail_in == 0 && left > 0) {
            const size_t slice = std::min<size_t>(left, UINT_MAX);
            zs.next_in = const_cast<Bytef*>(next);
            zs.avail_in = static_cast<uInt>(slice);
            next += slice;
            left -= slice;
        }
        zs.next_out = chunk;
        zs.avail_out = sizeof chunk;
        const int rc = inflate(&zs, Z_NO_FLUSH);
        const size_t produced = sizeof chunk - zs.avail_out;
        if (out.size() + produced > maxOutput) {
            result = CodecResult::TooLarge;
            break;
        }
        out.insert(out.end(), chunk, chunk + produced);
        if (rc == Z_STREAM_END) {
            result = CodecResult::Ok;
            break;
        }
        if (rc != Z_OK && rc != Z_BUF_ERROR) break;
        // No progress possible: input used up before the end of the stream (truncated).
        if (rc == Z_BUF_ERROR && zs.avail_in == 0 && left == 0) break;
        if (produced == 0 && zs.avail_in == 0 && left == 0) break;
    }
    inflateEnd(&zs);
    if (result != CodecResult::Ok) out.clear();
    return result;
}

// ---- zstd ----

// The decoder allocates its window from the frame header before producing anything. The window
// never needs to exceed the output we accept, but streaming compressors write windows of up to 8 MB
// (2^23) even for small content, so that much is always allowed; the library's own ceiling is 2^27.
constexpr int kZstdWindowLogFloor = 23;
constexpr int kZstdWindowLogCeiling = 27;

int zstdWindowLogFor(size_t maxOutput) {
    int log = kZstdWindowLogFloor;
    while (log < kZstdWindowLogCeiling && (size_t(1) << log) < maxOutput) ++log;
    return log;
}

}  // namespace

bool base64Decode(std::string_view text, std::vector<uint8_t>& out) {
    out.clear();
    out.reserve(text.size() / 4 * 3);
    uint32_t group = 0;
    int symbols = 0;  // symbols in the current group of four
    int padding = 0;
    for (char c : text) {
        const int v = base64SymbolValue(c);
        if (v == kBase64Blank) continue;
        if (v == kNotBase64) return false;
        if (v == kBase64Pad) {
            // Padding fills a group of two or three symbols up to four, and ends the data.
            if (symbols < 2) return false;
            ++padding;
            if (symbols + padding > 4) return false;
            continue;
        }
        if (padding > 0) return false;  // data after the padding
        group = (group << 6) | static_cast<uint32_t>(v);
        if (++symbols == 4) {
            out.push_back(static_cast<uint8_t>(group >> 16));
            out.push_back(static_cast<uint8_t>(group >> 8));
            out.push_back(static_cast<uint8_t>(group));
            group = 0;
            symbols = 0;
        }
    }
    if (padding > 0 && symbols + padding != 4) return false;
    switch (symbols) {
        case 0: break;
        case 1: return false;  // six bits cannot make a byte
        case 2: out.push_back(static_cast<uint8_t>(group >> 4)); break;
        case 3:
            out.push_back(static_cast<uint8_t>(group >> 10));
            out.push_back(static_cast<uint8_t>(group >> 2));
            break;
        default: break;
    }
    return true;
}

CodecResult zlibInflate(const uint8_t* data, size_t size, size_t maxOutput, std::vector<uint8_t>& out) {
    return inflateWith(kZlibWindowBits, data, size, maxOutput, out);
}

CodecResult gzipInflate(const uint8_t* data, size_t size, size_t maxOutput, std::vector<uint8_t>& out) {
    return inflateWith(kGzipWindowBits, data, size, maxOutput, out);
}

CodecResult zstdDecompress(const uint8_t* data, size_t size, size_t maxOutput, std::vector<uint8_t>& out) {
    out.clear();
    ZSTD_DStream* ds = ZSTD_createDStream();
    if (!ds) return CodecResult::Malformed;
    ZSTD_DCtx_setParameter(ds, ZSTD_d_windowLogMax, zstdWindowLogFor(maxOutput));
    std::vector<uint8_t> chunk(ZSTD_DStreamOutSize());
    ZSTD_inBuffer in{data, size, 0};
    CodecResult result = CodecResult::Malformed;
    size_t lastHint = 1;  // 0 once a frame is complete and nothing is pending
    bool failed = false;
    while (!failed) {
        ZSTD_outBuffer ob{chunk.data(), chunk.size(), 0};
        const size_t readBefore = in.pos;
        const size_t hint = ZSTD_decompressStream(ds, &ob, &in);
        if (ZSTD_isError(hint) || (in.pos == readBefore && ob.pos == 0 && in.pos < in.size)) {
            failed = true;
            break;
        }
        if (out.size() + ob.pos > maxOutput) {
            result = CodecResult::TooLarge;
            failed = true;
            break;
        }
        out.insert(out.end(), chunk.data(), chunk.data() + ob.pos);
        lastHint = hint;
        // Done when all input is read and either the last frame is complete (a further call would
        // start reading a next frame) or the decoder holds no more output for us.
        if (in.pos == in.size && (hint == 0 || ob.pos < ob.size)) break;
    }
    ZSTD_freeDStream(ds);
    if (!failed && lastHint == 0 && size > 0) result = CodecResult::Ok;
    if (result != CodecResult::Ok) out.clear();
    return result;
}

}  // namespace engine
