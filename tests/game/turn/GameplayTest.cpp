// The level scene on the fixture level (tests/data/levels/fixture), headless: taps, swipes and keys
// move the avatar, the turn passes to security and back, teleports carry the avatar between floors,
// the exit ends the level, and pausing, dying and restarting follow the turn states.
//
// The fixture (floor 0): avatar (3,3) joined to (6,3) and (3,6); (6,3) to the pad (9,3); node (6,6)
// behind broken paths. Floor 1: the partner pad (9,9) joined to (12,9) and (9,12); (12,9) to the
// exit (12,12). Camera marks on (3,6) and (12,9).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "engine/ui/Text.h"
#include "game/core/Constants.h"
#include "game/core/LocalizationManager.h"
#include "game/core/Trace.h"
#include "game/core/UserProfile.h"
#include "game/desktop/Desktop.h"
#include "game/hud/Hud.h"
#include "game/hud/HudConsole.h"
#include "game/level/GameMap.h"
#include "game/world/LibHelper.h"
#include "game/world/Player.h"
#include "game/debrief/DebriefLevel.h"
#include "game/turn/GameMapMoves.h"
#include "game/turn/Gameplay.h"
#include "game/windows/Pause.h"
#include "game/world/LevelScreens.h"
#include "game/app/LevelStart.h"
#include "game/world/Teleport.h"
#include "game/widgets/LabelAnimated.h"
#include "game/windows/AlertInterface.h"
#include "game/windows/LoseInterface.h"
#include "game/windows/TutorialMovement.h"
#include "support/LevelFixture.h"
#include "support/TempDir.h"

using engine::Vec2;
namespace fs = std::filesystem;

namespace {

constexpr int kWalkFrames = 58;  // 0.95 s walk, started between frames
constexpr int kLimit = 20 * LevelFixture::kFramesPerSecond;

class GameplayTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        useLevels(LevelFiles::Fixture);
    }

    /// Starts the level scene; the avatar then begins to appear.
    void startScene() {
        ASSERT_NE(runNewScene([] { return Gameplay::createScene(); }), nullptr);
        gameplay_ = dynamic_cast<Gameplay*>(scene->getChildren().front());
        ASSERT_NE(gameplay_, nullptr);
    }
    /// Starts the level scene and runs until the avatar has appeared and the player may act.
    void startLevel() {
        startScene();
        if (HasFatalFailure()) return;
        ASSERT_LE(framesUntil([&] { return map()->state() != MapState::Loading; }), kLimit);
    }

    GameMap* map() const { return gameplay_->gameMap(); }
    Player* avatar() const { return map()->player(); }
    Hud* hud() const { return dynamic_cast<Hud*>(gameplay_->hud()); }
    /// A HUD button pressed as the HUD sends it: nothing while the HUD is locked.
    void pressHudButton(int button) {
        if (!hud()->locked()) gameplay_->hudTouchButtonDelegate(button);
    }
    Vec2 avatarTile() const { return avatar()->tileCoordinate(); }

    void finishTurn() {
        ASSERT_LE(framesUntil([&] { return gameplay_->state() == TurnState::PlayerTurn; }), kLimit);
    }

    /// The screen point of a tile's centre with the map where it is now.
    Vec2 screenPoint(Vec2 tile) const { return map()->screenPointOfTile(tile); }
    static engine::EventDispatcher& input() { return engine::Director::getInstance()->getEventDispatcher(); }
    void tap(Vec2 tile) {
        const Vec2 p = screenPoint(tile);
        input().touchBegan(p);
        input().touchEnded(p);
    }
    void drag(Vec2 from, Vec2 to) {
        input().touchBegan(from);
        input().touchMoved(to);
        input().touchEnded(to);
    }
    static Vec2 atAngle(Vec2 from, float degrees, float length = 80.f) {
        const float r = degrees / 57.29577951308232f;
        return from + Vec2(std::cos(r) * length, std::sin(r) * length);
    }

    Gameplay* gameplay_ = nullptr;
};

TEST_F(GameplayTest, ALevelWithoutAMapGivesNoScene) {
    UserProfile::getInstance()->header().currentPack = 8;
    EXPECT_EQ(Gameplay::createScene(), nullptr);
    // Started from the command line, such a level falls back to the desktop.
    engine::Scene* scene = createLevelStartScene(LevelStart{9, 1, 1});
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(dynamic_cast<Gameplay*>(scene->getChildren().empty() ? nullptr : scene->getChildren().front()), nullptr);
}

