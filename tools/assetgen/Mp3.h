#pragma once
// MP3 encoding with LAME: constant bit rate, with the LAME/Info frame filled in so that players
// know the exact length. The same samples and settings always give the same bytes.

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

struct Mp3Settings {
    int sampleRate = 44100;
    int kbps = 112;
    int quality = 5;  // LAME's algorithm quality: 0 best and slowest .. 9 fastest
};

/// Encodes one or two channels (-1..1). An empty `right` encodes mono, otherwise joint stereo;
/// both channels must then have the same length. Returns empty bytes and sets `error` on failure.
std::vector<uint8_t> encodeMp3(const std::vector<float>& left, const std::vector<float>& right,
                               const Mp3Settings& settings, std::string& error);

}  // namespace assetgen
