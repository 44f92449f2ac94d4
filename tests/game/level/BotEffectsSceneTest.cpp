// What a bot on the map shows of the effects on it, driven through the level model as the functions
// will drive it: a ping's marker and the bot's trip to it and back, and a crash's counter bar counting
// the security turns down. The level is written by the test; its pictures come from the built assets.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/layout/ActionTimeline.h"
#include "engine/render/Sprite.h"
#include "game/functions/TargetPing.h"
#include "game/hud/HudEffectsBot.h"
#include "game/level/GameMap.h"
#include "game/model/BotRules.h"
#include "game/security/Bot.h"
#include "support/LevelFixture.h"
#include "support/LevelText.h"
#include "support/TempDir.h"

using engine::Vec2;

namespace {

namespace fs = std::filesystem;

// A row of five nodes (0,0) .. (12,0) with a spur (6,0)-(6,3)-(6,6) down from its middle.
const std::vector<std::string> kFloor = {
    "N--N--N--N--N",
    "......|......",
    "......|......",
    "......N......",
    "......|......",
    "......|......",
    "......N......",
};

// One patrol bot pacing (0,0)-(3,0); the avatar out of its way on (12,0).
constexpr const char* kBotsFile = R"({
  "totalBotsPatrol": 1, "totalBotsVision": 0, "totalBotsIdle": 0, "totalBotsVisionIdle": 0,
  "botPatrol1": [[0, 0], [3, 0]], "botPatrolFloor1": "ground", "botPatrolClockwise1": "yes"
})";

class BotEffectsSceneTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        ASSERT_FALSE(root_.path().empty());
        const std::string level = "levels/SD/maps/pack1/mission1/level2/";
        root_.write(level + "sector1.tmx", level_text::levelTmx(kFloor, {}, {{ObjectGid::kAvatar, 12, 0}}));
        root_.write(level + "sector1.json", kBotsFile);
        for (const char* shared : {"interfaces", "sounds", "strings"})
            fs::create_directory_symlink(fs::path(ZEMBRAK_ASSETS) / shared, fs::path(root_.path()) / shared);
        useResourceRoot(root_.path(), {"interfaces/SD", "levels/SD"});
        pointProfileAt(0, 0, 1);
        map = GameMap::create();
        ASSERT_NE(map, nullptr);
        scene->addChild(map);
        ASSERT_EQ(map->model().botIndices().size(), 1u);
        botIndex = map->model().botIndices()[0];
        bot = map->botAt(botIndex);
        ASSERT_NE(bot, nullptr);
    }

    BotRef botRef() {
        LevelModel& model = map->model();
        return BotRef{*model.actor(botIndex), *model.botState(botIndex), *model.graph(0), model.geometry(), botIndex};
    }
    void play(const LevelEvents& events) {
        for (size_t i = 0; i < events.size(); ++i) map->playSecurityEvent(events[i], i > 0 ? &events[i - 1] : nullptr);
    }
    /// One whole security turn, until its walks have ended.
    void securityTurn() {
        bool over = false;
        map->processIA([&] { over = true; });
        ASSERT_LE(framesUntil([&] { return over; }, 2 * kFramesPerSecond), 2 * kFramesPerSecond);
    }

    TempDir root_;
    GameMap* map = nullptr;
    int botIndex = -1;
    Bot* bot = nullptr;
};

TEST_F(BotEffectsSceneTest, APingedBotWalksToTheMarkerWaitsThereAFullTurnAndGoesBackToItsRoute) {
    const Vec2 target{6, 6};
    LevelEvents events;
    bot_rules::ping(botRef(), target, true, true, events);
    play(events);
    TargetPing* marker = bot->pingMarker();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->getParent(), bot);
    EXPECT_EQ(marker->getLocalZOrder(), ping_fx::kZ);
    EXPECT_EQ(marker->getTag(), ping_fx::kTag);
    EXPECT_FALSE(marker->marker()->getChildren().empty());  // the rings of the built layout
    EXPECT_TRUE(marker->markerShown());
    EXPECT_EQ(marker->marker()->getPosition(), map->geometry().tilePixelCoordinateFromTile(target));
    ASSERT_NE(bot->alertTimeline(), nullptr);
    EXPECT_TRUE(bot->alertTimeline()->isPlaying());  // the ping alerted it

    struct Turn {
        Vec2 tile;
        bool markerShown;
    };
    const Turn trip[] = {
        {{3, 0}, true},  {{6, 0}, true},  {{6, 3}, true},
        {{6, 6}, true},                   // on the marker's node
        {{6, 6}, false},                  // waits there one turn; the marker goes
        {{6, 3}, false}, {{6, 0}, false}, {{3, 0}, false},
        {{0, 0}, false},                  // home: the ping is over
        {{3, 0}, false}, {{0, 0}, false}, // its route again
    };
    for (size_t turn = 0; turn < std::size(trip); ++turn) {
        SCOPED_TRACE("security turn " + std::to_string(turn + 1));
        securityTurn();
        EXPECT_EQ(bot->tileCoordinate(), trip[turn].tile);
        EXPECT_EQ(bot->restPosition(), map->geometry().tilePixelCoordinateFromTile(trip[turn].tile));
        EXPECT_EQ(marker->markerShown(), trip[turn].markerShown);
    }
}

TEST_F(BotEffectsSceneTest, ACrashCounterCountsTheSecurityTurnsDownAndGoesWithTheBot) {
    EffectsBot* counters = bot->effectsDisplay()->effects();
    LevelEvents events;
    bot_rules::setEffect(botRef(), bot_rules::kEffectCrash, 2, events);
    play(events);
    ASSERT_EQ(counters->usedSlots(), 1);
    EXPECT_EQ(counters->currentTurn(), 2);
    EXPECT_EQ(bot->currentBody(), BotBody::CrashFront);

    securityTurn();
    EXPECT_EQ(counters->currentTurn(), 1);
    EXPECT_EQ(bot->tileCoordinate(), Vec2(0, 0));
    securityTurn();  // it recovers: the bar is gone
    EXPECT_EQ(counters->usedSlots(), 0);
    EXPECT_EQ(bot->tileCoordinate(), Vec2(0, 0));

    events.clear();
    bot_rules::setEffect(botRef(), bot_rules::kEffectVirus, 3, events);
    play(events);
    EXPECT_EQ(counters->currentTurn(), 3);
    events.clear();
    bot_rules::kill(botRef(), events);
    play(events);
    EXPECT_EQ(counters->usedSlots(), 0);
    securityTurn();  // a dead bot's counters stay gone
    EXPECT_EQ(counters->usedSlots(), 0);
}

}  // namespace

// A crash, a kill or a ping shown while the bot walks stops its walk animation, which carried the
// callback that ends the bots' move phase: the phase still ends, once, and the turn loop hears of it.
TEST_F(BotEffectsSceneTest, AnEffectThatCutsAWalkShortStillEndsTheSecurityTurn) {
    for (const char* cut : {"crash", "kill", "ping"}) {
        SCOPED_TRACE(cut);
        int over = 0;
        map->processIA([&] { ++over; });
        ASSERT_TRUE(bot->walking());
        advance(2);
        if (std::string(cut) == "crash") bot->crash();
        if (std::string(cut) == "kill") bot->kill();
        if (std::string(cut) == "ping") bot->startPing({6, 0});
        EXPECT_FALSE(bot->walking());
        advance(2 * kFramesPerSecond);
        EXPECT_EQ(over, 1);
        if (std::string(cut) == "kill") break;  // nothing walks after that
        bot->recover();
    }
}
