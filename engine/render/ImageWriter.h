#pragma once
// Writing pixels to image files, for tools and screenshots.

#include <cstdint>
#include <string>

namespace engine {

/// Writes `width` x `height` RGBA pixels (straight alpha, top row first, 4 bytes a pixel, rows
/// packed) to `file` as a PNG. False when the size is not positive or the file cannot be written.
bool writePng(const std::string& file, const uint8_t* rgba, int width, int height);

}  // namespace engine
