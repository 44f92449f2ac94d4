#include "SpriteSheet.h"

#include <algorithm>
#include <numeric>
#include <sstream>

#include "Output.h"

namespace assetgen {

namespace {

constexpr int kMaxSheetSide = 4096;   // the largest texture every target device loads
constexpr int kMinSheetSide = 64;
constexpr int kFrameGap = 2;          // transparent pixels between frames against bleeding
constexpr int kSheetMargin = 1;       // and along the sheet's edges
constexpr int kHeightGranule = 4;     // sheet heights are rounded up to a multiple of this

std::string rectText(const PackedRect& r) {
    std::ostringstream s;
    s << "{{" << r.x << ',' << r.y << "},{" << r.w << ',' << r.h << "}}";
    return s.str();
}

std::string sizeText(int w, int h) {
    std::ostringstream s;
    s << '{' << w << ',' << h << '}';
    return s.str();
}

}  // namespace

std::vector<PackedRect> shelfPack(const std::vector<PackedRect>& sizes, int width, int gap, int& height) {
    std::vector<size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), 0);
    // Tallest first keeps the rows tight; stable so equal heights keep their input order.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return sizes[a].h > sizes[b].h; });

    std::vector<PackedRect> placed(sizes.size());
    int x = kSheetMargin, y = kSheetMargin, rowHeight = 0;
    for (size_t i : order) {
        const PackedRect& s = sizes[i];
        if (s.w + 2 * kSheetMargin > width) {
            height = -1;
            return placed;
        }
        if (x + s.w + kSheetMargin > width) {
            x = kSheetMargin;
            y += rowHeight + gap;
            rowHeight = 0;
        }
        placed[i] = {x, y, s.w, s.h};
        x += s.w + gap;
        rowHeight = std::max(rowHeight, s.h);
    }
    height = y + rowHeight + kSheetMargin;
    return placed;
}

SpriteSheet::SpriteSheet(std::string name) : name_(std::move(name)) {}

void SpriteSheet::add(const std::string& frameName, Canvas image) { frames_.push_back({frameName, std::move(image)}); }

std::string SpriteSheet::plistText(const std::vector<std::string>& names, const std::vector<PackedRect>& rects,
                                   const std::string& textureName, int width, int height) {
    std::ostringstream p;
    p << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
         "<plist version=\"1.0\">\n"
         "    <dict>\n"
         "        <key>frames</key>\n"
         "        <dict>\n";
    for (size_t i = 0; i < names.size(); ++i) {
        const PackedRect& r = rects[i];
        p << "            <key>" << names[i] << "</key>\n"
          << "            <dict>\n"
          << "                <key>frame</key>\n"
          << "                <string>" << rectText(r) << "</string>\n"
          << "                <key>offset</key>\n"
          << "                <string>{0,0}</string>\n"
          << "                <key>rotated</key>\n"
          << "                <false/>\n"
          << "                <key>sourceColorRect</key>\n"
          << "                <string>" << rectText({0, 0, r.w, r.h}) << "</string>\n"
          << "                <key>sourceSize</key>\n"
          << "                <string>" << sizeText(r.w, r.h) << "</string>\n"
          << "            </dict>\n";
    }
    p << "        </dict>\n"
         "        <key>metadata</key>\n"
         "        <dict>\n"
         "            <key>format</key>\n"
         "            <integer>2</integer>\n"
         "            <key>realTextureFileName</key>\n"
         "            <string>" << textureName << "</string>\n"
         "            <key>size</key>\n"
         "            <string>" << sizeText(width, height) << "</string>\n"
         "            <key>textureFileName</key>\n"
         "            <string>" << textureName << "</string>\n"
         "        </dict>\n"
         "    </dict>\n"
         "</plist>\n";
    return p.str();
}

bool SpriteSheet::write(Output& out, const std::string& folder) const {
    std::vector<PackedRect> sizes;
    std::vector<std::string> names;
    for (const Frame& f : frames_) {
        sizes.push_back({0, 0, f.image.width(), f.image.height()});
        names.push_back(f.name);
    }
    // The narrowest power-of-two width whose packing is no taller than it is wide.
    int width = kMinSheetSide, height = -1;
    std::vector<PackedRect> rects;
    for (; width <= kMaxSheetSide; width *= 2) {
        rects = shelfPack(sizes, width, kFrameGap, height);
        if (height > 0 && height <= width) break;
    }
    if (width > kMaxSheetSide) {
        width = kMaxSheetSide;
        rects = shelfPack(sizes, width, kFrameGap, height);
    }
    if (height <= 0 || height > kMaxSheetSide) {
        out.fail("sheet " + name_ + " does not fit " + std::to_string(kMaxSheetSide) + " x " +
                 std::to_string(kMaxSheetSide));
        return false;
    }
    height = (height + kHeightGranule - 1) / kHeightGranule * kHeightGranule;

    Canvas texture(width, height);
    for (size_t i = 0; i < frames_.size(); ++i) texture.over(frames_[i].image, rects[i].x, rects[i].y);

    const std::string png = name_ + ".png";
    const std::string prefix = folder.empty() ? std::string() : folder + "/";
    bool ok = out.writePng(prefix + png, texture);
    ok = out.writeText(prefix + name_ + ".plist", plistText(names, rects, png, width, height)) && ok;
    return ok;
}

}  // namespace assetgen
