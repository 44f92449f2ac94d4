// Building the level world from the fixture maps under tests/data/levels/world, and its view.
//   level 1 (pack 0, mission 0, level 0: the first level): two floors, every object kind, two
//            avatars (the second on the locked-camera tile (4,1)), "Layer 0" / "Layer 1"
//   level 2: one floor, only "fadeAll" background layers, no "actors" nor "cameras"
//   level 3: one floor, the avatar on the unlocked node (1,4), a "wireframe" layer
//   level 4: no "nodes0" layer
//   level 5: level 3 with the run (1,1)-(4,1) broken by a group-1 pair (26, 27)

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/LevelFixture.h"
#include "support/LevelText.h"
#include "support/TempDir.h"
#include "engine/audio/AudioEngine.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Sprite.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "game/core/LocalizationManager.h"
#include "game/core/UserProfile.h"
#include "game/world/Actor.h"
#include "game/level/GameMap.h"
#include "game/world/LibHelper.h"
#include "game/world/MapConnectionAnimate.h"
#include "game/world/MapConnections.h"
#include "game/world/Player.h"
#include "game/servers/Server.h"
#include "game/world/Teleport.h"

namespace {

// 0.5 s of waiting and 17 teleport frames of 0.025 s, plus slack for the frame the actions start.
constexpr int kAvatarAppearFrames = 60;

class GameMapTest : public LevelFixture {
protected:
    /// Builds the level world of level `level` (0-based) of pack 0, mission 0 and adds it to the scene.
    GameMap* load(int level) {
        pointProfileAt(0, 0, level);
        GameMap* map = GameMap::create();
        if (map) scene->addChild(map);
        return map;
    }

    static engine::Vec2 tileCentre(const GameMap& map, engine::Vec2 tile) {
        return map.geometry().tilePixelCoordinateFromTile(tile);
    }
    static engine::Vec2 centred(engine::Vec2 point) {
        const engine::Size window = engine::Director::getInstance()->getVisibleSize();
        return engine::Vec2(window.width * 0.5f, window.height * 0.5f) - point;
    }
    static uint8_t tileOpacity(GameMap& map, const char* layer, engine::Vec2 tile) {
        engine::TMXLayer* l = map.tileMap()->getLayer(layer);
        return l && l->getTileAt(tile) ? l->getTileAt(tile)->getOpacity() : 0;
    }
};

struct ActorRow {
    int tag;
    int z;
    int id;
    engine::Vec2 tile;
};

TEST_F(GameMapTest, MapObjectsAreCreatedInObjectOrderWithTheirTagsDrawOrdersAndIds) {
    GameMap* map = load(0);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getChildByTag(level_map::kTileMapTag), map->tileMap());
    EXPECT_EQ(map->tileMap()->getLocalZOrder(), 0);

    const ActorRow expected[] = {
        {0, 100, 0, {1, 1}},   // the first avatar
        {5, 9, 1, {4, 2}},     // server 1
        {9, 9, 1, {2, 1}},     // bitcoin loot 1
        {1, 101, 0, {4, 1}},   // teleport
        {8, 9, 2, {3, 1}},     // wallpaper loot 2
        {2, 10, 0, {1, 4}},    // exit (gid 53); the unknown gid 99 after it is skipped
        {9, 9, 3, {2, 3}},     // loot 3
        {6, 9, 1, {5, 1}},     // server hub 1
        {13, 9, 1, {5, 2}},    // key of the second kind (gid 67)
        {16, 10, 0, {2, 4}},   // alert switch
        {17, 10, 0, {3, 4}},   // turn skip
        {18, 9, 0, {0, 4}},    // function tutorial
        {5, 9, 2, {5, 4}},     // server 2
        {1, 101, 0, {6, 6}},   // teleport on floor 1
        {2, 10, 0, {0, 0}},    // a second exit (gid 56)
        {0, 100, 0, {4, 1}},   // the second avatar
    };
    const std::vector<Actor*>& actors = map->actors();
    ASSERT_EQ(actors.size(), std::size(expected));
    for (size_t i = 0; i < actors.size(); ++i) {
        SCOPED_TRACE("actor " + std::to_string(i));
        EXPECT_EQ(actors[i]->getTag(), expected[i].tag);
        EXPECT_EQ(actors[i]->getLocalZOrder(), expected[i].z);
        EXPECT_EQ(map->actorId(static_cast<int>(i)), expected[i].id);
        EXPECT_EQ(actors[i]->tileCoordinate(), expected[i].tile);
        EXPECT_EQ(actors[i]->getParent(), map->tileMap());
    }
    // The objects stand where their tile's centre is (to the pixel the object formula gives).
    const engine::Vec2 serverCentre = tileCentre(*map, {4, 2});
    auto* server = dynamic_cast<Server*>(actors[1]);
    ASSERT_NE(server, nullptr);
    const engine::Vec2 tower = server->layout()->getPosition() - server_fx::kLayoutOffset;
    EXPECT_NEAR(tower.x, serverCentre.x, 1.f);
    EXPECT_NEAR(tower.y, serverCentre.y, 1.f);

