/*
 * Encodes 8-bit RGBA pixels as a PNG in memory. Each row is filtered with whichever of the five
 * filters scores best, all rows are deflated in one zlib call, and the result is wrapped in a
 * single IDAT chunk between header and end. The pixels must be tightly packed, top row first,
 * width * height * 4 bytes; the size is not checked.
 */
#include "Png.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

namespace assetgen {

namespace {

constexpr int kBytesPerPixel = 4;
constexpr int kCompressionLevel = 6;  // zlib's default: nearly the size of 9 at a fraction of the time

// PNG integers are big-endian: 300 becomes 00 00 01 2C.
void putU32(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v >> 24));
    out.push_back(static_cast<uint8_t>(v >> 16));
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

void putChunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data) {
    putU32(out, static_cast<uint32_t>(data.size()));
    // The length counts the data alone, while the checksum covers type and data, so it starts
    // here, after the length.
    const size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0L, out.data() + typeAt, static_cast<uInt>(4 + data.size()));
    putU32(out, static_cast<uint32_t>(crc));
}

// Picks whichever of left (a), above (b) and upper left (c) is nearest to a + b - c. For 10, 20,
// 12 the estimate is 18, the distances are 8, 2, 6, and 20 wins. Ties must go a, b, c, as a
// decoder repeats the same choice.
uint8_t paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return static_cast<uint8_t>(a);
    if (pb <= pc) return static_cast<uint8_t>(b);
    return static_cast<uint8_t>(c);
}

/// Filters one row with filter `type` (0 none, 1 sub, 2 up, 3 average, 4 Paeth) into `out`.
/// One loop per type: this runs five times per row of every sheet.
void filterRow(int type, const uint8_t* row, const uint8_t* prev, size_t n, uint8_t* out) {
    const size_t bpp = kBytesPerPixel;
    // The first pixel has no left neighbour, so the filters take zero for it.
    const size_t head = std::min(bpp, n);
    switch (type) {
        case 1:
            for (size_t i = 0; i < head; ++i) out[i] = row[i];
            // Differences wrap modulo 256 and the decoder's addition wraps back: 5 - 250 is stored
            // as 11, and 250 + 11 gives 5 again.
            for (size_t i = bpp; i < n; ++i) out[i] = static_cast<uint8_t>(row[i] - row[i - bpp]);
            break;
        case 2:
            // The row above the first counts as zeros, so "up" leaves the bytes as they are.
            if (!prev) return filterRow(0, row, prev, n, out);
            for (size_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>(row[i] - prev[i]);
            break;
        case 3:
            for (size_t i = 0; i < head; ++i) out[i] = static_cast<uint8_t>(row[i] - (prev ? prev[i] : 0) / 2);
            for (size_t i = bpp; i < n; ++i) {
                // The sum is formed in int, so 200 + 100 halves to 150 without wrapping first.
                out[i] = static_cast<uint8_t>(row[i] - (row[i - bpp] + (prev ? prev[i] : 0)) / 2);
            }
            break;
        case 4:
            for (size_t i = 0; i < head; ++i) out[i] = static_cast<uint8_t>(row[i] - paeth(0, prev ? prev[i] : 0, 0));
            for (size_t i = bpp; i < n; ++i) {
                out[i] = static_cast<uint8_t>(
                    row[i] - paeth(row[i - bpp], prev ? prev[i] : 0, prev ? prev[i - bpp] : 0));
            }
            break;
        default:
            std::memcpy(out, row, n);
            break;
    }
}

/// The usual heuristic: the filter whose output has the smallest sum of signed magnitudes.
int bestFilter(const uint8_t* row, const uint8_t* prev, size_t n, std::vector<uint8_t>& scratch) {
    int best = 0;
    uint64_t bestScore = UINT64_MAX;
    for (int type = 0; type <= 4; ++type) {
        filterRow(type, row, prev, n, scratch.data());
        uint64_t score = 0;
        // Bytes count as signed distances from zero: 255 scores 1, 128 scores 128.
        for (size_t i = 0; i < n; ++i) score += scratch[i] < 128 ? scratch[i] : 256 - scratch[i];
        // The strict comparison keeps the lowest filter number on a tie.
        if (score < bestScore) bestScore = score, best = type;
    }
    return best;
}

std::vector<uint8_t> filteredImage(int width, int height, const std::vector<uint8_t>& rgba) {
    const size_t stride = static_cast<size_t>(width) * kBytesPerPixel;
    // One extra byte per row holds its filter number: a width of 2 gives 9 bytes a row.
    std::vector<uint8_t> out(static_cast<size_t>(height) * (stride + 1));
    std::vector<uint8_t> scratch(stride);
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = rgba.data() + y * stride;
        // Prediction uses the unfiltered row above, which a decoder has already restored by then.
        const uint8_t* prev = y > 0 ? row - stride : nullptr;
        uint8_t* dst = out.data() + y * (stride + 1);
        const int type = bestFilter(row, prev, stride, scratch);
        dst[0] = static_cast<uint8_t>(type);
        // The winner is run again because scratch is left holding the last filter tried.
        filterRow(type, row, prev, stride, dst + 1);
    }
    return out;
}

}  // namespace

// Returns an empty vector when compression fails, which writePng() reports as a failure.
std::vector<uint8_t> encodePng(int width, int height, const std::vector<uint8_t>& rgba) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> out(kSignature, kSignature + 8);

    std::vector<uint8_t> header;
    putU32(header, static_cast<uint32_t>(width));
    putU32(header, static_cast<uint32_t>(height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, adaptive filters, no interlace
    putChunk(out, "IHDR", header);

    const std::vector<uint8_t> raw = filteredImage(width, height, rgba);
    // Room for the worst case; compress2 then overwrites packedSize with the real length, to which
    // the buffer is cut before it becomes a chunk.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), kCompressionLevel) != Z_OK) {
        return {};
    }
    packed.resize(packedSize);
    putChunk(out, "IDAT", packed);
    putChunk(out, "IEND", {});
    return out;
}

}  // namespace assetgen
