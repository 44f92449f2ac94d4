#include "engine/audio/TrackLength.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

namespace engine {

namespace {

using Bytes4 = std::array<uint8_t, 4>;

uint32_t littleEndian32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint32_t bigEndian32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

bool readAt(std::ifstream& in, long offset, uint8_t* out, size_t count) {
    in.clear();
    in.seekg(offset);
    in.read(reinterpret_cast<char*>(out), std::streamsize(count));
    return size_t(in.gcount()) == count;
}

// ---- WAV ------------------------------------------------------------------------------------------

/// RIFF chunks in order: the byte rate from "fmt ", the length from "data".
double wavSeconds(std::ifstream& in, long fileSize) {
    uint32_t byteRate = 0;
    for (long at = 12; at + 8 <= fileSize;) {
        uint8_t head[8];
        if (!readAt(in, at, head, sizeof head)) return 0.0;
        const uint32_t size = littleEndian32(head + 4);
        if (std::memcmp(head, "fmt ", 4) == 0) {
            uint8_t fmt[12];
            if (size < 12 || !readAt(in, at + 8, fmt, sizeof fmt)) return 0.0;
            byteRate = littleEndian32(fmt + 8);
        } else if (std::memcmp(head, "data", 4) == 0) {
            if (byteRate == 0) return 0.0;
            // A header that claims more than the file holds plays only what is there.
            const long available = fileSize - (at + 8);
            return double(std::min<long>(long(size), available)) / double(byteRate);
        }
        at += 8 + long(size) + long(size & 1);  // chunks are padded to an even length
    }
    return 0.0;
}

// ---- MPEG audio -----------------------------------------------------------------------------------

struct MpegFrame {
    int version = 0;  // 1 MPEG-1, 2 MPEG-2, 25 MPEG-2.5
    int layer = 0;
    int sampleRate = 0;
    int samples = 0;  // per frame
    long length = 0;  // bytes, header included
    bool mono = false;
};

std::optional<MpegFrame> parseMpegHeader(const Bytes4& h) {
    if (h[0] != 0xFF || (h[1] & 0xE0) != 0xE0) return std::nullopt;
    static constexpr int kVersions[4] = {25, 0, 2, 1};
    static constexpr int kLayers[4] = {0, 3, 2, 1};
    MpegFrame f;
    f.version = kVersions[(h[1] >> 3) & 3];
    f.layer = kLayers[(h[1] >> 1) & 3];
    const int bitrateIndex = (h[2] >> 4) & 0xF, rateIndex = (h[2] >> 2) & 3, padding = (h[2] >> 1) & 1;
    if (f.version == 0 || f.layer == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3)
        return std::nullopt;  // reserved values, or a free bit rate whose frames cannot be measured
    static constexpr int kBitrates[5][15] = {
        {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},  // MPEG-1 layer I
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},     // MPEG-1 layer II
        {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},      // MPEG-1 layer III
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},     // MPEG-2/2.5 layer I
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},          // MPEG-2/2.5 layers II, III
    };
    static constexpr int kRates[3] = {44100, 48000, 32000};
    const bool mpeg1 = f.version == 1;
    const int table = mpeg1 ? f.layer - 1 : (f.layer == 1 ? 3 : 4);
    const long bitrate = long(kBitrates[table][bitrateIndex]) * 1000;
    f.sampleRate = kRates[rateIndex] / (mpeg1 ? 1 : f.version == 2 ? 2 : 4);
    f.mono = ((h[3] >> 6) & 3) == 3;
    if (f.layer == 1) {
        f.samples = 384;
        f.length = (12 * bitrate / f.sampleRate + padding) * 4;
    } else {
        f.samples = (f.layer == 3 && !mpeg1) ? 576 : 1152;
        f.length = long(f.samples) / 8 * bitrate / f.sampleRate + padding;
    }
    return f;
}

/// Where the audio starts: after an ID3v2 tag, when there is one.
long afterId3(std::ifstream& in) {
    uint8_t tag[10];
    if (!readAt(in, 0, tag, sizeof tag) || std::memcmp(tag, "ID3", 3) != 0) return 0;
    const long size = long(tag[6] & 0x7F) << 21 | long(tag[7] & 0x7F) << 14 | long(tag[8] & 0x7F) << 7 | long(tag[9] & 0x7F);
    return 10 + size + ((tag[5] & 0x10) ? 10 : 0);  // a footer follows when the flag says so
}

/// The first offset from `from` that holds a frame header followed by another one.
std::optional<long> firstFrame(std::ifstream& in, long from, long fileSize) {
    for (long at = from; at + 4 <= fileSize && at < from + track_length::kMaxSyncSearch; ++at) {
        Bytes4 h;
        if (!readAt(in, at, h.data(), h.size())) return std::nullopt;
        const std::optional<MpegFrame> frame = parseMpegHeader(h);
        if (!frame) continue;
        Bytes4 next;
        const long nextAt = at + frame->length;
        if (nextAt + 4 > fileSize || (readAt(in, nextAt, next.data(), next.size()) && parseMpegHeader(next)))
            return at;
    }
    return std::nullopt;
}

/// The frame count of a Xing or Info header in the first frame, which encoders write for this.
std::optional<long> xingFrames(std::ifstream& in, long at, const MpegFrame& f) {
    const long sideInfo = f.version == 1 ? (f.mono ? 17 : 32) : (f.mono ? 9 : 17);
    uint8_t tag[12];
    if (!readAt(in, at + 4 + sideInfo, tag, sizeof tag)) return std::nullopt;
    if (std::memcmp(tag, "Xing", 4) != 0 && std::memcmp(tag, "Info", 4) != 0) return std::nullopt;
    if (!(bigEndian32(tag + 4) & 1)) return std::nullopt;  // no frame count in this header
    return long(bigEndian32(tag + 8));
}

double mpegSeconds(std::ifstream& in, long fileSize) {
    const std::optional<long> start = firstFrame(in, afterId3(in), fileSize);
    if (!start) return 0.0;
    Bytes4 h;
    if (!readAt(in, *start, h.data(), h.size())) return 0.0;
    const MpegFrame first = *parseMpegHeader(h);
    if (const std::optional<long> frames = xingFrames(in, *start, first))
        return double(std::min(*frames, track_length::kMaxMpegFrames)) * first.samples / first.sampleRate;
    double seconds = 0.0;
    long frames = 0;
    for (long at = *start; at + 4 <= fileSize && frames < track_length::kMaxMpegFrames; ++frames) {
        if (!readAt(in, at, h.data(), h.size())) break;
        const std::optional<MpegFrame> frame = parseMpegHeader(h);
        if (!frame) break;  // a trailing tag, or damage: the sound ends here
        seconds += double(frame->samples) / frame->sampleRate;
        at += frame->length;
    }
    return seconds;
}

}  // namespace

double trackSeconds(const std::string& path) {
    std::error_code error;
    // Only a regular file: a FIFO or a device would block or never end.
    if (path.empty() || !std::filesystem::is_regular_file(path, error)) return 0.0;
    const auto size = std::filesystem::file_size(path, error);
    if (error) return 0.0;
    std::ifstream in(path, std::ios::binary);
    uint8_t magic[12];
    if (!in || !readAt(in, 0, magic, sizeof magic)) return 0.0;
    const long fileSize = long(size);
    if (std::memcmp(magic, "RIFF", 4) == 0 && std::memcmp(magic + 8, "WAVE", 4) == 0) return wavSeconds(in, fileSize);
    return mpegSeconds(in, fileSize);
}

}  // namespace engine
