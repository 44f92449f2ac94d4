// Hacking a server in the level scene, as a player does it on the third mission's first level: walk
// beside the server, tap it, drag the four codes into their slots on the hacking screen (the seeded
// random source draws the same codes every run), watch the server's script repair the cable to the
// exit, and walk the repaired path out. Losing the game raises the alert by 4 and the server can be
// tried again.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Device.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "game/core/UserProfile.h"
#include "game/desktop/Desktop.h"
#include "game/level/GameMap.h"
#include "game/world/MapConnections.h"
#include "game/world/Player.h"
#include "game/minigame/MinigameScreen.h"
#include "game/minigame/ServerInterface.h"
#include "game/servers/Server.h"
#include "game/turn/Gameplay.h"
#include "support/LevelFixture.h"

using engine::Vec2;

namespace {

class HackServerSceneTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        useLevels(LevelFiles::Shipped);
        Desktop::addContentSearchPaths();
        engine::Random::instance().seed(7);
        UserProfile::getInstance()->header().minigameTutorial = 0;
        startLevel(0);
    }
    /// Pack 1, mission 3, level `level` + 1.
    void startLevel(int level) {
        pointProfileAt(0, 2, level);
        ASSERT_NE(runNewScene([] { return Gameplay::createScene(); }), nullptr);
        gameplay_ = dynamic_cast<Gameplay*>(scene->getChildren().front());
        ASSERT_NE(gameplay_, nullptr);
        ASSERT_TRUE(waitForTurn());
    }
    void hackServer() {
        tapServer();
        ASSERT_EQ(map()->state(), MapState::HackingScreen);
        ASSERT_LE(framesUntil([&] { return screen()->state() == MinigameState::Playing; }, 10 * kFramesPerSecond),
                  10 * kFramesPerSecond);
        for (int slot = 0; slot < minigame_rules::kSlots; ++slot) ASSERT_TRUE(gather(slot)) << slot;
        ASSERT_LE(framesUntil([&] { return map()->state() == MapState::ServerAction; }, 10 * kFramesPerSecond),
                  10 * kFramesPerSecond);
        ASSERT_TRUE(waitForTurn());
    }
    GameMap* map() const { return gameplay_->gameMap(); }
    ServerInterface* screen() const { return map()->hackingScreen(); }
    static engine::EventDispatcher& input() { return engine::Director::getInstance()->getEventDispatcher(); }
    bool waitForTurn() {
        return framesUntil([&] { return gameplay_->state() == TurnState::PlayerTurn && map()->state() == MapState::Play; },
                           30 * kFramesPerSecond) <= 30 * kFramesPerSecond;
    }
    void tap(Vec2 point) {
        input().touchBegan(point);
        input().touchEnded(point);
    }
    /// Taps a node and waits for the turn to come back.
    void walk(Vec2 tile) {
        tap(map()->screenPointOfTile(tile));
        ASSERT_TRUE(waitForTurn()) << tile.x << "," << tile.y;
        ASSERT_EQ(map()->player()->tileCoordinate(), tile);
    }
    void tapServer() {
        Server* server = nullptr;
        for (Actor* actor : map()->actors())
            if ((server = dynamic_cast<Server*>(actor))) break;
        ASSERT_NE(server, nullptr);
        tap(server->layout()->getPosition() + map()->tileMap()->getPosition());
    }
    /// Drags a code of slot `slot`'s target onto the slot, as a finger does, frames running between.
    bool gather(int slot) {
        using namespace minigame_test;
        const int code = screen()->game().targetCode(slot);
        if (framesUntil([&] { return gridTileWithCode(screen(), code) >= 0; }, 50 * kFramesPerSecond) >
            50 * kFramesPerSecond)
            return false;
        const Vec2 from = onScreen(screen()->gridTile(gridTileWithCode(screen(), code)));
        const Vec2 to = gatheredSlotCentre(screen(), slot);
        input().touchBegan(from);
        advance(1);
        input().touchMoved((from + to) * 0.5f);
        advance(1);
        input().touchMoved(to);
        advance(1);
        input().touchEnded(to);
        return screen()->game().locked(slot);
    }

    Gameplay* gameplay_ = nullptr;
};

TEST_F(HackServerSceneTest, AHackedServerRepairsTheCableAndTheAvatarWalksOut) {
    walk({6, 6});
    walk({6, 9});  // beside the server
    EXPECT_FALSE(map()->mapConnections(0)->path({12, 6}, {15, 6}).size() == 2) << "the cable to the exit is cut";
    // The codes dragged in, the result types itself, the screen closes and the script plays: the view
    // to the cable, its repair, a pause, the view back; then play goes on.
    hackServer();
    EXPECT_FALSE(screen()->isVisible());
    EXPECT_EQ(map()->mapConnections(0)->path({12, 6}, {15, 6}).size(), 2u) << "repaired";
    EXPECT_EQ(map()->model().alert(), 0);
    for (const Vec2 tile : {Vec2(6, 6), Vec2(9, 6), Vec2(9, 3), Vec2(12, 3), Vec2(12, 6), Vec2(15, 6)}) walk(tile);
    tap(map()->screenPointOfTile({18, 6}));
    ASSERT_LE(framesUntil([&] { return gameplay_->state() == TurnState::LevelCompleted; }, 10 * kFramesPerSecond),
              10 * kFramesPerSecond);
}

TEST_F(HackServerSceneTest, ALostGameRaisesTheAlertAndTheServerCanBeTriedAgain) {
    walk({6, 6});
    walk({6, 9});
    tapServer();
    ASSERT_EQ(map()->state(), MapState::HackingScreen);
    // Nothing dragged: the clock runs out.
    ASSERT_LE(framesUntil([&] { return map()->state() == MapState::Play; }, 70 * kFramesPerSecond),
              70 * kFramesPerSecond);
    EXPECT_EQ(map()->model().alert(), 4);
    EXPECT_FALSE(screen()->isVisible());
    ASSERT_TRUE(waitForTurn());
    tapServer();
    EXPECT_EQ(map()->state(), MapState::HackingScreen) << "offered again";
}

// The second level's server also shows 150 bitcoins on (9,3) for four moves: taken two moves later,
// they are banked with the level when the debrief is left.
TEST_F(HackServerSceneTest, LootAServerShowsIsTakenAndBankedWithTheLevel) {
    startLevel(1);
    walk({6, 6});
    hackServer();
    const int loot = map()->model().lootActor(1);
    ASSERT_GE(loot, 0);
    EXPECT_TRUE(map()->model().actors()[size_t(loot)].alive) << "shown by the script";
    walk({9, 6});
    walk({9, 3});
    EXPECT_TRUE(map()->model().lootCollected(loot));
    for (const Vec2 tile : {Vec2(15, 3), Vec2(15, 6), Vec2(18, 6)}) walk(tile);
    UserProfile* profile = UserProfile::getInstance();
    const int before = profile->header().bitcoins;
    tap(map()->screenPointOfTile({21, 6}));
    ASSERT_LE(framesUntil([&] { return gameplay_->state() == TurnState::LevelCompleted; }, 10 * kFramesPerSecond),
              10 * kFramesPerSecond);
    EXPECT_FALSE(profile->lootAdded(0, 2, 1, 1)) << "banked only when the debrief is left";
    advance(4 * kFramesPerSecond);
    input().keyPressed("Return");
    advance(2);
    EXPECT_TRUE(profile->lootAdded(0, 2, 1, 1));
    EXPECT_EQ(profile->header().bitcoins, before + 100 + 150);
}

}  // namespace