TEST_F(GameplayTest, StartLevelPointsTheProfileAtTheLevel) {
    engine::Scene* scene = createLevelStartScene(LevelStart{1, 1, 1});
    ASSERT_NE(scene, nullptr);
    EXPECT_NE(dynamic_cast<Gameplay*>(scene->getChildren().front()), nullptr);
    const PROFILE_HEADER& header = UserProfile::getInstance()->header();
    EXPECT_EQ(header.currentPack, 0);
    EXPECT_EQ(header.currentMission, 0);
    EXPECT_EQ(header.currentLevel, 0);
}

// Started from the command line, a level that is missing or cannot be played is refused with its
// reason, before any window opens.
TEST_F(GameplayTest, LevelStartIsCheckedOnTheLevelItself) {
    useLevels(LevelFiles::World);  // level 4 of its first mission has no "nodes0" layer
    std::string why;
    EXPECT_TRUE(checkLevelStart(LevelStart{1, 1, 1}, why)) << why;
    EXPECT_FALSE(checkLevelStart(LevelStart{1, 1, 4}, why));
    EXPECT_NE(why.find("nodes0"), std::string::npos) << why;
    EXPECT_FALSE(checkLevelStart(LevelStart{1, 1, 9}, why));
    EXPECT_NE(why.find("no such level"), std::string::npos) << why;
}

TEST(LevelStartText, ReadsOneBasedNumbersAndRefusesTheRest) {
    using S = LevelStart::Screen;
    struct Case {
        const char* text;
        bool ok;
        int pack, mission, level;
        S screen = S::Level;
    };
    const Case cases[] = {
        {"level:1,1,1", true, 1, 1, 1}, {"level:2,4,3", true, 2, 4, 3}, {"level:12,1,99", true, 12, 1, 99},
        {"desktop", true, 1, 1, 1, S::Desktop}, {"jobs:3", true, 3, 1, 1, S::Jobs},
        {"network:2,4", true, 2, 4, 1, S::Network}, {"jobs:0", false, 0, 0, 0}, {"network:1", false, 0, 0, 0},
        {"desktop:1", false, 0, 0, 0}, {"jobs:1,1", false, 0, 0, 0},
        {"level:0,1,1", false, 0, 0, 0}, {"level:1,1", false, 0, 0, 0},   {"level:1,1,1,", false, 0, 0, 0},
        {"level:1,,1", false, 0, 0, 0},  {"level:a,1,1", false, 0, 0, 0}, {"level:100,1,1", false, 0, 0, 0},
        {"level:-1,1,1", false, 0, 0, 0}, {"1,1,1", false, 0, 0, 0},      {"", false, 0, 0, 0},
        {"level:1,1,1 ", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        LevelStart start;
        ASSERT_EQ(parseLevelStart(c.text, start), c.ok) << c.text;
        if (!c.ok) continue;
        EXPECT_EQ(start.pack, c.pack) << c.text;
        EXPECT_EQ(start.mission, c.mission) << c.text;
        EXPECT_EQ(start.level, c.level) << c.text;
        EXPECT_EQ(start.screen, c.screen) << c.text;
    }
}

// The shipped first level, with its own hint layout and strings: the avatar on (3,3), joined to (6,3).
TEST_F(GameplayTest, FirstLevelWaitsForTheAvatarThenShowsTheMovementHintUntilTheFirstMove) {
    useLevels(LevelFiles::Shipped);
    Desktop::addContentSearchPaths();  // the string tables, as the game finds them
    startLevel();
    EXPECT_TRUE(avatar()->loaded());
    EXPECT_EQ(map()->state(), MapState::MoveTutorial);  // pack, mission and level 0
    auto* hint = dynamic_cast<TutorialMovement*>(map()->movementTutorial());
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->isVisible());
    // It stands on the tile map beside the avatar (a 1136-point wide frame puts it 40 points up), and
    // loops its animation.
    EXPECT_EQ(hint->getParent(), map()->tileMap());
    EXPECT_EQ(hint->getPosition(), avatar()->getPosition() + Vec2(120, 40));
    ASSERT_NE(hint->timeline(), nullptr);
    EXPECT_TRUE(hint->timeline()->isPlaying());
    EXPECT_TRUE(hint->timeline()->isLooping());
    EXPECT_EQ(hint->timeline()->getEndFrame(), hint->timeline()->getAnimationInfo("animLoop").endIndex);
    ASSERT_NE(hint->layout().label("labelTutorial"), nullptr);
    EXPECT_EQ(hint->layout().label("labelTutorial")->getString(), "TAP A NODE OR SWIPE\nTO MOVE");
    EXPECT_EQ(gameplay_->state(), TurnState::PlayerTurn);

    EXPECT_EQ(GameMapMoves::of(map()), gameplay_->moves());
    tap({6, 3});
    EXPECT_EQ(map()->state(), MapState::Play);
    EXPECT_FALSE(hint->isVisible());
}