    EXPECT_NE(dynamic_cast<Teleport*>(actors[3]), nullptr);
    EXPECT_NE(dynamic_cast<Teleport*>(actors[13]), nullptr);
    EXPECT_EQ(map->avatarIndex(), 15);
    ASSERT_NE(map->player(), nullptr);
    EXPECT_EQ(map->player()->tileCoordinate(), engine::Vec2(4, 1));
    EXPECT_TRUE(map->functionTutorial());
    EXPECT_EQ(map->exitType(), 53);
    EXPECT_EQ(map->lootCreated(), 3);
}

TEST_F(GameMapTest, LootTakenOnAnEarlierRunIsSkippedAndLaterLootKeepsItsId) {
    UserProfile* profile = UserProfile::getInstance();
    profile->addLevelData(0, 0, 0);
    profile->addLoot(0, 0, 0, 1);
    ASSERT_TRUE(profile->lootAdded(0, 0, 0, 1));
    GameMap* map = load(0);
    ASSERT_NE(map, nullptr);
    std::vector<int> lootIds;
    for (size_t i = 0; i < map->actors().size(); ++i)
        if (GameMap::isLoot(map->actors()[i]->getTag())) lootIds.push_back(map->actorId(static_cast<int>(i)));
    EXPECT_EQ(lootIds, (std::vector<int>{2, 3}));
    EXPECT_EQ(map->lootCreated(), 2);
    EXPECT_EQ(map->avatarIndex(), 14);
}

TEST_F(GameMapTest, CameraMarksKeepOnlyGid59) {
    GameMap* map = load(0);
    ASSERT_NE(map, nullptr);
    const std::vector<CAMERA_INFO>& marks = map->lockedCameraTiles();
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(engine::Vec2(marks[0].x, marks[0].y), engine::Vec2(4, 1));
    EXPECT_EQ(engine::Vec2(marks[1].x, marks[1].y), engine::Vec2(6, 3));
    EXPECT_TRUE(map->lockedCamera({4, 1}));
    EXPECT_FALSE(map->lockedCamera({1, 1}));  // a gid-58 object in "cameras"
}

TEST_F(GameMapTest, OneGraphPerFloorOnTheTileMap) {
    GameMap* twoFloors = load(0);
    ASSERT_NE(twoFloors, nullptr);
    ASSERT_NE(twoFloors->mapConnections(0), nullptr);
    ASSERT_NE(twoFloors->mapConnections(1), nullptr);
    EXPECT_EQ(twoFloors->mapConnections(2), nullptr);
    for (int floor = 0; floor < 2; ++floor) {
        EXPECT_EQ(twoFloors->mapConnections(floor)->getParent(), twoFloors->tileMap());
        EXPECT_EQ(twoFloors->mapConnections(floor)->getLocalZOrder(), 15);
    }
    EXPECT_EQ(twoFloors->mapConnections(0)->neighbours({1, 1}),
              (std::vector<engine::Vec2>{{4, 1}, {1, 4}}));
    EXPECT_EQ(twoFloors->mapConnections(1)->neighbours({6, 6}), (std::vector<engine::Vec2>{{6, 3}}));
    EXPECT_EQ(twoFloors->floorTile({1, 4}), 0);
    EXPECT_EQ(twoFloors->floorTile({6, 6}), 1);

    GameMap* oneFloor = load(2);
    ASSERT_NE(oneFloor, nullptr);
    EXPECT_NE(oneFloor->mapConnections(0), nullptr);
    EXPECT_EQ(oneFloor->mapConnections(1), nullptr);
    // The wireframe tile layer is hidden at once.
    EXPECT_FALSE(oneFloor->tileMap()->getLayer("wireframe")->isVisible());
    // The geometry helper follows the newest level.
    EXPECT_EQ(LibHelper::getInstance()->getMap(), oneFloor->tileMap());
}

