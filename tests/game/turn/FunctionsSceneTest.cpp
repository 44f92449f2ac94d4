// The hacking functions used in the level scene, as a player uses them: a function button selects,
// a touch on a target uses it (a charge spent, its cooldown started), and the effect shows on the
// map: a blocked node, a bot crashed when the delivery reaches it, the avatar teleported. The level
// is written by the test; the tier values are the shipped upgrades file's first tiers.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/core/UserProfile.h"
#include "game/functions/TargetBlock.h"
#include "game/hud/Hud.h"
#include "game/hud/HudConsole.h"
#include "game/hud/HudEffectsBot.h"
#include "game/security/Bot.h"
#include "game/level/GameMap.h"
#include "game/world/MapConnections.h"
#include "game/world/Player.h"
#include "game/model/BotRules.h"
#include "game/model/FunctionRules.h"
#include "game/turn/Gameplay.h"
#include "support/LevelFixture.h"
#include "support/LevelText.h"
#include "support/TempDir.h"

using engine::Vec2;
using namespace function_rules;

namespace {

namespace fs = std::filesystem;

// The avatar on (0,0); a patrol bot pacing (3,3)-(6,3).
const std::vector<std::string> kFloor = {
    "N--N--N--N",
    "|.....|...",
    "|.....|...",
    "N--N--N...",
};
constexpr const char* kBotsFile = R"({
  "totalBotsPatrol": 1, "totalBotsVision": 0, "totalBotsIdle": 0, "totalBotsVisionIdle": 0,
  "botPatrol1": [[3, 3], [6, 3]], "botPatrolFloor1": "ground", "botPatrolClockwise1": "yes"
})";

class FunctionsSceneTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        ASSERT_FALSE(root_.path().empty());
        const std::string level = "levels/SD/maps/pack1/mission1/level2/";
        root_.write(level + "sector1.tmx", level_text::levelTmx(kFloor, {}, {{ObjectGid::kAvatar, 0, 0}}));
        root_.write(level + "sector1.json", kBotsFile);
        for (const char* shared : {"interfaces", "sounds", "strings", "debriefing", "fonts"})
            fs::create_directory_symlink(fs::path(ZEMBRAK_ASSETS) / shared, fs::path(root_.path()) / shared);
        useResourceRoot(root_.path(), {"interfaces/SD", "levels/SD", "debriefing", "strings", "fonts"});
        pointProfileAt(0, 0, 1);
    }
    /// Gives the player charges of one function in slot 1 (and of `second` in slot 2) and starts the level.
    void startWith(int function, int charges, int second = kEmptySlot) {
        UserProfile::getInstance()->loadUpgradesFromXml();  // the tier values, as loading the profile reads them
        PROFILE_HEADER& header = UserProfile::getInstance()->header();
        for (int id : {function, second}) {
            if (id == kEmptySlot) continue;
            header.functionUnlocked[id] = 1;
            header.functionUses[id] = charges;
        }
        header.equippedFunctions[0] = function;
        header.equippedFunctions[1] = second;
        ASSERT_NE(runNewScene([] { return Gameplay::createScene(); }), nullptr);
        gameplay_ = dynamic_cast<Gameplay*>(scene->getChildren().front());
        ASSERT_NE(gameplay_, nullptr);
        ASSERT_LE(framesUntil([&] { return gameplay_->state() == TurnState::PlayerTurn &&
                                           map()->state() == MapState::Play; }),
                  20 * kFramesPerSecond);
        bot_ = map()->model().botIndices().at(0);
    }
    GameMap* map() const { return gameplay_->gameMap(); }
    void tapTile(Vec2 tile) {
        const Vec2 point = map()->screenPointOfTile(tile);
        engine::EventDispatcher& input = engine::Director::getInstance()->getEventDispatcher();
        input.touchBegan(point);
        input.touchEnded(point);
    }
    const PROFILE_HEADER& header() const { return UserProfile::getInstance()->header(); }

    TempDir root_;
    Gameplay* gameplay_ = nullptr;
    int bot_ = -1;
};

TEST_F(FunctionsSceneTest, ABlockClosesTheTouchedNodeForItsTurnsAndSpendsACharge) {
    startWith(kBlock, 2);
    gameplay_->hudTouchButtonDelegate(0);
    ASSERT_EQ(gameplay_->state(), TurnState::FunctionSelected);
    tapTile({9, 0});  // beyond the reach of 2: nothing
    EXPECT_EQ(header().functionUses[kBlock], 2);
    tapTile({3, 0});
    EXPECT_EQ(gameplay_->state(), TurnState::PlayerTurn);
    EXPECT_TRUE(map()->mapConnections(0)->tileBlocked({3, 0}));
    EXPECT_EQ(header().functionUses[kBlock], 1);
    EXPECT_EQ(header().functionCooldown[kBlock], 4);  // the first tier's cooldown
    // Two security turns (the first tier's duration): the block and its marker go together.
    for (int turn = 0; turn < 2; ++turn) {
        EXPECT_TRUE(map()->mapConnections(0)->tileBlocked({3, 0})) << turn;
        tapTile(turn == 0 ? Vec2(0, 3) : Vec2(0, 0));
        ASSERT_LE(framesUntil([&] { return gameplay_->state() == TurnState::PlayerTurn; }), 10 * kFramesPerSecond);
    }
    EXPECT_FALSE(map()->mapConnections(0)->tileBlocked({3, 0}));
}

