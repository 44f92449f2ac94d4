// base64 and the three decompressors, with the output limit that stops bombs.

#include <gtest/gtest.h>
#include <zlib.h>
#include <zstd.h>

#include <string>

#include "engine/data/Codec.h"

using engine::CodecResult;

namespace {

std::vector<uint8_t> bytesOf(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

/// Varied bytes that still compress: a repeating ramp with a changing step.
std::vector<uint8_t> samplePayload(size_t size) {
    // The step grows by one every 4096 bytes: byte 5 is 5 * 1 = 5, while byte 4099 is 4099 * 2 =
    // 8198, which leaves 6 in its low eight bits. A payload of up to 4096 bytes is the plain ramp.
    std::vector<uint8_t> out(size);
    for (size_t i = 0; i < size; ++i) out[i] = uint8_t((i * (1 + i / 4096)) & 0xff);
    return out;
}

// The windowBits value picks the container as well as the window: MAX_WBITS writes a zlib header
// and trailer, and 16 more writes gzip ones.
std::vector<uint8_t> deflateWith(int windowBits, const std::vector<uint8_t>& in) {
    // The zeroed struct makes zlib use its own allocator; the fields must be set before
    // deflateInit2 reads them.
    z_stream zs{};
    deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    // deflateBound needs the initialised stream, since the bound depends on its settings. With
    // that much room a single deflate call with Z_FINISH can write everything, so no loop is
    // needed.
    std::vector<uint8_t> out(deflateBound(&zs, uLong(in.size())) + 32);
    zs.next_in = const_cast<Bytef*>(in.data());
    zs.avail_in = uInt(in.size());
    zs.next_out = out.data();
    zs.avail_out = uInt(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}
std::vector<uint8_t> zlibOf(const std::vector<uint8_t>& in) { return deflateWith(MAX_WBITS, in); }
std::vector<uint8_t> gzipOf(const std::vector<uint8_t>& in) { return deflateWith(16 + MAX_WBITS, in); }

/// A zstd frame written as a stream, so that its header holds no content size.
std::vector<uint8_t> zstdStreamOf(const std::vector<uint8_t>& in) {
    ZSTD_CCtx* cctx = ZSTD_createCCtx();
    // All input comes with the ending call, so zstd knows its size and would write it into the
    // header unless told not to. The decoder then can't learn the output size in advance.
    ZSTD_CCtx_setParameter(cctx, ZSTD_c_contentSizeFlag, 0);
    std::vector<uint8_t> out(ZSTD_compressBound(in.size()) + 64);
    ZSTD_inBuffer input{in.data(), in.size(), 0};
    ZSTD_outBuffer output{out.data(), out.size(), 0};
    // The call returns how much is still to be flushed; 0 means the frame is complete, and only
    // then is output.pos its full length.
    while (ZSTD_compressStream2(cctx, &output, &input, ZSTD_e_end) != 0) {
    }
    out.resize(output.pos);
    ZSTD_freeCCtx(cctx);
    return out;
}

using Decoder = CodecResult (*)(const uint8_t*, size_t, size_t, std::vector<uint8_t>&);
// Pairs a decoder with the encoder of its format, so that the tests below can put each format
// through the same checks. The third argument of decode is the output limit in bytes.
struct Codec {
    const char* name;
    Decoder decode;
    std::vector<uint8_t> (*encode)(const std::vector<uint8_t>&);
};
const Codec kCodecs[] = {
    {"zlib", engine::zlibInflate, zlibOf},
    {"gzip", engine::gzipInflate, gzipOf},
    {"zstd", engine::zstdDecompress, zstdStreamOf},
};

}  // namespace

// Three characters carry 18 bits, enough for two bytes, and two carry 12, enough for one; the
// padding adds no data and may be left out.
TEST(Base64, DecodesWithAndWithoutPaddingAndSkipsWhitespace) {
    struct Case {
        const char* text;
        const char* decoded;
    };
    const Case cases[] = {
        {"", ""},          {"TWFu", "Man"},       {"TWE=", "Ma"},           {"TWE", "Ma"},
        {"TQ==", "M"},     {"TQ", "M"},           {" T W\nF\tu\r\n", "Man"}, {"aGVsbG8gd29ybGQ=", "hello world"},
        {"TQ= =", "M"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<uint8_t> out;
        ASSERT_TRUE(engine::base64Decode(c.text, out));
        EXPECT_EQ(std::string(out.begin(), out.end()), c.decoded);
    }
    std::vector<uint8_t> out;
    ASSERT_TRUE(engine::base64Decode("+/+/", out));
    // Both characters are from the end of the alphabet, 62 and 63: the bits 111110 111111 111110
    // 111111 regroup into fb ff bf.
    EXPECT_EQ(out, (std::vector<uint8_t>{0xfb, 0xff, 0xbf}));
}

TEST(Base64, InvalidTextGivesFalse) {
    // A single character left over holds 6 bits, too few for a byte, which rules out "T" and
    // "TWFuT". Padding must be complete once begun and must end the text.
    for (const char* text : {"T", "TWFuT", "TW-u", "TWFu!", "=TWF", "T===", "TQ==TQ==", "TWE=u", "TW\x80u", "TQ=\0"}) {
        SCOPED_TRACE(text);
        std::vector<uint8_t> out;
        EXPECT_FALSE(engine::base64Decode(text, out));
    }
    std::vector<uint8_t> out;
    // The explicit length makes the NUL part of the text; a plain C string would end in front of
    // it.
    EXPECT_FALSE(engine::base64Decode(std::string_view("TQ\0=", 4), out));
}

TEST(Decompress, RoundTripsEachFormat) {
    const std::vector<uint8_t> payload = samplePayload(300000);  // several output chunks
    for (const Codec& codec : kCodecs) {
        SCOPED_TRACE(codec.name);
        const std::vector<uint8_t> packed = codec.encode(payload);
        std::vector<uint8_t> out;
        // The limit equals the payload size, so an output that fills it exactly must still be
        // accepted.
        ASSERT_EQ(codec.decode(packed.data(), packed.size(), payload.size(), out), CodecResult::Ok);
        EXPECT_EQ(out, payload);
    }
}

TEST(Decompress, StopsAtTheOutputLimit) {
    const std::vector<uint8_t> bomb(8 * 1024 * 1024, 0);  // compresses to a few kilobytes
    for (const Codec& codec : kCodecs) {
        SCOPED_TRACE(codec.name);
        const std::vector<uint8_t> packed = codec.encode(bomb);
        ASSERT_LT(packed.size(), 64u * 1024u);
        std::vector<uint8_t> out;
        EXPECT_EQ(codec.decode(packed.data(), packed.size(), 4096, out), CodecResult::TooLarge);
        // A refused decode must leave no partial output behind.
        EXPECT_TRUE(out.empty());
        // One byte decides: a limit of 8388607 is too small for this output, 8388608 is enough.
        EXPECT_EQ(codec.decode(packed.data(), packed.size(), bomb.size() - 1, out), CodecResult::TooLarge);
        EXPECT_EQ(codec.decode(packed.data(), packed.size(), bomb.size(), out), CodecResult::Ok);
    }
}

TEST(Decompress, DamagedOrForeignDataIsMalformed) {
    const std::vector<uint8_t> payload = samplePayload(5000);
    for (const Codec& codec : kCodecs) {
        SCOPED_TRACE(codec.name);
        const std::vector<uint8_t> packed = codec.encode(payload);
        std::vector<uint8_t> out;
        EXPECT_EQ(codec.decode(nullptr, 0, 1000, out), CodecResult::Malformed);
        std::vector<uint8_t> truncated(packed.begin(), packed.begin() + packed.size() / 2);
        // Half of a valid stream starts well and then runs out of input, and has to be told apart
        // from a complete one even though it fits the limit.
        EXPECT_EQ(codec.decode(truncated.data(), truncated.size(), 1 << 20, out), CodecResult::Malformed);
        EXPECT_TRUE(out.empty());
        const std::vector<uint8_t> garbage = bytesOf("this is not compressed at all, not even a little");
        EXPECT_EQ(codec.decode(garbage.data(), garbage.size(), 1 << 20, out), CodecResult::Malformed);
    }
    // Each decoder takes only its own container.
    const std::vector<uint8_t> gz = gzipOf(payload);
    const std::vector<uint8_t> zl = zlibOf(payload);
    std::vector<uint8_t> out;
    EXPECT_EQ(engine::zlibInflate(gz, 1 << 20, out), CodecResult::Malformed);
    EXPECT_EQ(engine::gzipInflate(zl, 1 << 20, out), CodecResult::Malformed);
    EXPECT_EQ(engine::zstdDecompress(zl, 1 << 20, out), CodecResult::Malformed);
}

TEST(Decompress, ZstdReadsConcatenatedFramesWithAndWithoutContentSize) {
    const std::vector<uint8_t> a = samplePayload(1000), b = bytesOf("second frame");
    std::vector<uint8_t> packed = zstdStreamOf(a);
    std::vector<uint8_t> sized(ZSTD_compressBound(b.size()));
    // The buffer starts at the largest size the frame could need and is cut to what was written,
    // so that no stray bytes follow the second frame.
    sized.resize(ZSTD_compress(sized.data(), sized.size(), b.data(), b.size(), 3));
    packed.insert(packed.end(), sized.begin(), sized.end());
    std::vector<uint8_t> out;
    // The first frame states no size and the second does, so the size in one header can't stand
    // for the whole: 1000 and 12 bytes must come out as 1012, in order.
    ASSERT_EQ(engine::zstdDecompress(packed, 1 << 20, out), CodecResult::Ok);
    std::vector<uint8_t> expected = a;
    expected.insert(expected.end(), b.begin(), b.end());
    EXPECT_EQ(out, expected);
}