// A move made while the avatar is still appearing would cut its appearing animation, so it would
// never report loaded and the level world would wait in its loading state for ever.
TEST_F(GameplayTest, NoMoveIsLegalUntilTheAvatarHasAppeared) {
    ASSERT_NO_FATAL_FAILURE(startScene());
    advance(2);
    ASSERT_EQ(map()->state(), MapState::Loading);
    tap({6, 3});
    input().keyPressed("Right");
    EXPECT_EQ(gameplay_->state(), TurnState::PlayerTurn);
    EXPECT_EQ(avatarTile(), Vec2(3, 3));
    ASSERT_LE(framesUntil([&] { return map()->state() != MapState::Loading; }), kLimit);
    EXPECT_EQ(map()->state(), MapState::MoveTutorial);
    tap({6, 3});
    EXPECT_EQ(avatarTile(), Vec2(6, 3));
}

TEST_F(GameplayTest, ATapMovesOneNodeAndTheTurnPassesToSecurityAndBack) {
    startLevel();
    for (int32_t cooldown : map()->model().functions().cooldown) EXPECT_EQ(cooldown, 0);  // cleared at build
    tap({7, 4});  // next to the joined neighbour (6, 3)
    EXPECT_EQ(gameplay_->state(), TurnState::PlayerMoving);
    EXPECT_EQ(avatarTile(), Vec2(6, 3));  // the tile changes at once
    EXPECT_TRUE(hud()->locked());

    // While walking, further taps are ignored.
    tap({9, 3});
    EXPECT_EQ(avatarTile(), Vec2(6, 3));

    // The walk's end hands the turn over (state 1); the scene's update, which runs after the
    // actions of the same frame, starts the security turn, which without bots ends at once.
    const int arrived = framesUntil([&] { return gameplay_->state() != TurnState::PlayerMoving; });
    EXPECT_EQ(arrived, kWalkFrames);
    EXPECT_EQ(gameplay_->state(), TurnState::PlayerTurn);
    EXPECT_FALSE(hud()->locked());
}

TEST_F(GameplayTest, TapsThatSelectNoJoinedNeighbourDoNothing) {
    startLevel();
    const Vec2 cases[] = {{3, 3}, {4, 3}, {4, 4}, {6, 6}, {11, 3}, {0, 0}};
    for (const Vec2& tile : cases) {
        tap(tile);
        EXPECT_EQ(gameplay_->state(), TurnState::PlayerTurn) << tile.x << "," << tile.y;
        EXPECT_EQ(avatarTile(), Vec2(3, 3));
    }
}

TEST_F(GameplayTest, SwipesByAngleNearTheAvatar) {
    startLevel();
    const Vec2 start = screenPoint({3, 3});
    // 45 degrees lies outside every sector; 150 degrees is direction 0, where no path leaves (3, 3).
    drag(start, atAngle(start, 45.f));
    EXPECT_EQ(gameplay_->state(), TurnState::PlayerTurn);
    drag(start, atAngle(start, 150.f));
    EXPECT_EQ(gameplay_->state(), TurnState::PlayerTurn);
    // A swipe starting three tiles away is refused even with a good angle (-30 is direction 1).
    // (The release lands on (0, 3) or (1, 3), too far from any neighbour to count as a tap.)
    const Vec2 far = screenPoint({0, 3});
    drag(far, atAngle(far, -30.f, 40.f));
    EXPECT_EQ(gameplay_->state(), TurnState::PlayerTurn);
    // That refused swipe's direction (1, which has a path) is not replayed by the next short tap
    // near the avatar.
    input().touchBegan(start + Vec2(3, 3));
    input().touchEnded(start + Vec2(3, 3));
    EXPECT_EQ(gameplay_->state(), TurnState::PlayerTurn);

    // -150 degrees is direction 3: down-left, to (3, 6).
    drag(start, atAngle(start, -150.f));
    EXPECT_EQ(gameplay_->state(), TurnState::PlayerMoving);
    EXPECT_EQ(avatarTile(), Vec2(3, 6));
    EXPECT_EQ(avatar()->direction(), Direction::Down);
}

