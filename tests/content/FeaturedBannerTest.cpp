// The app store's banner of the week ("deskAppGame1.png"), which the Featured episode shows before its
// rewrite: its sun must stay clear of the game's title, or the last letters of "SUNNY FARM" vanish
// under it. Read from the generated sheet as the game draws it.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/render/SpriteFrame.h"
#include "support/SheetImage.h"

namespace {

constexpr int kBorder = 8;        // the white frame along the banner's edges is not the title
constexpr int kSkyRows = 100;     // the title and the sun lie in the sky above the subtitle
constexpr int kClearance = 2;     // pixels that must part the sun from the title

struct Box {
    int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
    int count = 0;
    void add(int x, int y) {
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        ++count;
    }
    bool near(const Box& o, int gap) const {
        return x0 - gap <= o.x1 && o.x0 - gap <= x1 && y0 - gap <= o.y1 && o.y0 - gap <= y1;
    }
};

class FeaturedBanner : public GeneratedArtTest {};

TEST_F(FeaturedBanner, TheSunStaysClearOfTheTitle) {
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile("desktops.plist"));
    engine::SpriteFrame* frame = cache->getSpriteFrameByName("deskAppGame1.png");
    ASSERT_NE(frame, nullptr);
    ASSERT_FALSE(frame->isRotated());
    const SheetImage image = loadSheetImage("desktops.plist");
    ASSERT_TRUE(image);

    const engine::Rect r = frame->getRect();
    const int left = int(r.origin.x), top = int(r.origin.y), w = int(r.size.width), h = int(r.size.height);
    Box title, sun;
    for (int y = kBorder; y < std::min(h - kBorder, kSkyRows); ++y) {
        for (int x = kBorder; x < w - kBorder; ++x) {
            const uint8_t* p = pixelAt(image.get(), left + x, top + y);
            if (p[0] >= 245 && p[1] >= 245 && p[2] >= 245) title.add(x, y);                      // white letters
            else if (p[0] > 230 && p[1] > 180 && p[1] < 245 && p[2] < 170) sun.add(x, y);    // the yellow sun
        }
    }
    ASSERT_GT(title.count, 100) << "no title found";
    ASSERT_GT(sun.count, 100) << "no sun found";
    EXPECT_FALSE(sun.near(title, kClearance))
        << "sun " << sun.x0 << "," << sun.y0 << ".." << sun.x1 << "," << sun.y1 << " meets the title " << title.x0 << ","
        << title.y0 << ".." << title.x1 << "," << title.y1;
}

}  // namespace
