// A taken server's script and a hub's stage played on the map: each step waits for its animation (the
// view's travels, the repair of a broken path, a pause, loot appearing) before the next, the level
// world stays in its script state meanwhile and returns to play at the end; keys wait at the hub, and
// a touch on it lights the last key's shape and plays its stage. The level is written by the test;
// its pictures come from the built assets.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "game/level/GameMap.h"
#include "game/world/MapConnections.h"
#include "game/servers/Server.h"
#include "support/LevelFixture.h"
#include "support/LevelText.h"
#include "support/TempDir.h"

using engine::Vec2;

namespace {

namespace fs = std::filesystem;

// The avatar on (0,0); keys 1 and 2 on (3,0) and (6,0); the hub beside (6,0) on (6,1); a server on
// (1,1); loot 1 on (0,3). A broken run of group 1 lies between (6,3) and (9,3).
const std::vector<std::string> kFloor = {
    "N--N--N...",
    "|.....|...",
    "|.....|...",
    "N.....NabN",
};
const std::vector<level_text::Object> kObjects = {
    {ObjectGid::kAvatar, 0, 0},      {ObjectGid::kServer, 1, 1},          {ObjectGid::kServerHub, 6, 1},
    {ObjectGid::kFirstHubKey, 3, 0}, {ObjectGid::kFirstHubKey + 1, 6, 0}, {ObjectGid::kLootBitcoin, 0, 3},
};
constexpr int kServer = 1, kHub = 2, kLoot = 5;

constexpr const char* kServerFile = R"(<Server>
  <step name="goto" tileX="6" tileY="3"/>
  <step name="loadPath" time="1"/>
  <step name="delay" time="1"/>
  <step name="loadLoot" id="1"/>
  <step name="goplayer"/>
</Server>)";
constexpr const char* kHubFile = R"(<Server>
  <step name="delay" time="5" key="1"/>
  <step name="delay" time="1" key="2"/>
</Server>)";
constexpr const char* kLootFile = R"(<Loot><loot id="1" type="bitcoins" turns="3" total="150"/></Loot>)";

class ServerScriptSceneTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        ASSERT_FALSE(root_.path().empty());
        const std::string level = "levels/SD/maps/pack1/mission1/level2/";
        root_.write(level + "sector1.tmx", level_text::levelTmx(kFloor, {}, kObjects));
        root_.write(level + "server1_1.xml", kServerFile);
        root_.write(level + "serverhub1_1.xml", kHubFile);
        root_.write(level + "loot1.xml", kLootFile);
        for (const char* shared : {"interfaces", "sounds", "strings"})
            fs::create_directory_symlink(fs::path(ZEMBRAK_ASSETS) / shared, fs::path(root_.path()) / shared);
        useResourceRoot(root_.path(), {"interfaces/SD", "levels/SD"});
        pointProfileAt(0, 0, 1);
        map = GameMap::create();
        ASSERT_NE(map, nullptr);
        scene->addChild(map);
        ASSERT_LE(framesUntil([&] { return map->state() == MapState::Play; }), 2 * kFramesPerSecond);
    }

    /// Moves the avatar on the model and shows what the level world shows of it.
    void walk(Vec2 tile) {
        LevelModel& model = map->model();
        for (const LevelEvents& events : {model.startMove(tile), model.endMove()})
            for (const LevelEvent& event : events) {
                if (event.kind == LevelEventKind::InteractChanged)
                    map->actors()[size_t(event.actor)]->enableInteract(event.value != 0);
                if (event.kind == LevelEventKind::KeyCollected) map->playServerEvent(event);
            }
    }

    TempDir root_;
    GameMap* map = nullptr;
};

TEST_F(ServerScriptSceneTest, AServerScriptPlaysEachStepToItsEndThenPlayGoesOn) {
    LevelModel& model = map->model();
    ASSERT_EQ(model.actions(kServer).size(), 5u);
    ASSERT_FALSE(map->mapConnections(0)->neighbours({6, 3}).size() > 1) << "(6,3) starts cut off from (9,3)";
    map->applyMapEvent(MapEvent::ServerScreenOpened);
    map->applyMapEvent(MapEvent::ServerHacked);
    model.startServerScript(ServerScriptSource::Server, kServer);
    map->runServerAction(0);
    map->setHackedServer(kServer);
    EXPECT_EQ(map->state(), MapState::ServerAction);
    EXPECT_EQ(model.actionCursor(), 0);

    // The view travels to (6,3) (1.5 s, then 0.5 s) before the repair starts.
    advance(kFramesPerSecond);
    EXPECT_EQ(model.actionCursor(), 0);
    const int toRepair = framesUntil([&] { return model.actionCursor() == 1; });
    EXPECT_GE(toRepair, kFramesPerSecond - 2);
    ASSERT_LE(toRepair, 2 * kFramesPerSecond);
    // The repair ends, then the pause, then the loot appears and the step waits 2 s.
    ASSERT_LE(framesUntil([&] { return model.actionCursor() == 3; }, 8 * kFramesPerSecond), 8 * kFramesPerSecond);
    EXPECT_EQ(map->mapConnections(0)->path({6, 3}, {9, 3}).size(), 2u) << "the repaired run joins the two nodes";
    EXPECT_TRUE(model.actors()[kLoot].alive) << "loot 1 lies on the map";
    EXPECT_EQ(map->state(), MapState::ServerAction);
    ASSERT_LE(framesUntil([&] { return map->state() == MapState::Play; }, 4 * kFramesPerSecond), 4 * kFramesPerSecond);
    EXPECT_TRUE(model.serverHacked(kServer));
    auto* server = dynamic_cast<Server*>(map->actors()[kServer]);
    ASSERT_NE(server, nullptr);
    EXPECT_FALSE(server->interactuableObject());
}

TEST_F(ServerScriptSceneTest, KeysBroughtToTheHubLightTheLastShapeAndPlayTheirStage) {
    walk({3, 0});
    walk({6, 0});  // both keys; now beside the hub
    auto* hub = dynamic_cast<ServerHub*>(map->actors()[kHub]);
    ASSERT_NE(hub, nullptr);
    ASSERT_TRUE(hub->isInteractEnabled());
    const Vec2 onHub = hub->hub()->getPosition() + map->tileMap()->getPosition();
    map->onTouchEnded(onHub);
    EXPECT_EQ(map->state(), MapState::HubReady);
    EXPECT_TRUE(hub->shape(2)->isVisible()) << "the key collected last";
    EXPECT_FALSE(hub->shape(1)->isVisible());
    advance(1);
    EXPECT_EQ(map->state(), MapState::HubAction);
    EXPECT_EQ(map->model().hubStage(kHub), 1) << "two stages opened at once: the second one's script plays";
    const int frames = framesUntil([&] { return map->state() == MapState::Play; }, 3 * kFramesPerSecond);
    EXPECT_GE(frames, kFramesPerSecond - 2) << "the second stage's 1 s pause, not the first one's 5 s";
    EXPECT_LE(frames, kFramesPerSecond + 2);

    map->onTouchEnded(onHub);  // nothing waits any more
    EXPECT_EQ(map->state(), MapState::Play);
}

}  // namespace