TEST_F(GameMapTest, LevelWithoutActorsOrCamerasLoadsAndWaits) {
    GameMap* map = load(1);
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->actors().empty());
    EXPECT_EQ(map->avatarIndex(), -1);
    EXPECT_EQ(map->player(), nullptr);
    EXPECT_TRUE(map->lockedCameraTiles().empty());
    EXPECT_EQ(map->exitType(), -1);
    advance(kAvatarAppearFrames);
    EXPECT_EQ(map->state(), MapState::Loading);  // nothing to wait for ever reports loaded
    // The view still works without an avatar.
    map->tacticalViewMap(TacticalMode::Open);
    map->moveCameraToPlayer(nullptr);
    advance(40);
    EXPECT_FLOAT_EQ(map->tileMap()->getScale(), 0.9f);
}

TEST_F(GameMapTest, LevelsThatCannotBePlayedAreRefused) {
    EXPECT_EQ(load(3), nullptr);  // no "nodes0"
    EXPECT_EQ(load(8), nullptr);  // no such file
    // A refused level leaves no stale map in the geometry helper.
    engine::AutoreleasePool::instance().drain();
    EXPECT_EQ(LibHelper::getInstance()->getMap(), nullptr);
}

TEST_F(GameMapTest, LoadingEndsWhenTheAvatarHasAppeared) {
    struct Case {
        int level;
        MapState after;
        bool tutorial;
    };
    for (const Case c : {Case{0, MapState::MoveTutorial, true}, Case{2, MapState::Play, false}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        GameMap* map = load(c.level);
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->movementTutorial() != nullptr, c.tutorial);
        advance(10);
        EXPECT_EQ(map->state(), MapState::Loading);
        EXPECT_FALSE(map->player()->loaded());
        advance(kAvatarAppearFrames);
        ASSERT_TRUE(map->player()->loaded());
        EXPECT_EQ(map->state(), c.after);
        // The avatar is drawn on its tile: the first idle sprite stands where it was made, beside the
        // tile's centre (to the pixel the object formula gives).
        Player* avatar = map->player();
        const engine::Vec2 drawn = avatar->Node::getPosition() + avatar->getPosition();
        const engine::Vec2 expected =
            tileCentre(*map, avatar->tileCoordinate()) + player_anim::kInitialSpriteOffset;
        EXPECT_NEAR(drawn.x, expected.x, 1.f);
        EXPECT_NEAR(drawn.y, expected.y, 1.f);
        if (c.tutorial) {
            EXPECT_TRUE(map->movementTutorial()->isVisible());
            // A 1136-point wide frame puts it 40 points up.
            EXPECT_EQ(map->movementTutorial()->getPosition(), map->player()->getPosition() + engine::Vec2(120, 40));
        }
        map->removeFromParent();
    }
}

TEST_F(GameMapTest, BuildingResetsCooldownsFillsTheLoadoutAndCountsMissionsOfEveryPack) {
    PROFILE_HEADER& header = UserProfile::getInstance()->header();
    for (int32_t& cooldown : header.functionCooldown) cooldown = 3;
    const int32_t uses[6] = {1, 0, 0, 2, 1, 0};
    std::copy(std::begin(uses), std::end(uses), std::begin(header.functionUses));
    const int32_t loadout[3] = {-1, 2, -1};
    std::copy(std::begin(loadout), std::end(loadout), std::begin(header.equippedFunctions));
    GameMap* map = load(2);
    ASSERT_NE(map, nullptr);
    for (int32_t cooldown : header.functionCooldown) EXPECT_EQ(cooldown, 0);
    EXPECT_EQ(std::vector<int32_t>(std::begin(header.equippedFunctions), std::end(header.equippedFunctions)),
              (std::vector<int32_t>{4, 2, 3}));
    EXPECT_EQ(map->missionCount(0), 5);  // 3 + 2 "file" children over two "Job"s
    EXPECT_EQ(map->missionCount(1), 0);  // does not parse
    EXPECT_EQ(map->missionCount(2), 1);
    EXPECT_EQ(map->missionCount(3), 0);  // missing
    EXPECT_EQ(map->missionCount(5), 0);
    map->loadJobXml("jobs/pack3/jobs_EN.xml", 0);
    EXPECT_EQ(map->missionCount(0), 1);
}

