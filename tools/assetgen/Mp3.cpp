#include "Mp3.h"

#include <lame/lame.h>

#include <algorithm>
#include <memory>
#include <mutex>

namespace assetgen {

namespace {

struct LameCloser {
    void operator()(lame_global_flags* gf) const { lame_close(gf); }
};

constexpr int kChunkFrames = 8192;

// LAME fills some shared lookup tables while an encoder is set up; tracks encoded on several
// threads set up their encoders one at a time.
std::mutex& setupMutex() {
    static std::mutex m;
    return m;
}

}  // namespace

std::vector<uint8_t> encodeMp3(const std::vector<float>& left, const std::vector<float>& right,
                               const Mp3Settings& settings, std::string& error) {
    const bool stereo = !right.empty();
    if (stereo && right.size() != left.size()) {
        error = "channels differ in length";
        return {};
    }
    std::unique_lock<std::mutex> setup(setupMutex());
    std::unique_ptr<lame_global_flags, LameCloser> gf(lame_init());
    if (!gf) {
        error = "lame_init failed";
        return {};
    }
    lame_set_num_channels(gf.get(), stereo ? 2 : 1);
    lame_set_in_samplerate(gf.get(), settings.sampleRate);
    lame_set_out_samplerate(gf.get(), settings.sampleRate);
    lame_set_mode(gf.get(), stereo ? JOINT_STEREO : MONO);
    lame_set_VBR(gf.get(), vbr_off);
    lame_set_brate(gf.get(), settings.kbps);
    lame_set_quality(gf.get(), settings.quality);
    lame_set_bWriteVbrTag(gf.get(), 1);
    if (lame_init_params(gf.get()) < 0) {
        error = "lame_init_params refused the settings";
        return {};
    }
    setup.unlock();

    std::vector<uint8_t> out;
    // LAME's documented worst case for one call: 1.25 * samples + 7200 bytes.
    std::vector<unsigned char> chunk(kChunkFrames * 5 / 4 + 7200);
    for (size_t at = 0; at < left.size(); at += kChunkFrames) {
        const int n = static_cast<int>(std::min<size_t>(kChunkFrames, left.size() - at));
        const float* r = stereo ? right.data() + at : left.data() + at;
        const int bytes = lame_encode_buffer_ieee_float(gf.get(), left.data() + at, r, n, chunk.data(),
                                                        static_cast<int>(chunk.size()));
        if (bytes < 0) {
            error = "lame_encode_buffer_ieee_float failed (" + std::to_string(bytes) + ")";
            return {};
        }
        out.insert(out.end(), chunk.begin(), chunk.begin() + bytes);
    }
    const int tail = lame_encode_flush(gf.get(), chunk.data(), static_cast<int>(chunk.size()));
    if (tail < 0) {
        error = "lame_encode_flush failed";
        return {};
    }
    out.insert(out.end(), chunk.begin(), chunk.begin() + tail);

    // The first frame was reserved for the Info tag; fill it in now that the length is known.
    std::vector<unsigned char> tag(4096);
    const size_t tagBytes = lame_get_lametag_frame(gf.get(), tag.data(), tag.size());
    if (tagBytes > 0 && tagBytes <= tag.size() && tagBytes <= out.size())
        std::copy(tag.begin(), tag.begin() + static_cast<std::ptrdiff_t>(tagBytes), out.begin());
    return out;
}

}  // namespace assetgen
