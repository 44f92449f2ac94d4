#pragma once
// Writing pixels to image files, for tools and screenshots.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// Encodes `width` x `height` RGBA pixels (straight alpha, top row first, 4 bytes a pixel, rows
/// packed) as the bytes of a PNG file. False when the size is not positive or encoding fails.
bool encodePng(const uint8_t* rgba, int width, int height, std::vector<uint8_t>& png);

/// Writes those pixels to `file` as a PNG. False when the size is not positive or the file cannot be
/// written to its end (a full disk included); `why`, when given, then says what failed.
bool writePng(const std::string& file, const uint8_t* rgba, int width, int height, std::string* why = nullptr);

}  // namespace engine