TEST_F(GameMapTest, SettingsFileSetsTheCurrentLevelOneBased) {
    PROFILE_HEADER& header = UserProfile::getInstance()->header();
    header.currentSector = 4;
    GameMap::loadSettingsFromXml("settings.xml");
    EXPECT_EQ(header.currentPack, 1);
    EXPECT_EQ(header.currentMission, 2);
    EXPECT_EQ(header.currentLevel, -1);  // "x" reads as 0
    EXPECT_EQ(header.currentSector, 4);
    GameMap::loadSettingsFromXml("missing.xml");
    EXPECT_EQ(header.currentPack, 1);
}

TEST_F(GameMapTest, BrokenPathOnTheTileMapIsRepairedInPlace) {
    GameMap* map = load(4);
    ASSERT_NE(map, nullptr);
    MapConnections* graph = map->mapConnections(0);
    engine::TMXLayer* nodes = map->tileMap()->getLayer("nodes0");
    EXPECT_EQ(graph->neighbours({1, 1}), (std::vector<engine::Vec2>{{1, 4}}));
    int repaired = 0;
    graph->reconnect(1, [&] { ++repaired; });
    EXPECT_FALSE(nodes->getTileAt({2, 1})->isVisible());
    EXPECT_FALSE(nodes->getTileAt({3, 1})->isVisible());
    engine::Node* effect = graph->animationLayer()->effectNode(0);
    EXPECT_TRUE(effect->isVisible());
    EXPECT_EQ(effect->getPosition(), nodes->getTileAt({2, 1})->getPosition() + engine::Vec2(18, 9));
    advance(20);  // to the last frame of the test layout's "animStart"
    EXPECT_EQ(repaired, 0);
    advance(1);
    EXPECT_EQ(repaired, 1);
    EXPECT_EQ(nodes->getTileGIDAt({2, 1}), 21u);
    EXPECT_EQ(nodes->getTileGIDAt({3, 1}), 21u);
    EXPECT_TRUE(nodes->getTileAt({2, 1})->isVisible());
    EXPECT_TRUE(nodes->getTileAt({3, 1})->isVisible());
    EXPECT_EQ(graph->neighbours({1, 1}), (std::vector<engine::Vec2>{{4, 1}, {1, 4}}));
}

// The shipped first mission, through the search paths the game sets: every level builds, its
// objects stand on nodes of its graphs, and loading ends once the avatar has appeared.
TEST_F(GameMapTest, ShippedLevelsOfTheFirstMissionLoadAndStart) {
    useLevels(LevelFiles::Shipped);
    for (int level = 0; level < 3; ++level) {
        SCOPED_TRACE("level " + std::to_string(level + 1));
        GameMap* map = load(level);
        ASSERT_NE(map, nullptr);
        ASSERT_NE(map->player(), nullptr);
        EXPECT_NE(map->exitType(), -1);
        for (const Actor* actor : map->actors()) {
            if (actor->getTag() != ActorTag::kAvatar && actor->getTag() != ActorTag::kExit) continue;
            EXPECT_TRUE(map->mapConnections(actor->floor())->tileNode(actor->tileCoordinate()))
                << "tag " << actor->getTag() << " at " << actor->tileCoordinate().x << "," << actor->tileCoordinate().y;
        }
        advance(kAvatarAppearFrames);
        EXPECT_EQ(map->state(), level == 0 ? MapState::MoveTutorial : MapState::Play);
        map->removeFromParent();
    }
}

// --- the view ---------------------------------------------------------------------------------

TEST_F(GameMapTest, TheViewStartsCentredOnTheAvatar) {
    GameMap* map = load(2);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->mapScale(), 1.f);
    EXPECT_EQ(map->savedMapPosition(), engine::Vec2(0, 0));
    advance(2);
    EXPECT_EQ(map->tileMap()->getPosition(), centred(tileCentre(*map, {1, 4})));
}

