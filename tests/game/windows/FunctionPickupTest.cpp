// The function pickup: its rule (which function a level unlocks, what taking it changes in the
// profile), the level model's decision to take it at the end of a move, and the pickup on the map as
// the level scene plays it. The scene's level is written by the test; its pictures, strings and
// sounds come from the built assets.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "game/core/Constants.h"
#include "game/core/Trace.h"
#include "game/core/UserProfile.h"
#include "game/hud/Hud.h"
#include "game/functions/FunctionPickup.h"
#include "game/functions/FunctionTutorial.h"
#include "game/level/GameMap.h"
#include "game/model/LevelModel.h"
#include "game/turn/Gameplay.h"
#include "support/LevelFixture.h"
#include "support/LevelText.h"
#include "support/TempDir.h"

using engine::Vec2;

namespace {

namespace fs = std::filesystem;

// The avatar on (0,0), joined to the pickup's node (3,0) and on to (6,0).
const std::vector<std::string> kFloor = {"N--N--N"};
const std::vector<level_text::Object> kObjects = {{ObjectGid::kAvatar, 0, 0}, {ObjectGid::kFunctionTutorial, 3, 0}};
constexpr int kPickup = 1;

TEST(FunctionPickupRule, EachListedMissionUnlocksItsFunctionAndEveryOtherLevelBlock) {
    struct Case {
        int pack, mission, function;
    };
    const Case cases[] = {
        {0, 3, 0}, {0, 5, 4}, {1, 0, 3}, {1, 2, 5}, {2, 0, 1}, {3, 0, 2},  // the listed missions
        {0, 0, 0}, {0, 4, 0}, {1, 1, 0}, {2, 3, 0}, {4, 0, 0}, {-1, 0, 0},  // any other
    };
    for (const Case& c : cases)
        EXPECT_EQ(function_pickup::functionForLevel(c.pack, c.mission), c.function) << c.pack << "," << c.mission;
}

// The profile records the unlock; the slot and the first charge are the level model's (its pickup
// test), which the profile then keeps.
TEST(FunctionPickupRule, TakingAFunctionUnlocksItInTheProfileAndNothingElse) {
    PROFILE_HEADER header{};
    header.equippedFunctions[0] = constants::kFunctionBlock;
    function_pickup::unlock(header, constants::kFunctionCrash);
    EXPECT_EQ(header.functionUnlocked[constants::kFunctionCrash], 1);
    EXPECT_EQ(header.equippedFunctions[0], constants::kFunctionBlock);
    EXPECT_EQ(header.functionUses[constants::kFunctionCrash], 0);
    // An id that names no function changes nothing.
    PROFILE_HEADER untouched{};
    function_pickup::unlock(untouched, constants::kFunctionCount);
    function_pickup::unlock(untouched, constants::kFunctionNone);
    for (int f = 0; f < constants::kFunctionCount; ++f) EXPECT_EQ(untouched.functionUnlocked[f], 0);
}

std::string kindsText(const LevelEvents& events) {
    std::string text;
    for (const LevelEvent& e : events) text += std::string(text.empty() ? "" : " ") + levelEventName(e.kind);
    return text;
}

// The pickup is the move's last step, after the turn has gone on; it is taken once.
TEST(FunctionPickupModel, TheAvatarTakesThePickupOnceAtTheEndOfTheMoveOntoIt) {
    LevelModel model;
    LevelSetup setup;
    setup.level = 1;  // not the first level: no movement hint
    ASSERT_TRUE(model.buildFromString(level_text::levelTmx(kFloor, {}, kObjects), setup));
    model.applyMapEvent(MapEvent::AvatarAppeared);
    ASSERT_EQ(model.actors()[kPickup].tag, ActorTag::kFunctionTutorial);
    model.startMove({3, 0});
    const LevelEvents end = model.endMove();
    EXPECT_EQ(kindsText(end), "TurnContinues FunctionPickedUp");
    EXPECT_EQ(end.back(), LevelEvent(LevelEventKind::FunctionPickedUp, kPickup, {3, 0}));
    EXPECT_FALSE(model.actors()[kPickup].alive);
    for (const Vec2 tile : {Vec2(6, 0), Vec2(3, 0)}) {
        model.startMove(tile);
        EXPECT_EQ(kindsText(model.endMove()), "TurnContinues");
    }
}

// The level is the first of pack 2 (its pickup unlocks crash), written into a resource root that
// borrows the built assets' pictures, strings, fonts and sounds.
class FunctionPickupSceneTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        ASSERT_FALSE(root_.path().empty());
        root_.write("levels/SD/maps/pack2/mission1/level1/sector1.tmx", level_text::levelTmx(kFloor, {}, kObjects));
        for (const char* shared : {"interfaces", "sounds", "strings", "fonts"})
            fs::create_directory_symlink(fs::path(ZEMBRAK_ASSETS) / shared, fs::path(root_.path()) / shared);
        useResourceRoot(root_.path(), {"interfaces/SD", "levels/SD", "strings", "fonts"});
        pointProfileAt(1, 0, 0);
        ASSERT_NE(runNewScene([] { return Gameplay::createScene(); }), nullptr);
        gameplay_ = dynamic_cast<Gameplay*>(scene->getChildren().front());
        ASSERT_NE(gameplay_, nullptr);
        pickup_ = dynamic_cast<FunctionTutorial*>(gameplay_->gameMap()->actors()[kPickup]);
        ASSERT_NE(pickup_, nullptr);
    }

    TempDir root_;
    Gameplay* gameplay_ = nullptr;
    FunctionTutorial* pickup_ = nullptr;
};

