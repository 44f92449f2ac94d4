#pragma once
// PNG encoding with zlib: 8-bit RGBA, only the IHDR, IDAT and IEND chunks (no time or text chunks),
// so the same pixels always give the same bytes.

#include <cstdint>
#include <vector>

namespace assetgen {

/// `rgba` holds width * height * 4 bytes, rows top to bottom, straight (not premultiplied) alpha.
std::vector<uint8_t> encodePng(int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace assetgen