TEST_F(GameplayTest, KeysMoveLikeSwipesInTheScreenDirections) {
    startLevel();
    input().keyPressed("Left");  // up-left: no path
    input().keyPressed("Up");    // up-right: no path
    EXPECT_EQ(gameplay_->state(), TurnState::PlayerTurn);
    input().keyPressed("Right");
    EXPECT_EQ(avatarTile(), Vec2(6, 3));
    input().keyPressed("A");  // ignored while moving
    EXPECT_EQ(avatarTile(), Vec2(6, 3));
    finishTurn();
    input().keyPressed("A");
    EXPECT_EQ(avatarTile(), Vec2(3, 3));
    finishTurn();
    input().keyPressed("S");
    EXPECT_EQ(avatarTile(), Vec2(3, 6));
}

TEST_F(GameplayTest, TheCameraFollowsExceptOntoLockedTiles) {
    startLevel();
    const Vec2 before = map()->tileMap()->getPosition();
    input().keyPressed("Down");  // onto (3, 6), a camera mark
    finishTurn();
    EXPECT_EQ(map()->tileMap()->getPosition(), before);
    input().keyPressed("Up");  // back to (3, 3): recentred
    finishTurn();
    const Vec2 centre = GameMap::centeredMapPosition(map()->geometry().tilePixelCoordinateFromTile({3, 3}));
    EXPECT_EQ(map()->tileMap()->getPosition(), Vec2(std::trunc(centre.x), std::trunc(centre.y)));
}

TEST_F(GameplayTest, ATeleportCarriesTheAvatarToThePartnerPadOnTheOtherFloor) {
    startLevel();
    input().keyPressed("Right");
    finishTurn();
    input().keyPressed("Right");  // onto the pad (9, 3)
    ASSERT_EQ(avatarTile(), Vec2(9, 3));
    ASSERT_LE(framesUntil([&] { return avatar()->currentSlot() != PlayerSlot::WalkFront; }), kLimit);

    // The walk ended on the pad: the avatar vanishes towards the partner, already on floor 1.
    EXPECT_EQ(avatar()->currentSlot(), PlayerSlot::TeleportFront);
    EXPECT_EQ(avatarTile(), Vec2(9, 9));
    EXPECT_EQ(avatar()->floor(), 1);
    EXPECT_EQ(gameplay_->state(), TurnState::PlayerMoving);  // the turn waits for the arrival
    const std::vector<Actor*> pads = gameplay_->moves()->getTeleports();
    ASSERT_EQ(pads.size(), 2u);
    auto* source = dynamic_cast<Teleport*>(pads[0]);
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->active());

    // The camera travels only once the vanish is over.
    const Vec2 before = map()->tileMap()->getPosition();
    advance(20);
    EXPECT_EQ(map()->tileMap()->getPosition(), before);
    finishTurn();
    EXPECT_TRUE(avatar()->isVisible());
    EXPECT_EQ(avatar()->currentSlot(), PlayerSlot::IdleFront);
    EXPECT_EQ(map()->tileMap()->getPosition(),
              GameMap::centeredMapPosition(map()->geometry().tilePixelCoordinateFromTile({9, 9})));
    EXPECT_FALSE(source->active());

    // Moves now use floor 1's graph; back on the 2nd pad, the avatar is sent to the 1st.
    input().keyPressed("Right");
    EXPECT_EQ(avatarTile(), Vec2(12, 9));
    finishTurn();
    input().keyPressed("Left");
    finishTurn();
    EXPECT_EQ(avatarTile(), Vec2(9, 3));
    EXPECT_EQ(avatar()->floor(), 0);
}

