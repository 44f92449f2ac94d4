/*
 * Stores named frames and, on write(), packs them into one texture and a plist describing it. Each
 * frame is trimmed, keyed by its 8-bit bytes to find repeats, packed at growing widths until the
 * result is no taller than wide, then copied and listed. Two index spaces run side by side:
 * entries follows frames_, while unique, sizes and rects follow the distinct images, and imageOf
 * leads from the first to the second. The frames themselves stay unchanged.
 */
#include "SpriteSheet.h"

#include <algorithm>
#include <cstring>
#include <map>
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
constexpr float kVisibleAlpha = 0.5f / 255.f;  // below half of one 8-bit step a pixel is written as empty

std::string rectText(const PackedRect& r) {
    std::ostringstream s;
    s << "{{" << r.x << ',' << r.y << "},{" << r.w << ',' << r.h << "}}";
    return s.str();
}

std::string pairText(int a, int b) {
    std::ostringstream s;
    s << '{' << a << ',' << b << '}';
    return s.str();
}

/// Grows [start, start + len) inside [0, total) by one pixel when total - len is odd.
void evenMargins(int total, int& start, int& len) {
    // An even difference gives length and total the same parity, so the integer halves in
    // plistText() lose nothing: total 11, start 3, length 5 gives 3 + 2 - 5 = 0, the same as 3 +
    // 2.5 - 5.5.
    if ((total - len) % 2 == 0 || len >= total) return;
    if (start + len < total) {
        ++len;
    } else {
        // The run already touches the far edge. Since len < total, start is at least 1 here and
        // cannot become negative.
        --start;
        ++len;
    }
}

/// The 8-bit pixels of a frame's trimmed rectangle: what the sheet will hold for it.
std::vector<uint8_t> trimmedBytes(const Canvas& frame, const PackedRect& r) {
    // Comparing 8-bit values instead of the floats lets frames share pixels when they differ by
    // less than the written image can show.
    Canvas part(r.w, r.h);
    for (int y = 0; y < r.h; ++y) {
        for (int x = 0; x < r.w; ++x) {
            const int sx = r.x + x, sy = r.y + y;
            // trimmedRect() can reach outside a tiny frame: an empty frame one pixel wide gets x =
            // -1, w = 2.
            if (sx < 0 || sy < 0 || sx >= frame.width() || sy >= frame.height()) continue;
            std::memcpy(part.at(x, y), frame.at(sx, sy), 4 * sizeof(float));
        }
    }
    return part.toRgba8();
}

}  // namespace