// A resized window keeps the view's centre: the avatar stays in the middle of the new visible area.
TEST_F(GameMapTest, AResizedWindowKeepsTheAvatarCentred) {
    GameMap* map = load(2);
    ASSERT_NE(map, nullptr);
    advance(2);
    engine::Director* director = engine::Director::getInstance();
    for (const engine::Size frame : {engine::Size(800, 600), engine::Size(600, 800), engine::Size(1136, 640)}) {
        SCOPED_TRACE(std::to_string(int(frame.width)) + "x" + std::to_string(int(frame.height)));
        director->setFrameSize(int(frame.width), int(frame.height));
        const engine::Size window = director->getVisibleSize();
        const engine::Vec2 avatar = map->screenPointOfTile({1, 4});
        EXPECT_NEAR(avatar.x, window.width * 0.5f, 1.f);
        EXPECT_NEAR(avatar.y, window.height * 0.5f, 1.f);
    }
}

TEST_F(GameMapTest, FollowingAMoveWaitsThenTravels) {
    GameMap* map = load(2);
    ASSERT_NE(map, nullptr);
    advance(2);
    const engine::Vec2 start = map->tileMap()->getPosition();
    const engine::Vec2 target = tileCentre(*map, {4, 1});
    map->setViewPointCenter(target + engine::Vec2(0.75f, 0.25f));  // truncated to whole pixels
    advance(18);  // 0.3 s
    EXPECT_EQ(map->tileMap()->getPosition(), start);
    advance(31);
    EXPECT_EQ(map->tileMap()->getPosition(), centred(target));
}

TEST_F(GameMapTest, CameraTravelsRunTheirCallbacksWhenTheyArrive) {
    GameMap* map = load(2);
    ASSERT_NE(map, nullptr);
    advance(kAvatarAppearFrames);  // past the avatar's own appearing sound
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    const int soundsBefore = audio->effectsPlayed();
    int arrived = 0;
    map->moveCameraTo({4, 1}, [&] { ++arrived; });
    advance(89);  // the travel and its sound start after 1.5 s
    EXPECT_EQ(audio->effectsPlayed(), soundsBefore);
    advance(2);
    EXPECT_EQ(audio->effectsPlayed(), soundsBefore + 1);
    EXPECT_EQ(audio->lastEffect(), "sounds/soundMove.wav");
    advance(27);  // most of the 0.5 s travel
    EXPECT_EQ(arrived, 0);
    advance(4);
    EXPECT_EQ(arrived, 1);
    EXPECT_EQ(map->tileMap()->getPosition(), centred(tileCentre(*map, {4, 1})));

    map->moveCameraToPlayer([&] { ++arrived; });
    EXPECT_EQ(audio->effectsPlayed(), soundsBefore + 2);  // at once
    advance(32);
    EXPECT_EQ(arrived, 2);
    EXPECT_EQ(map->tileMap()->getPosition(), centred(tileCentre(*map, {1, 4})));
}

TEST_F(GameMapTest, TacticalViewZoomsAndDimsTheFloorsBackground) {
    GameMap* map = load(2);
    ASSERT_NE(map, nullptr);
    advance(2);
    map->tacticalViewMap(TacticalMode::Open);
    EXPECT_EQ(map->mapScale(), 0.9f);
    advance(14);
    EXPECT_FLOAT_EQ(map->tileMap()->getScale(), 0.9f);
    const engine::Size window = engine::Director::getInstance()->getVisibleSize();
    const engine::Vec2 zoomed =
        engine::Vec2(window.width * 0.45f, window.height * 0.45f) - tileCentre(*map, {1, 4}) * 0.9f;
    EXPECT_NEAR(map->tileMap()->getPosition().x, zoomed.x, 0.01f);
    EXPECT_NEAR(map->tileMap()->getPosition().y, zoomed.y, 0.01f);
    EXPECT_EQ(tileOpacity(*map, "Layer 0", {1, 1}), 100);

    map->tacticalViewMap(TacticalMode::Close);
    advance(14);
    EXPECT_FLOAT_EQ(map->tileMap()->getScale(), 1.f);
    EXPECT_EQ(tileOpacity(*map, "Layer 0", {1, 1}), 255);
}

