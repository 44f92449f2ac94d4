/*
 * Turns the XML text of a wallpaper into placed lines of text, and builds the file name for a
 * wallpaper number. readWallpaper makes one pass over the attributes, carrying position and size
 * in a RunningValues and emitting a line at each "text". Input that does not parse or has another
 * root gives an empty list.
 */
#include "game/desktop/WallpaperFile.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <pugixml.hpp>

#include "engine/data/TextNumbers.h"

namespace {

constexpr const char* kRoot = "Wallpaper";

/// A whole decimal number in the signed 32-bit range; anything else reads 0, as in the other data files.
int intValue(const pugi::xml_attribute& attribute) {
    // Parsing in 64 bits lets the range be tested before narrowing: 3000000000 reads 0 instead of
    // wrapping to a negative number.
    int64_t value = 0;
    if (!engine::parseInt64(attribute.value(), value)) return 0;
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) return 0;
    return int(value);
}

// These hold until the file sets its own, so a file with nothing but texts starts at (400, 500)
// with size 20.
struct RunningValues {
    int x = wallpaper_file::kDefaultX;
    int y = wallpaper_file::kDefaultY;
    int fontSize = wallpaper_file::kDefaultFontSize;
};

}  // namespace

std::vector<WallpaperLine> readWallpaper(const std::string& xmlText) {
    std::vector<WallpaperLine> lines;
    pugi::xml_document document;
    if (xmlText.empty() || !document.load_buffer(xmlText.data(), xmlText.size())) return lines;
    const pugi::xml_node root = document.document_element();
    if (std::strcmp(root.name(), kRoot) != 0) return lines;
    RunningValues running;
    for (const pugi::xml_node& element : root.children()) {
        if (element.type() != pugi::node_element) continue;
        // Attribute order matters: in an element with text before y, the text is still placed with
        // the old y.
        for (const pugi::xml_attribute& attribute : element.attributes()) {
            const char* name = attribute.name();
            if (std::strcmp(name, "x") == 0) {
                running.x = intValue(attribute);
            } else if (std::strcmp(name, "y") == 0) {
                running.y = intValue(attribute);
            } else if (std::strcmp(name, "fontsize") == 0) {
                running.fontSize = intValue(attribute);
            } else if (std::strcmp(name, "text") == 0) {
                // Worked out in double: a file's extreme y and size must not overflow the line's place.
                const double n = double(lines.size());
                // With the defaults the third line has n = 2 and lands at 500 - 2 * 20 = 460. A
                // new y does not restart n: after two lines, y = 300 puts the next one at 260.
                lines.push_back({attribute.value(), double(running.x), double(running.y) - n * running.fontSize,
                                 running.fontSize});
            }
        }
    }
    return lines;
}

std::string wallpaperFileName(int number) {
    char name[64];
    std::snprintf(name, sizeof name, wallpaper_file::kNameFormat, number);
    return name;
}