// Each result is stored at its input index although placement follows the sorted order, so callers
// can pair sizes[i] with the returned [i]. With no sizes the height is the two margins, 2.
std::vector<PackedRect> shelfPack(const std::vector<PackedRect>& sizes, int width, int gap, int& height) {
    std::vector<size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), 0);
    // Tallest first keeps the rows tight; stable so equal heights keep their input order.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return sizes[a].h > sizes[b].h; });

    std::vector<PackedRect> placed(sizes.size());
    int x = kSheetMargin, y = kSheetMargin, rowHeight = 0;
    for (size_t i : order) {
        const PackedRect& s = sizes[i];
        // Margins count on both sides, so a 64-pixel sheet takes at most 62. The rectangles
        // returned with height -1 are incomplete and must not be used.
        if (s.w + 2 * kSheetMargin > width) {
            height = -1;
            return placed;
        }
        // The gap is already in x but is not required after the last rectangle of a row. At width
        // 64 and gap 2, two 30 x 10 rectangles lie at x = 1 and 33, since 33 + 30 + 1 is exactly
        // 64; the height is 12.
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

PackedRect trimmedRect(const Canvas& frame) {
    int x0 = frame.width(), y0 = frame.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            if (frame.at(x, y)[3] < kVisibleAlpha) continue;
            x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
    }
    PackedRect r;
    // x and y bounds are updated together, so testing x alone detects a frame without visible
    // pixels. It keeps a small central rectangle, so it still gets a plist entry and a place on
    // the sheet.
    if (x1 < x0) {
        r = {frame.width() / 2 - 1, frame.height() / 2 - 1, 2, 2};
    } else {
        r = {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    }
    evenMargins(frame.width(), r.x, r.w);
    evenMargins(frame.height(), r.y, r.h);
    return r;
}

SpriteSheet::SpriteSheet(std::string name) : name_(std::move(name)) {}

void SpriteSheet::add(const std::string& frameName, Canvas image) { frames_.push_back({frameName, std::move(image)}); }

void SpriteSheet::addNumbered(const std::string& pattern, std::vector<Canvas> frames) {
    // Numbers are not padded and restart at 1 with each call: the tenth frame of "run_" becomes
    // "run_10.png".
    for (size_t i = 0; i < frames.size(); ++i) add(pattern + std::to_string(i + 1) + ".png", std::move(frames[i]));
}

std::string SpriteSheet::plistText(const std::vector<SheetEntry>& entries, const std::string& textureName, int width,
                                   int height) {
    std::ostringstream p;
    p << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
         "<plist version=\"1.0\">\n"
         "    <dict>\n"
         "        <key>frames</key>\n"
         "        <dict>\n";
    for (const SheetEntry& e : entries) {
        // Centre of the trimmed pixels relative to the centre of the frame, y up (whole by construction).
        const int offsetX = e.trimmed.x + e.trimmed.w / 2 - e.sourceW / 2;
        // Image rows count downwards, so the subtraction is reversed compared with x: in a frame
        // 20 high, pixels at y = 2 with height 6 have their centre at row 5 and get offset +5.
        const int offsetY = e.sourceH / 2 - (e.trimmed.y + e.trimmed.h / 2);
        p << "            <key>" << e.name << "</key>\n"
          << "            <dict>\n"
          << "                <key>frame</key>\n"
          << "                <string>" << rectText(e.onTexture) << "</string>\n"
          << "                <key>offset</key>\n"
          << "                <string>" << pairText(offsetX, offsetY) << "</string>\n"
          << "                <key>rotated</key>\n"
          << "                <false/>\n"
          << "                <key>sourceColorRect</key>\n"
          << "                <string>" << rectText(e.trimmed) << "</string>\n"
          << "                <key>sourceSize</key>\n"
          << "                <string>" << pairText(e.sourceW, e.sourceH) << "</string>\n"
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
         "            <string>" << pairText(width, height) << "</string>\n"
         "            <key>textureFileName</key>\n"
         "            <string>" << textureName << "</string>\n"
         "        </dict>\n"
         "    </dict>\n"
         "</plist>\n";
    return p.str();
}

bool SpriteSheet::write(Output& out, const std::string& folder) const {
    const std::string prefix = folder.empty() ? std::string() : folder + "/";
    const std::string png = name_ + ".png";
    // A true result ends the work here as a success, before anything is trimmed or packed.
    if (out.setProvidedBySource({prefix + name_ + ".plist", prefix + png})) return true;
    // Trim every frame; frames whose trimmed pixels are identical share one rectangle.
    std::vector<SheetEntry> entries;
    std::vector<size_t> imageOf;                   // entry -> index into `unique`
    std::vector<size_t> unique;                    // frame index of each distinct image
    std::map<std::vector<uint8_t>, size_t> seen;   // trimmed bytes -> index into `unique`
    std::vector<PackedRect> sizes;
    for (size_t i = 0; i < frames_.size(); ++i) {
        const Frame& f = frames_[i];
        SheetEntry e{f.name, {}, trimmedRect(f.image), f.image.width(), f.image.height()};
        auto bytes = trimmedBytes(f.image, e.trimmed);
        // unique.size() is the index this image will have if it is new. For bytes already seen,
        // emplace() keeps the old element and it->second is the earlier index.
        auto [it, inserted] = seen.emplace(std::move(bytes), unique.size());
        if (inserted) {
            unique.push_back(i);
            sizes.push_back({0, 0, e.trimmed.w, e.trimmed.h});
        }
        imageOf.push_back(it->second);
        entries.push_back(std::move(e));
    }

    // The narrowest power-of-two width whose packing is no taller than it is wide.
    int width = kMinSheetSide, height = -1;
    std::vector<PackedRect> rects;
    for (; width <= kMaxSheetSide; width *= 2) {
        rects = shelfPack(sizes, width, kFrameGap, height);
        // Height -1, from a frame too wide for this sheet, also moves on to the next width.
        if (height > 0 && height <= width) break;
    }
    if (width > kMaxSheetSide) {
        width = kMaxSheetSide;
        rects = shelfPack(sizes, width, kFrameGap, height);
    }
    // Reached with a frame wider than 4094 pixels or with rows that need more than 4096. Nothing
    // has been written yet.
    if (height <= 0 || height > kMaxSheetSide) {
        out.fail("sheet " + name_ + " does not fit " + std::to_string(kMaxSheetSide) + " x " +
                 std::to_string(kMaxSheetSide));
        return false;
    }
    // 13 becomes 16 and 12 stays 12. The limit is itself a multiple of 4, so rounding cannot
    // exceed it.
    height = (height + kHeightGranule - 1) / kHeightGranule * kHeightGranule;

    Canvas texture(width, height);
    for (size_t u = 0; u < unique.size(); ++u) {
        const Canvas& src = frames_[unique[u]].image;
        // unique holds frame indices, which also index entries because the loop above pushes one
        // entry per frame.
        const PackedRect& from = entries[unique[u]].trimmed;
        for (int y = 0; y < from.h; ++y) {
            for (int x = 0; x < from.w; ++x) {
                const int sx = from.x + x, sy = from.y + y;
                if (sx < 0 || sy < 0 || sx >= src.width() || sy >= src.height()) continue;
                std::memcpy(texture.at(rects[u].x + x, rects[u].y + y), src.at(sx, sy), 4 * sizeof(float));
            }
        }
    }
    for (size_t i = 0; i < entries.size(); ++i) entries[i].onTexture = rects[imageOf[i]];

    bool ok = out.writePng(prefix + png, texture);
    // The call stands before && ok so that the plist is attempted even when the PNG failed; either
    // failure makes the result false.
    ok = out.writeText(prefix + name_ + ".plist", plistText(entries, png, width, height)) && ok;
    return ok;
}

}  // namespace assetgen
