#pragma once
// Sprite sheets as packers write them: one PNG and one plist (format 2) listing each frame's rectangle.
// Frames are trimmed to their visible pixels (the plist keeps the untrimmed size, the trimmed
// rectangle and its offset, so the game places them exactly as drawn), identical frames share one
// rectangle, and the rectangles are packed in rows (shelf packing), tallest first, with
// transparent gaps against bleeding.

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

/// The visible part of a frame of `sourceW` x `sourceH` pixels: its bounding box of visible pixels,
/// grown by at most one pixel so that the margins left and right (and above and below) differ by an
/// even number, which keeps the packer's centre offset whole. An empty frame keeps a 2 x 2 centre.
PackedRect trimmedRect(const Canvas& frame);

/// One frame's entry in the plist.
struct SheetEntry {
    std::string name;
    PackedRect onTexture;  // where the trimmed pixels lie on the sheet
    PackedRect trimmed;    // the same pixels inside the untrimmed frame (sourceColorRect)
    int sourceW = 0, sourceH = 0;
};

class SpriteSheet {
public:
    /// `name` without extension: "FX" writes "FX.plist" and "FX.png".
    explicit SpriteSheet(std::string name);

    void add(const std::string& frameName, Canvas image);
    /// Adds frames `pattern` + 1, 2, ... + ".png".
    void addNumbered(const std::string& pattern, std::vector<Canvas> frames);
    size_t frameCount() const { return frames_.size(); }
    /// Packs the frames and writes both files into `folder` (relative to the output root).
    bool write(Output& out, const std::string& folder) const;

    static std::string plistText(const std::vector<SheetEntry>& entries, const std::string& textureName, int width,
                                 int height);

private:
    struct Frame {
        std::string name;
        Canvas image;
    };
    std::string name_;
    std::vector<Frame> frames_;
};

}  // namespace assetgen