TEST_F(GameplayTest, TheExitMakesTheAvatarVanishThenTheLevelEnds) {
    UserProfile* profile = UserProfile::getInstance();
    profile->setCurrentChallenges(0, 2, 7);  // complete; no alert; within the turn limit (0: none)
    const int bitcoinsBefore = profile->header().bitcoins;
    startLevel();
    for (const char* key : {"Right", "Right"}) {
        input().keyPressed(key);
        finishTurn();
    }
    for (const char* key : {"Right", "Down"}) {  // (12, 9), then the exit (12, 12)
        input().keyPressed(key);
        finishTurn();
    }
    ASSERT_EQ(avatarTile(), Vec2(12, 12));
    // The bots still take their turn while the avatar vanishes, but no further move is legal.
    EXPECT_TRUE(gameplay_->moves()->leavingLevel());
    EXPECT_EQ(gameplay_->moves()->levelEndType(), 53);
    input().keyPressed("Up");
    EXPECT_EQ(avatarTile(), Vec2(12, 12));

    ASSERT_LE(framesUntil([&] { return gameplay_->state() == TurnState::LevelCompleted; }), kLimit);
    EXPECT_EQ(engine::AudioEngine::getInstance()->lastEffect(), constants::kSoundSystemCompromised);
    EXPECT_FALSE(hud()->isVisible());
    EXPECT_EQ(map()->state(), MapState::Debrief);
    // The level is recorded at once: completed, with the challenges it met (no alert was raised; the
    // fixture mission has no network file, so its turn limit is 0 and four moves exceed it).
    const LEVEL_DATA record = profile->levelData(0, 0, 0);
    EXPECT_EQ(record.completed, 1);
    EXPECT_EQ(record.challenges[0], 1);
    EXPECT_EQ(record.challenges[1], 1);
    EXPECT_EQ(record.challenges[2], 0);
    EXPECT_TRUE(std::filesystem::exists(UserProfile::saveFilePath()));
    // The debrief's buttons come after its three 1 s steps (the fixture has no debrief layout: Return
    // is the keyboard's continue); continue pays the level's credits, and leaving makes the next level
    // the current one. The fixture mission has no second level, so the desktop comes.
    DebriefLevel* debrief = map()->debrief();
    ASSERT_NE(debrief, nullptr);
    ASSERT_TRUE(debrief->isVisible());
    input().keyPressed("Return");  // too early: nothing
    EXPECT_FALSE(debrief->finish());
    advance(3 * kFramesPerSecond);
    EXPECT_EQ(profile->header().bitcoins, bitcoinsBefore);
    input().keyPressed("Return");
    EXPECT_TRUE(debrief->finish());
    EXPECT_FALSE(debrief->customize());
    EXPECT_EQ(profile->header().bitcoins, bitcoinsBefore + 100);
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    ASSERT_LE(framesUntil([&] { return engine::Director::getInstance()->getRunningScene() != running; }), kLimit);
    EXPECT_EQ(profile->header().bitcoins, bitcoinsBefore + 100);
    EXPECT_EQ(profile->header().currentLevel, 1);
    EXPECT_EQ(profile->levelData(0, 0, 1).pack, 0);  // unlocked
}

TEST_F(GameplayTest, PausingDuringAWalkResumesIntoTheSecurityTurn) {
    startLevel();
    input().keyPressed("Right");
    advance(10);
    input().keyPressed("Escape");
    EXPECT_EQ(gameplay_->state(), TurnState::Paused);
    EXPECT_TRUE(gameplay_->pauseWindow()->windowNode()->isVisible());
    // The walk ends during the pause; the turn waits.
    advance(kWalkFrames);
    EXPECT_EQ(gameplay_->state(), TurnState::Paused);
    EXPECT_EQ(gameplay_->savedState(), TurnState::PlayerActionEnded);
    input().keyPressed("Right");  // keys do not move the paused avatar
    EXPECT_EQ(avatarTile(), Vec2(6, 3));

    input().keyPressed("Escape");  // closes the pause window
    advance(1);
    EXPECT_FALSE(gameplay_->pauseWindow()->windowNode()->isVisible());
    EXPECT_EQ(gameplay_->state(), TurnState::PlayerActionEnded);
    advance(1);
    EXPECT_EQ(gameplay_->state(), TurnState::PlayerTurn);
}

// The alert window, then the pause over it: resuming returns to the alert window, and closing that
// returns to the player's turn (a single saved state once kept the level in the alert state). Escape
// closes the window on top: the pause, then the alert window.
TEST_F(GameplayTest, ClosingThePauseAndTheAlertWindowReturnsToThePlayersTurn) {
    startLevel();
    pressHudButton(7);
    EXPECT_EQ(gameplay_->state(), TurnState::AlertWindow);
    pressHudButton(6);
    EXPECT_EQ(gameplay_->state(), TurnState::Paused);
    input().keyPressed("Escape");
    advance(1);
    EXPECT_EQ(gameplay_->state(), TurnState::AlertWindow);
    EXPECT_TRUE(gameplay_->alertWindow()->windowNode()->isVisible());
    input().keyPressed("Escape");
    advance(1);
    EXPECT_EQ(gameplay_->state(), TurnState::PlayerTurn);
    EXPECT_FALSE(gameplay_->alertWindow()->windowNode()->isVisible());
    input().keyPressed("Right");
    EXPECT_EQ(avatarTile(), Vec2(6, 3));
}

