#pragma once
// Sprite sheets as packers write them: one PNG and one plist (format 2) listing each frame's rectangle.
// Frames are packed in rows (shelf packing), tallest first, with transparent gaps against bleeding.

#include <string>
#include <vector>

#include "Raster.h"

namespace assetgen {

class Output;

struct PackedRect {
    int x = 0, y = 0, w = 0, h = 0;
};

/// Places rectangles of the given sizes in rows of at most `width` pixels. Returns the rectangles in
/// input order and the height used; a rectangle wider than the sheet makes `height` negative.
std::vector<PackedRect> shelfPack(const std::vector<PackedRect>& sizes, int width, int gap, int& height);

class SpriteSheet {
public:
    /// `name` without extension: "FX" writes "FX.plist" and "FX.png".
    explicit SpriteSheet(std::string name);

    void add(const std::string& frameName, Canvas image);
    size_t frameCount() const { return frames_.size(); }
    /// Packs the frames and writes both files into `folder` (relative to the output root).
    bool write(Output& out, const std::string& folder) const;

    /// The plist text for frames placed at `rects` on a texture of the given size.
    static std::string plistText(const std::vector<std::string>& names, const std::vector<PackedRect>& rects,
                                 const std::string& textureName, int width, int height);

private:
    struct Frame {
        std::string name;
        Canvas image;
    };
    std::string name_;
    std::vector<Frame> frames_;
};

}  // namespace assetgen