TEST_F(FunctionPickupSceneTest, ThePickupAppearsAfterASecondThenLoopsOverItsNode) {
    EXPECT_EQ(pickup_->id(), constants::kFunctionCrash);
    EXPECT_EQ(pickup_->getTag(), ActorTag::kFunctionTutorial);
    EXPECT_EQ(pickup_->tileCoordinate(), Vec2(3, 0));
    EXPECT_EQ(pickup_->layout()->getName(), "fxFunctionPickupCrash");
    EXPECT_FALSE(pickup_->layout()->isVisible());
    EXPECT_EQ(framesUntil([&] { return pickup_->spawned(); }), kFramesPerSecond + 1);
    EXPECT_TRUE(pickup_->layout()->isVisible());
    EXPECT_EQ(engine::AudioEngine::getInstance()->lastEffect(), constants::kSoundLootOn);
    engine::ActionTimeline* timeline = pickup_->timeline();
    ASSERT_NE(timeline, nullptr);
    EXPECT_FALSE(timeline->isLooping());  // animInit
    engine::Node* particles = pickup_->layout()->findChildByNameRecursive("particleAppear");
    ASSERT_NE(particles, nullptr);
    EXPECT_TRUE(particles->isVisible());
    advance(kFramesPerSecond);
    EXPECT_TRUE(timeline->isLooping());
    EXPECT_EQ(timeline->getStartFrame(), timeline->getAnimationInfo("animLoop").startIndex);
    EXPECT_FALSE(particles->isVisible());
}

TEST_F(FunctionPickupSceneTest, WalkingOntoItUnlocksTheFunctionSavesAndShowsTheCaption) {
    TempDir traceDir;
    ASSERT_TRUE(trace::open(traceDir.file("trace.txt")));
    UserProfile* profile = UserProfile::getInstance();
    profile->header().equippedFunctions[0] = constants::kFunctionBlock;
    ASSERT_LE(framesUntil([&] { return gameplay_->gameMap()->state() == MapState::Play; }), 20 * kFramesPerSecond);
    engine::Director::getInstance()->getEventDispatcher().keyPressed("Right");
    ASSERT_LE(framesUntil([&] { return !pickup_->isAlive(); }, 2 * kFramesPerSecond), 2 * kFramesPerSecond);
    trace::close();

    EXPECT_EQ(engine::AudioEngine::getInstance()->lastEffect(), constants::kSoundPickup1);
    EXPECT_TRUE(profile->unlockedNewFunction());
    // The HUD takes the hint flag at the next player turn and points at the function panel.
    auto* hud = dynamic_cast<Hud*>(gameplay_->hud());
    ASSERT_NE(hud, nullptr);
    EXPECT_TRUE(hud->functionTutorialActive());
    EXPECT_FALSE(profile->unlockedNewFunctionTutorial());
    UserProfile saved;  // what is on disk
    saved.load();
    for (const PROFILE_HEADER* header : {&profile->header(), &saved.header()}) {
        EXPECT_EQ(header->functionUnlocked[constants::kFunctionCrash], 1);
        EXPECT_EQ(header->equippedFunctions[0], constants::kFunctionCrash);
        EXPECT_EQ(header->functionUses[constants::kFunctionCrash], 1);
    }
    const std::vector<uint8_t> trace = traceDir.readBytes("trace.txt");
    EXPECT_NE(std::string(trace.begin(), trace.end()).find(" function-unlocked 3\n"), std::string::npos);

    // The layout goes; the caption fades in while it rises 50, then out while it rises 50 more.
    EXPECT_FALSE(pickup_->layout()->isVisible());
    engine::Label* caption = pickup_->caption();
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->getString(), "FUNCTION crash() UNLOCKED");
    EXPECT_TRUE(caption->isVisible());
    const float startY = caption->getPositionY();
    advance(int(2.5f * kFramesPerSecond));
    EXPECT_NEAR(caption->getPositionY(), startY + 50.f, 0.5f);
    EXPECT_EQ(caption->getOpacity(), 255);
    advance(int(2.5f * kFramesPerSecond) + 1);
    EXPECT_NEAR(caption->getPositionY(), startY + 100.f, 0.5f);
    EXPECT_FALSE(caption->isVisible());
}

}  // namespace