// Return confirms the alert window's purchase: with 500 bitcoins or more the meter empties and the
// price is paid; with less nothing happens and the window stays until Escape.
TEST_F(GameplayTest, ReturnInTheAlertWindowBuysTheReductionWhenThePlayerCanPay) {
    TempDir traceDir;
    ASSERT_TRUE(trace::open(traceDir.file("trace.txt")));
    struct Case {
        int bitcoins;
        bool paid;
    };
    for (const Case c : {Case{499, false}, Case{700, true}}) {
        SCOPED_TRACE(c.bitcoins);
        UserProfile::getInstance()->header().bitcoins = c.bitcoins;
        startLevel();
        map()->playSecurityEvents(map()->model().lostHack(-1));
        pressHudButton(7);
        input().keyPressed("Return");
        advance(1);
        EXPECT_EQ(gameplay_->state(), c.paid ? TurnState::PlayerTurn : TurnState::AlertWindow);
        EXPECT_EQ(map()->model().alert(), c.paid ? 0 : 4);
        EXPECT_EQ(hud()->alertLevel(), c.paid ? 0 : 4);
        EXPECT_EQ(UserProfile::getInstance()->header().bitcoins, c.paid ? 200 : 499);
        if (!c.paid) {
            input().keyPressed("Escape");
            advance(1);
            EXPECT_EQ(gameplay_->state(), TurnState::PlayerTurn);
            EXPECT_EQ(map()->model().alert(), 4);
        }
        EXPECT_FALSE(gameplay_->alertWindow()->windowNode()->isVisible());
    }
    trace::close();
    // The windows' and the alert's trace lines, without their frame numbers.
    const std::vector<uint8_t> bytes = traceDir.readBytes("trace.txt");
    std::istringstream lines(std::string(bytes.begin(), bytes.end()));
    std::string events;
    for (std::string line; std::getline(lines, line);) {
        const std::string event = line.substr(line.find(' ') + 1);
        if (event.rfind("window", 0) == 0 || event.rfind("alert", 0) == 0) events += event + ";";
    }
    EXPECT_EQ(events,
              "alert +4 4;window alert open;window alert close;"
              "alert +4 4;window alert open;alert-reduced;window alert close;");
}

// A touch that wobbles a few units between press and release is a tap, whatever its angle.
TEST_F(GameplayTest, ATouchThatBarelyMovesIsNeverASwipe) {
    startLevel();
    const Vec2 start = screenPoint({3, 3});
    drag(start, atAngle(start, -30.f, 3.f));  // -30 degrees would be a swipe down-right
    EXPECT_EQ(gameplay_->state(), TurnState::PlayerTurn);
    EXPECT_EQ(avatarTile(), Vec2(3, 3));
    drag(start, atAngle(start, -30.f, 12.f));  // beyond the slop it is one
    EXPECT_EQ(avatarTile(), Vec2(6, 3));
}

// On the shipped first level, with its strings and font: the defeat types its cause, finishes, and the
// level starts again.
TEST_F(GameplayTest, AFullAlertShowsTheDefeatAfterASecondAndRestartsTheLevel) {
    useLevels(LevelFiles::Shipped);
    Desktop::addContentSearchPaths();
    startLevel();
    auto loseHack = [&] { map()->playSecurityEvents(map()->model().lostHack(-1)); };  // +4 each
    loseHack();
    loseHack();
    EXPECT_EQ(gameplay_->state(), TurnState::PlayerTurn);
    loseHack();
    EXPECT_EQ(gameplay_->state(), TurnState::PlayerDead);
    EXPECT_EQ(engine::AudioEngine::getInstance()->lastEffect(), constants::kSoundSystemShutdown);
    EXPECT_FALSE(hud()->isVisible());
    loseHack();  // reported once
    gameplay_->playerDie(false);

    auto* lose = dynamic_cast<LoseInterface*>(gameplay_->loseWindow());
    ASSERT_NE(lose, nullptr);
    EXPECT_EQ(framesUntil([&] { return lose->isVisible(); }), kFramesPerSecond + 1);
    EXPECT_EQ(lose->type(), 1);
    ASSERT_NE(lose->label(), nullptr);
    EXPECT_EQ(lose->label()->getString(), "INTRUSION DETECTED\nSYSTEM SHUTDOWN");
    // The level waits for the typing: one character per 0.1 s.
    const int typing = (lose->label()->getStringLength() - 1) * kFramesPerSecond / 10;
    advance(typing - 2);
    EXPECT_FALSE(lose->finish());
    EXPECT_EQ(gameplay_->state(), TurnState::PlayerDead);
    ASSERT_LE(framesUntil([&] { return gameplay_->state() == TurnState::Leaving; }), 3);
    EXPECT_TRUE(lose->finish());
    EXPECT_EQ(engine::AudioEngine::getInstance()->lastEffect(), constants::kSoundSystemDeleted);
    // The same level again, in a new scene.
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    ASSERT_LE(framesUntil([&] { return engine::Director::getInstance()->getRunningScene() != running; }), kLimit);
}