// The model settles a bot function at the touch (charge, cooldown, effect, challenge count); the bot
// shows it when the cube arrives. Until then the turn takes no move, no second function and no swipe:
// a move made while the cube travelled used to let the bots' walk start before the effect landed, and a
// second function spent its charge on nothing.
TEST_F(FunctionsSceneTest, ACrashIsSettledAtTheTouchAndTheTurnWaitsForItsDelivery) {
    startWith(kCrash, 2, kPing);
    gameplay_->hudTouchButtonDelegate(0);
    ASSERT_EQ(gameplay_->state(), TurnState::FunctionSelected);
    EXPECT_TRUE(map()->model().botState(bot_)->targeted);
    tapTile({3, 3});
    EXPECT_EQ(header().functionUses[kCrash], 1);
    EXPECT_EQ(map()->model().actors()[size_t(bot_)].effects[0], 2);  // the first tier's duration
    EXPECT_EQ(map()->model().challengeCounter(challenge_rules::kFunctionsOnBots), 1);
    ASSERT_TRUE(map()->actionInFlight()) << "the cube is on its way";
    HudEffectsBot* shown = map()->botAt(bot_)->effectsDisplay();
    EXPECT_EQ(shown->effects()->usedSlots(), 0);

    tapTile({0, 3});                         // a move
    gameplay_->onKeyPressed("Down");         // a key move
    gameplay_->hudTouchButtonDelegate(1);    // the ping
    gameplay_->onKeyPressed("2");
    EXPECT_EQ(map()->model().avatar()->tile, Vec2(0, 0));
    EXPECT_EQ(gameplay_->state(), TurnState::PlayerTurn);
    EXPECT_EQ(header().functionUses[kPing], 2);

    ASSERT_LE(framesUntil([&] { return !map()->actionInFlight(); }, 3 * kFramesPerSecond), 3 * kFramesPerSecond);
    EXPECT_EQ(shown->effects()->usedSlots(), 1);
    EXPECT_EQ(map()->model().challengeCounter(challenge_rules::kFunctionsOnBots), 1);  // counted once
    advance(1);
    tapTile({0, 3});
    EXPECT_EQ(map()->model().avatar()->tile, Vec2(0, 3));
    ASSERT_LE(framesUntil([&] { return gameplay_->state() == TurnState::PlayerTurn; }, 10 * kFramesPerSecond),
              10 * kFramesPerSecond);
}

TEST_F(FunctionsSceneTest, ATeleportIsTheTurnsMove) {
    startWith(kTeleport, 1);
    gameplay_->hudTouchButtonDelegate(0);
    ASSERT_EQ(gameplay_->state(), TurnState::FunctionSelected);
    tapTile({3, 3});  // the bot's node: refused
    EXPECT_EQ(gameplay_->state(), TurnState::FunctionSelected);
    tapTile({0, 3});
    EXPECT_EQ(header().functionUses[kTeleport], 0);
    EXPECT_EQ(map()->player()->tileCoordinate(), Vec2(0, 3));
    EXPECT_EQ(map()->state(), MapState::FunctionTeleport);
    ASSERT_LE(framesUntil([&] { return gameplay_->state() == TurnState::PlayerTurn; }, 10 * kFramesPerSecond),
              10 * kFramesPerSecond);
    EXPECT_EQ(map()->state(), MapState::Play);
    EXPECT_EQ(map()->player()->tileCoordinate(), Vec2(0, 3));
}

}  // namespace

namespace {

// On a keyboard: 1 opens the panel and selects slot 1's function, Escape cancels the selection first
// and only then pauses, Tab closes the panel.
TEST_F(FunctionsSceneTest, KeysSelectCancelAndCloseAsTheButtonsDo) {
    startWith(kBlock, 2);
    engine::EventDispatcher& input = engine::Director::getInstance()->getEventDispatcher();
    input.keyPressed("2");  // an empty slot
    EXPECT_NE(gameplay_->state(), TurnState::FunctionSelected);
    input.keyPressed("1");
    EXPECT_EQ(gameplay_->state(), TurnState::FunctionSelected);
    EXPECT_EQ(gameplay_->selectedFunction(), kBlock);
    input.keyPressed("Escape");
    EXPECT_EQ(gameplay_->state(), TurnState::TacticalView) << "cancelled, the panel still open";
    input.keyPressed("Tab");
    ASSERT_LE(framesUntil([&] { return gameplay_->state() == TurnState::PlayerTurn; }, kFramesPerSecond),
              kFramesPerSecond);
    input.keyPressed("Escape");
    EXPECT_EQ(gameplay_->state(), TurnState::Paused);
}

// The test's level has no exit: nothing wins from here, and the hint says so (in the player's turn,
// with the key H, on the level's console) without taking the player's bitcoins.
TEST_F(FunctionsSceneTest, AHintOnALevelThatCannotBeWonSaysSoAndCostsNothing) {
    UserProfile::getInstance()->header().bitcoins = 1000;
    startWith(kBlock, 1);
    gameplay_->onKeyPressed("H");
    EXPECT_EQ(UserProfile::getInstance()->header().bitcoins, 1000);
    auto* hud = dynamic_cast<Hud*>(gameplay_->hud());
    ASSERT_NE(hud, nullptr);
    advance(kFramesPerSecond);
    EXPECT_EQ(hud->console()->lastMessage(), "No way out from here. Restart?");
}

}  // namespace
