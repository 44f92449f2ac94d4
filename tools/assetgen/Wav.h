#pragma once
// WAV encoding: RIFF with one "fmt " and one "data" chunk, 16-bit PCM, mono.

#include <cstdint>
#include <vector>

namespace assetgen {

/// Samples -1..1 (values beyond are clamped) as 16-bit PCM at `sampleRate`, rounded to nearest.
std::vector<uint8_t> encodeWav(const std::vector<float>& samples, int sampleRate);

}  // namespace assetgen