// The second shipped level: a patrol bot walks the square (9,6) (9,9) (6,9) (6,6) while the avatar
// starts on (3,6). Walking into its next step loses the attempt; the level starts again.
TEST_F(GameplayTest, APatrolBotThatStepsOntoTheAvatarEndsTheAttempt) {
    useLevels(LevelFiles::Shipped);
    pointProfileAt(0, 0, 1);
    startLevel();
    ASSERT_EQ(map()->model().botIndices().size(), 1u);
    const int botIndex = map()->model().botIndices()[0];
    Actor* bot = map()->actors()[size_t(botIndex)];
    EXPECT_EQ(bot->getTag(), ActorTag::kBotPatrol);
    EXPECT_EQ(bot->tileCoordinate(), Vec2(9, 6));

    input().keyPressed("Right");  // (6,6); the bot answers with its step to (9,9)
    finishTurn();
    EXPECT_EQ(bot->tileCoordinate(), Vec2(9, 9));
    EXPECT_EQ(bot->direction(), Direction::Left);  // at rest it shows its coming step, to (6,9)

    input().keyPressed("Down");  // (6,9), where the bot goes next
    ASSERT_LE(framesUntil([&] { return gameplay_->state() == TurnState::PlayerDead; }), kLimit);
    EXPECT_FALSE(avatar()->isAlive());
    EXPECT_EQ(bot->tileCoordinate(), Vec2(6, 9));
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    ASSERT_LE(framesUntil([&] { return engine::Director::getInstance()->getRunningScene() != running; }), kLimit);
}

// Escape a few frames after the capture: the pause window opens over the coming defeat and is the
// only window shown, so its buttons are the ones that act; the defeat shows once it is closed.
TEST_F(GameplayTest, ADefeatThatComesWhileThePauseIsUpWaitsUnderIt) {
    useLevels(LevelFiles::Shipped);
    pointProfileAt(0, 0, 1);
    startLevel();
    input().keyPressed("Right");
    finishTurn();
    input().keyPressed("Down");  // onto the bot's next step
    ASSERT_LE(framesUntil([&] { return gameplay_->state() == TurnState::PlayerDead; }), kLimit);
    advance(3);
    input().keyPressed("Escape");
    ASSERT_EQ(gameplay_->state(), TurnState::Paused);
    advance(2 * kFramesPerSecond);
    EXPECT_TRUE(gameplay_->pauseWindow()->windowNode()->isVisible());
    EXPECT_FALSE(gameplay_->loseWindow()->windowNode()->isVisible()) << "the defeat waits under the pause";
    input().keyPressed("Escape");
    ASSERT_LE(framesUntil([&] { return gameplay_->loseWindow()->windowNode()->isVisible(); }), 3);
    EXPECT_EQ(gameplay_->state(), TurnState::PlayerDead);
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    ASSERT_LE(framesUntil([&] { return engine::Director::getInstance()->getRunningScene() != running; }), kLimit);
}

// Going round the bot's loop behind it reaches the exit.
TEST_F(GameplayTest, TheSecondShippedLevelIsWonBehindThePatrol) {
    useLevels(LevelFiles::Shipped);
    pointProfileAt(0, 0, 1);
    startLevel();
    for (const char* key : {"Right", "Right", "Down", "Right", "Down"}) {  // (6,6) (9,6) (9,9) (12,9) (12,12)
        input().keyPressed(key);
        ASSERT_LE(framesUntil([&] {
                      return gameplay_->state() == TurnState::PlayerTurn || gameplay_->state() == TurnState::PlayerDead;
                  }),
                  kLimit);
        ASSERT_TRUE(avatar()->isAlive()) << key;
    }
    EXPECT_EQ(avatarTile(), Vec2(12, 12));
    EXPECT_TRUE(gameplay_->moves()->leavingLevel());
}