TEST_F(GameMapTest, TacticalViewOnALockedTileReturnsExactlyToTheView) {
    GameMap* map = load(0);
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(map->lockedCamera(map->player()->tileCoordinate()));
    advance(2);
    const engine::Vec2 before{-123.f, 45.f};
    map->tileMap()->setPosition(before);
    map->tacticalViewMap(TacticalMode::Open);
    EXPECT_EQ(map->savedMapPosition(), before);
    advance(14);
    EXPECT_NEAR(map->tileMap()->getPosition().x, before.x * 0.9f, 0.01f);
    // The floor's own background dims; the other floor's stays.
    EXPECT_EQ(tileOpacity(*map, "Layer 0", {2, 2}), 100);
    EXPECT_EQ(tileOpacity(*map, "Layer 1", {5, 5}), 255);
    map->tacticalViewMap(TacticalMode::Close);
    advance(14);
    EXPECT_EQ(map->tileMap()->getPosition(), before);
}

TEST_F(GameMapTest, WithoutFloorLayersTheFadeAllLayersDimTogether) {
    GameMap* map = load(1);
    ASSERT_NE(map, nullptr);
    map->fadeToBackground(100);
    advance(14);
    EXPECT_EQ(tileOpacity(*map, "Layer 0 - fadeAll", {0, 0}), 100);
    EXPECT_EQ(tileOpacity(*map, "Layer 1 - fadeAll", {3, 3}), 100);
    EXPECT_EQ(tileOpacity(*map, "Layer 2 - fadeAll", {4, 4}), 100);
}

TEST_F(GameMapTest, ZoomDuringTheFunctionTeleportMovesNothing) {
    GameMap* map = load(2);
    ASSERT_NE(map, nullptr);
    advance(kAvatarAppearFrames);
    const engine::Vec2 before = map->tileMap()->getPosition();
    ASSERT_EQ(map->applyMapEvent(MapEvent::FunctionTeleportStarted), MapState::FunctionTeleport);
    map->zoomTo(0.9f, 0.1f);
    EXPECT_EQ(map->mapScale(), 0.9f);
    advance(14);
    EXPECT_EQ(map->tileMap()->getScale(), 1.f);
    EXPECT_EQ(map->tileMap()->getPosition(), before);
}

}  // namespace

namespace {

// A map wider than high: the level's objects and tile centres land on the tiles the tile map draws
// (the drawn map's left corner is MH half-tiles from tile (0, 0), its height (MW + MH) half-tiles).
TEST_F(GameMapTest, OnAMapWiderThanHighObjectsStandOnTheirDrawnTiles) {
    TempDir root;
    ASSERT_FALSE(root.path().empty());
    const std::vector<std::string> floor = {"..............", "..N--N--N--N..", "..............", "..............",
                                            "......N......."};
    root.write("levels/SD/maps/pack1/mission1/level2/sector1.tmx",
               level_text::levelTmx(floor, {}, {{ObjectGid::kAvatar, 11, 1}}));
    useResourceRoot(root.path(), {"levels/SD"});
    GameMap* map = load(1);
    ASSERT_NE(map, nullptr);
    engine::TMXLayer* drawn = map->tileMap()->getLayer("nodes0");
    ASSERT_NE(drawn, nullptr);
    for (const engine::Vec2 tile : {engine::Vec2(2, 1), engine::Vec2(11, 1), engine::Vec2(6, 4)}) {
        SCOPED_TRACE(std::to_string(int(tile.x)) + "," + std::to_string(int(tile.y)));
        const engine::Vec2 drawnCentre = drawn->getPositionAt(tile) + engine::Vec2(64.f, 32.f);
        const engine::Vec2 centre = tileCentre(*map, tile);
        EXPECT_NEAR(centre.x, drawnCentre.x, 1.5f);
        EXPECT_NEAR(centre.y, drawnCentre.y, 1.5f);
    }
    ASSERT_NE(map->player(), nullptr);
    EXPECT_EQ(map->player()->tileCoordinate(), engine::Vec2(11, 1));
    const engine::Vec2 avatarTile = drawn->getPositionAt({11, 1}) + engine::Vec2(64.f, 32.f);
    EXPECT_NEAR(map->model().actors()[0].position.x, avatarTile.x, 1.5f);
    EXPECT_NEAR(map->model().actors()[0].position.y, avatarTile.y, 1.5f);
}

}  // namespace
