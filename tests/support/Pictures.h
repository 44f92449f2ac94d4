#pragma once
// Where the picture tests write their PNGs, and the count of the screens' green text pixels in one.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace test_pictures {

/// $ZEMBRAK_SCREENSHOTS, else the folder `name` in the system's temporary directory; made if missing.
inline std::filesystem::path folder(const char* name) {
    const char* dir = std::getenv("ZEMBRAK_SCREENSHOTS");
    std::filesystem::path path = dir && *dir ? std::filesystem::path(dir) : std::filesystem::temp_directory_path() / name;
    std::filesystem::create_directories(path);
    return path;
}

/// Pixels of an RGBA picture bright and green enough to be the desktop screens' text.
inline int textPixels(const std::vector<uint8_t>& rgba) {
    int count = 0;
    for (size_t i = 0; i + 3 < rgba.size(); i += 4)
        if (rgba[i + 1] > 150 && rgba[i] < 140) ++count;
    return count;
}

}  // namespace test_pictures
