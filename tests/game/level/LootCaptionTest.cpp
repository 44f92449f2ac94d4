// The caption a loot shows when it is taken: its text from the string tables (the credits filled in),
// then its rise: it fades in while rising, fades out while rising as far again, and goes.

#include <gtest/gtest.h>

#include "engine/text/Label.h"
#include "game/desktop/Desktop.h"
#include "game/level/GameMap.h"
#include "game/model/LevelTypes.h"
#include "game/world/MapObjects.h"
#include "support/LevelFixture.h"

namespace {

class LootCaptionTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        useLevels(LevelFiles::Shipped);
        Desktop::addContentSearchPaths();
    }
};

TEST_F(LootCaptionTest, TheCaptionSaysWhatTheLootPaysInThePlayersLanguage) {
    LOOT_INFO bitcoins;
    bitcoins.lootType = kLootTypeBitcoins;
    bitcoins.total = 150;
    LOOT_INFO wallpaper;
    wallpaper.lootType = kLootTypeWallpaper;
    wallpaper.total = 150;
    EXPECT_EQ(GameMap::lootCaption(bitcoins), "+150 BITCOINS");
    EXPECT_EQ(GameMap::lootCaption(wallpaper), "WALLPAPER UNLOCKED");
    engine::setDeviceLanguageOverride("es");
    LocalizationManager::destroyInstance();
    EXPECT_EQ(GameMap::lootCaption(wallpaper), "FONDO DESBLOQUEADO");
}

TEST_F(LootCaptionTest, ATakenLootsCaptionRisesFadesAndGoes) {
    LootTurn* loot = LootTurn::createWithPosition(kLootKindBitcoin, {3, 3}, {400.f, 200.f});
    ASSERT_NE(loot, nullptr);
    scene->addChild(loot);
    loot->setCaption("+150 BITCOINS");
    engine::Label* caption = loot->caption();
    ASSERT_NE(caption, nullptr);
    EXPECT_FALSE(caption->isVisible());
    EXPECT_EQ(caption->getPosition(), engine::Vec2(430.f, 360.f));
    EXPECT_FLOAT_EQ(caption->getSkewY(), -27.f);

    loot->collect();
    EXPECT_FALSE(loot->layout()->isVisible());
    EXPECT_TRUE(caption->isVisible());
    advance(kFramesPerSecond);  // faded in, still rising
    EXPECT_GT(caption->getOpacity(), 240);
    EXPECT_NEAR(caption->getPosition().y, 380.f, 2.f);
    advance(kFramesPerSecond * 5 / 2);  // 3.5 s: fading out on the second rise
    EXPECT_LT(caption->getOpacity(), 10);
    EXPECT_TRUE(caption->isVisible());
    advance(kFramesPerSecond * 3 / 2 + 2);  // 5 s and a frame or two: gone, 100 units up
    EXPECT_FALSE(caption->isVisible());
    EXPECT_NEAR(caption->getPosition().y, 460.f, 0.5f);
}

}  // namespace
