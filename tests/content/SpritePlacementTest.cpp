// The generated characters stand where the game puts them. The game places a sprite's centre at a
// fixed offset from the node the character stands on (and mirrors it for two of the four
// directions); the drawing must then show its feet on that node. A walk frame is never moved by the
// game, so the last walk frame must show the feet on the next node, three tiles on.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "engine/base/Ref.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "support/SheetImage.h"

namespace {

constexpr float kFeetTolerance = 4.f;    // pixels, for the lowest pixel of the soles
constexpr float kCentreTolerance = 12.f;  // pixels, for the middle of the feet
constexpr float kOpaque = 128.f;          // alpha that counts as the drawing (not its glow)
constexpr int kFeetRows = 6;              // rows above the lowest one that count as the feet

struct Placement {
    const char* sheet;
    const char* frame;
    float offsetX, offsetY;  // where the game puts the sprite's centre, y up
    float feetX, feetY;      // where the feet must be, from the node, y up
};

// Avatar offsets from the player's placement table; a front step is three tiles down-right.
const Placement kPlacements[] = {
    {"skinPlayer1.plist", "playerIdleFront1.png", 20, -10, 0, 0},
    {"skinPlayer1.plist", "playerIdleBack7.png", -56, 70, 0, 0},
    {"skinPlayer1.plist", "playerWalkFront1.png", 20, -10, 0, 0},
    {"skinPlayer1.plist", "playerWalkFront38.png", 20, -10, 192, -96},
    {"skinPlayer1.plist", "playerWalkBack38.png", -56, 70, -192, 96},
    {"skinPlayer1.plist", "playerDieFront1.png", 20, 50, 0, 0},
    {"skinPlayer1.plist", "playerDieBack1.png", -56, 70, 0, 0},
    {"skinPlayer1.plist", "playerTeleportFront17.png", 20, -10, 0, 0},
    {"skinPlayer30.plist", "playerIdleBack1.png", -56, 70, 0, 0},
    // The static bot stands on the ground; the others hover above their shadow.
    {"botStatic.plist", "botStaticIdleFront1.png", 20, -10, 0, 0},
    {"botStatic.plist", "botStaticIdleBack1.png", -56, 70, 0, 0},
    {"botStatic.plist", "botStaticCrashFront7.png", 20, -10, 0, 0},
    {"botStatic.plist", "botStaticDieFront1.png", 15, 0, 0, 0},
    {"botStatic.plist", "botStaticDieBack1.png", -55, 75, 0, 0},
};

void PrintTo(const Placement& p, std::ostream* os) { *os << p.sheet << " " << p.frame; }

class SpritePlacementTest : public GeneratedArtTest, public ::testing::WithParamInterface<Placement> {};

TEST_P(SpritePlacementTest, FeetLandOnTheirNode) {
    const Placement& p = GetParam();
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile(p.sheet));
    engine::SpriteFrame* frame = cache->getSpriteFrameByName(p.frame);
    ASSERT_NE(frame, nullptr);
    ASSERT_FALSE(frame->isRotated());

    const SheetImage image = loadSheetImage(p.sheet);
    ASSERT_TRUE(image) << p.sheet;

    // Texture pixels of the frame -> positions from the sprite's centre, y up.
    const engine::Rect r = frame->getRect();
    const engine::Size full = frame->getOriginalSize();
    const float left = (full.width - r.size.width) * 0.5f + frame->getOffset().x;
    const float top = (full.height - r.size.height) * 0.5f - frame->getOffset().y;
    auto alphaAt = [&](int x, int y) { return float(pixelAt(image.get(), x, y)[3]); };
    const int x0 = int(r.origin.x), y0 = int(r.origin.y), w = int(r.size.width), h = int(r.size.height);
    int lowest = -1;
    for (int y = h - 1; y >= 0 && lowest < 0; --y) {
        for (int x = 0; x < w; ++x) {
            if (alphaAt(x0 + x, y0 + y) >= kOpaque) {
                lowest = y;
                break;
            }
        }
    }
    ASSERT_GE(lowest, 0) << p.frame << " shows nothing";
    float sumX = 0.f;
    int count = 0;
    for (int y = std::max(0, lowest - kFeetRows); y <= lowest; ++y) {
        for (int x = 0; x < w; ++x) {
            if (alphaAt(x0 + x, y0 + y) < kOpaque) continue;
            sumX += float(x) + 0.5f;
            ++count;
        }
    }

    const float soleY = p.offsetY + (full.height * 0.5f - (top + float(lowest) + 1.f));
    const float feetX = p.offsetX + (left + sumX / float(count) - full.width * 0.5f);
    EXPECT_NEAR(soleY, p.feetY, kFeetTolerance) << p.sheet << " " << p.frame;
    EXPECT_NEAR(feetX, p.feetX, kCentreTolerance) << p.sheet << " " << p.frame;
}

INSTANTIATE_TEST_SUITE_P(Characters, SpritePlacementTest, ::testing::ValuesIn(kPlacements),
                         [](const ::testing::TestParamInfo<Placement>& info) {
                             std::string name = std::string(info.param.sheet) + "_" + info.param.frame;
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

}  // namespace