TEST_F(GameplayTest, SelectingTheSameFunctionAgainCancelsIntoTacticalMode) {
    UserProfile::getInstance()->header().equippedFunctions[1] = constants::kFunctionBlock;
    startLevel();
    pressHudButton(1);
    EXPECT_EQ(gameplay_->state(), TurnState::FunctionSelected);
    EXPECT_EQ(gameplay_->selectedFunction(), constants::kFunctionBlock);
    pressHudButton(1);
    EXPECT_EQ(gameplay_->state(), TurnState::TacticalView);
    pressHudButton(5);
    EXPECT_EQ(gameplay_->state(), TurnState::PlayerTurn);
    EXPECT_EQ(gameplay_->selectedFunction(), -1);
    // An empty slot selects nothing.
    pressHudButton(0);
    EXPECT_EQ(gameplay_->state(), TurnState::PlayerTurn);
}

TEST_F(GameplayTest, MusicStartsAfter100FramesOnlyWhenSwitchedOn) {
    UserProfile::getInstance()->header().musicOn = 1;
    const std::string track = UserProfile::getInstance()->musicName();
    startLevel();
    ASSERT_LE(framesUntil([&] { return hud()->console()->messages() > 0; }, 200), 200);
    EXPECT_EQ(hud()->console()->lastMessage(), "> Now playing : " + track + " - by Orvendal");
    EXPECT_NE(UserProfile::getInstance()->musicName(), track);  // the index moved on with the start
}

// Without a sound device the track still plays for its own length, so its line comes once a track.
TEST_F(GameplayTest, EachShippedTrackIsAnnouncedOnceAndTheNextOnlyAfterItHasEnded) {
    useLevels(LevelFiles::Shipped);
    Desktop::addContentSearchPaths();
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    ASSERT_TRUE(audio->isSilent());
    UserProfile::getInstance()->header().musicOn = 1;
    startLevel();
    ASSERT_LE(framesUntil([&] { return hud()->console()->messages() == 1; }, 200), 200);
    const int trackFrames = int(audio->silentSecondsLeft() * kFramesPerSecond);
    ASSERT_GT(trackFrames, 60 * kFramesPerSecond) << "the shipped tracks last about a minute";
    // The pause between tracks (251 frames) is counted from the start, so a longer track is followed at once.
    const int toNext = framesUntil([&] { return hud()->console()->messages() == 2; }, trackFrames + 400);
    EXPECT_GE(toNext, trackFrames) << "not before the track has ended";
    EXPECT_LE(toNext, trackFrames + 2);
}

TEST_F(GameplayTest, NoMusicWhenSwitchedOff) {
    startLevel();
    advance(400);
    EXPECT_EQ(hud()->console()->messages(), 0);
    EXPECT_FALSE(engine::AudioEngine::getInstance()->isBackgroundMusicPlaying());
}

// A hint from the pause window: paid (and saved) only when given, solved from the level as it stands,
// shown on the map once the pause is shut; refused with a line when the credits are short.
TEST_F(GameplayTest, AHintIsPaidSolvedFromHereAndShownOrSaysWhyNot) {
    useLevels(LevelFiles::Shipped);
    Desktop::addContentSearchPaths();
    pointProfileAt(0, 2, 1);  // the switch's row: the fewest moves go straight along it
    TempDir traceDir;
    ASSERT_TRUE(trace::open(traceDir.file("trace.txt")));
    UserProfile* profile = UserProfile::getInstance();
    profile->header().bitcoins = 299;
    startLevel();
    auto* pause = dynamic_cast<Pause*>(gameplay_->pauseWindow());
    ASSERT_NE(pause, nullptr);
    input().keyPressed("Escape");
    pause->onButtonHint();
    advance(1);
    EXPECT_EQ(profile->header().bitcoins, 299);
    EXPECT_EQ(pause->layout().label("labelHint")->getString(), "Not enough bitcoins for a hint.");

    profile->header().bitcoins = 400;
    pause->onButtonHint();
    advance(2);
    EXPECT_EQ(profile->header().bitcoins, 100);
    EXPECT_EQ(gameplay_->state(), TurnState::PlayerTurn) << "the pause is shut to show the hint";
    EXPECT_EQ(map()->model().challengeCounter(challenge_rules::kMoves), 0) << "the search leaves the level as it was";
    EXPECT_EQ(avatarTile(), Vec2(3, 6));

    trace::close();
    const std::vector<uint8_t> bytes = traceDir.readBytes("trace.txt");
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_NE(text.find(" hint node 6,6\n"), std::string::npos) << text;
}

}  // namespace
