// The avatar's animations on the fixed clock: the appearing sequence, walks, deaths and teleports,
// and where each sprite is placed for each direction.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/core/Constants.h"
#include "game/core/UserProfile.h"
#include "game/world/Player.h"
#include "support/LevelFixture.h"

using engine::Vec2;

namespace {

// An action started between two frames belongs to the coming frame and takes its first step on the
// one after, so it completes one frame later than its length in frames.
constexpr int kStartFrame = 1;
// The appearing sequence: 0.5 s wait plus 17 teleport frames of 0.025 s = 0.925 s (55.5 frames).
constexpr int kAppearFrames = 56 + kStartFrame;
constexpr int kWalkFrames = 57 + kStartFrame;      // 38 x 0.025 s = 0.95 s
constexpr int kShadowFrames = 48 + kStartFrame;    // 0.8 s
constexpr int kTeleportFrames = 26 + kStartFrame;  // 17 x 0.025 s = 0.425 s (25.5 frames)
constexpr int kDieFrames = 17 + kStartFrame;       // 11 x 0.025 s = 0.275 s (16.5 frames)

std::string frameName(const char* format, int i) {
    char name[96];
    std::snprintf(name, sizeof name, format, i);
    return name;
}

class PlayerTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        UserProfile::getInstance()->header().soundOn = 1;
    }

    /// Gives every avatar frame its own picture so a test can tell which frame shows.
    void addSkinFrames() {
        engine::Texture2D* texture = engine::Texture2D::createWithRGBA(kPixels, 2, 2);
        auto* cache = engine::SpriteFrameCache::getInstance();
        for (const auto& slot : player_anim::kSlotFrames)
            for (int i = 1; i <= slot.frames; ++i)
                cache->addSpriteFrame(engine::SpriteFrame::createWithTexture(texture), frameName(slot.format, i));
    }
    static engine::SpriteFrame* frame(const char* format, int i) {
        return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName(format, i));
    }

    Player* addPlayer(Vec2 position = {500.f, 300.f}, Vec2 tile = {4.f, 6.f}) {
        Player* player = Player::createWithPosition(position, tile);
        scene->addChild(player);
        return player;
    }
    Player* addLoadedPlayer(Vec2 position = {500.f, 300.f}, Vec2 tile = {4.f, 6.f}) {
        Player* player = addPlayer(position, tile);
        run(kAppearFrames);
        return player;
    }

    static void run(int frames) { advance(frames); }
    static int visibleSprites(const Player* player) {
        int count = 0;
        for (int i = 0; i < player_anim::kSlotCount; ++i)
            if (player->slotSprite(static_cast<PlayerSlot>(i))->isVisible()) ++count;
        return count;
    }
    static const std::string& lastSound() { return engine::AudioEngine::getInstance()->lastEffect(); }

    static constexpr uint8_t kPixels[16] = {};
};

TEST_F(PlayerTest, AppearsAfterHalfASecondThenIdlesFacingTheViewer) {
    addSkinFrames();
    Player* player = addPlayer();
    EXPECT_FALSE(player->loaded());
    EXPECT_EQ(player->currentSlot(), PlayerSlot::TeleportFront);
    EXPECT_FALSE(player->shadow()->isVisible());

    // Silent for the first 0.5 s, then the teleport-in sound with the 17-frame animation.
    const int sound = framesUntil([] { return engine::AudioEngine::getInstance()->effectsPlayed() > 0; });
    EXPECT_EQ(sound, kFramesPerSecond / 2 + kStartFrame);
    EXPECT_EQ(lastSound(), constants::kSoundTeleportIn);
    EXPECT_FALSE(player->loaded());

    const int loaded = sound + framesUntil([&] { return player->loaded(); });
    EXPECT_EQ(loaded, kAppearFrames);
    EXPECT_EQ(player->currentSlot(), PlayerSlot::IdleFront);
    EXPECT_EQ(player->direction(), Direction::Right);
    EXPECT_EQ(visibleSprites(player), 1);
    EXPECT_TRUE(player->shadow()->isVisible());

    // Idle loops for ever: after many cycles it is still showing an idle frame.
    run(5 * kFramesPerSecond);
    engine::Sprite* idle = player->slotSprite(PlayerSlot::IdleFront);
    bool showsIdleFrame = false;
    for (int i = 1; i <= player_anim::kIdleFrames; ++i)
        showsIdleFrame = showsIdleFrame || idle->isFrameDisplayed(frame("playerIdleFront%i.png", i));
    EXPECT_TRUE(showsIdleFrame);
    EXPECT_EQ(idle->getNumberOfRunningActions(), 1u);
}

TEST_F(PlayerTest, DirectionOfAMoveComesFromTheTilesAlone) {
    struct Case {
        Vec2 from, to;
        Direction direction;
    };
    const Case cases[] = {
        {{4, 6}, {4, 2}, Direction::Up},    {{4, 6}, {4, 9}, Direction::Down},
        {{4, 6}, {8, 6}, Direction::Right}, {{4, 6}, {1, 6}, Direction::Left},
        {{4, 6}, {5, 2}, Direction::Right},  // a diagonal is decided by x alone
        {{4, 6}, {3, 9}, Direction::Left},
    };
    Player* player = addPlayer();
    for (const Case& c : cases) {
        player->setTileCoordinate(c.from);
        player->setNewDirection(c.to);
        EXPECT_EQ(player->direction(), c.direction) << c.to.x << "," << c.to.y;
        EXPECT_EQ(player->tileCoordinate(), c.to);
    }
}

// For each direction: which sprite walks and idles, whether it is mirrored, and where it stands.
TEST_F(PlayerTest, WalkAndIdlePosesByDirection) {
    struct Case {
        Vec2 to;  // from tile (4, 6)
        int direction;
        PlayerSlot walk, idle;
        bool mirrored;
        Vec2 walkOffset, idleOffset;
    };
    const Case cases[] = {
        {{1, 6}, 0, PlayerSlot::WalkBack, PlayerSlot::IdleBack, false, {-56, 70}, {-56, 70}},
        {{7, 6}, 1, PlayerSlot::WalkFront, PlayerSlot::IdleFront, false, {20, -10}, {20, -10}},
        {{4, 3}, 2, PlayerSlot::WalkBack, PlayerSlot::IdleBack, true, {56, 70}, {56, 70}},
        {{4, 9}, 3, PlayerSlot::WalkFront, PlayerSlot::IdleFront, true, {-20, -10}, {-20, -11}},
    };
    addSkinFrames();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        const Vec2 start(500, 300), destination(600, 250);
        Player* player = addLoadedPlayer(start);
        player->moveToTile(destination, c.to, nullptr);
        EXPECT_EQ(lastSound(), constants::kSoundMovePlayer);
        EXPECT_EQ(directionIndex(player->direction()), c.direction);
        EXPECT_EQ(player->currentSlot(), c.walk);
        EXPECT_EQ(visibleSprites(player), 1);
        engine::Sprite* walking = player->slotSprite(c.walk);
        EXPECT_EQ(walking->isFlippedX(), c.mirrored);
        EXPECT_EQ(player->getPosition(), start + c.walkOffset);  // the frames carry the motion
        EXPECT_TRUE(walking->isFrameDisplayed(frame(player_anim::kSlotFrames[int(c.walk)].format, 1)));

        run(kWalkFrames);
        EXPECT_EQ(player->currentSlot(), c.idle);
        EXPECT_EQ(visibleSprites(player), 1);
        EXPECT_EQ(player->slotSprite(c.idle)->isFlippedX(), c.mirrored);
        EXPECT_FALSE(walking->isFlippedX());
        EXPECT_EQ(player->restPosition(), destination);
        EXPECT_EQ(player->getPosition(), destination + c.idleOffset);
        player->removeFromParent();
    }
}

TEST_F(PlayerTest, WalkLastsNinetyFiveHundredthsAndTheShadowArrivesFirst) {
    addSkinFrames();
    const Vec2 destination(640, 220);
    Player* player = addLoadedPlayer();
    int calls = 0;
    PlayerSlot slotAtCallback = PlayerSlot::WalkFront;
    Vec2 restAtCallback;
    player->moveToTile(destination, {8, 6}, [&] {
        ++calls;
        slotAtCallback = player->currentSlot();
        restAtCallback = player->restPosition();
    });
    EXPECT_EQ(player->tileCoordinate(), Vec2(8, 6));  // the tile changes at once

    EXPECT_EQ(framesUntil([&] { return player->shadow()->getPosition() == destination; }), kShadowFrames);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(kShadowFrames + framesUntil([&] { return calls > 0; }), kWalkFrames);
    // The callback comes after the avatar is back to idle at its new rest position.
    EXPECT_EQ(slotAtCallback, PlayerSlot::IdleFront);
    EXPECT_EQ(restAtCallback, destination);
    run(kFramesPerSecond);
    EXPECT_EQ(calls, 1);
}

TEST_F(PlayerTest, AnimationsKeepTheirLengthWhenTheSheetIsMissing) {
    Player* player = addPlayer();  // no frames in the cache at all
    EXPECT_EQ(framesUntil([&] { return player->loaded(); }), kAppearFrames);
    int calls = 0;
    player->moveToTile({0, 0}, {4, 2}, [&] { ++calls; });
    EXPECT_EQ(framesUntil([&] { return calls > 0; }), kWalkFrames);
}

TEST_F(PlayerTest, DeathIsPlacedFromTheDestinationByDirection) {
    struct Case {
        Vec2 to;
        int direction;
        PlayerSlot die;
        bool mirrored;
        Vec2 offset;
    };
    const Case cases[] = {
        {{1, 6}, 0, PlayerSlot::DieBack, false, {-56, 70}},
        {{7, 6}, 1, PlayerSlot::DieFront, false, {20, 50}},
        {{4, 3}, 2, PlayerSlot::DieBack, true, {60, 75}},
        {{4, 9}, 3, PlayerSlot::DieFront, true, {-20, 50}},
    };
    addSkinFrames();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        const Vec2 destination(700, 200);
        Player* player = addLoadedPlayer();
        int walkCalls = 0;
        player->moveToTile(destination, c.to, [&] { ++walkCalls; });
        run(10);  // killed in the middle of the walk
        player->kill();
        EXPECT_FALSE(player->isAlive());
        EXPECT_EQ(lastSound(), constants::kSoundPlayerDeath);
        EXPECT_EQ(player->currentSlot(), c.die);
        EXPECT_EQ(visibleSprites(player), 1);
        EXPECT_FALSE(player->shadow()->isVisible());
        EXPECT_EQ(player->slotSprite(c.die)->isFlippedX(), c.mirrored);
        EXPECT_EQ(player->getPosition(), destination + c.offset);

        run(kDieFrames - 1);
        EXPECT_EQ(visibleSprites(player), 1);
        run(1);
        EXPECT_EQ(visibleSprites(player), 0);  // the avatar stays invisible
        run(kWalkFrames);
        EXPECT_EQ(walkCalls, 0);  // the interrupted walk never reports its end
        player->removeFromParent();
    }
}

TEST_F(PlayerTest, TeleportVanishesBackwardsAndReappearsAtTheNewRestPosition) {
    addSkinFrames();
    const Vec2 start(500, 300), pad(900, 500);
    Player* player = addLoadedPlayer(start);
    player->moveToTile({700, 200}, {4, 2}, nullptr);  // now faces direction 2: back, mirrored
    run(kWalkFrames);
    const Vec2 rest = player->restPosition();

    int vanished = 0;
    player->teleportDisappear(pad, {12, 3}, 1, [&] { ++vanished; });
    // The floor and tile change before the vanish animation starts.
    EXPECT_EQ(player->floor(), 1);
    EXPECT_EQ(player->tileCoordinate(), Vec2(12, 3));
    EXPECT_EQ(lastSound(), constants::kSoundTeleportOut);
    EXPECT_EQ(player->currentSlot(), PlayerSlot::TeleportBack);
    EXPECT_TRUE(player->slotSprite(PlayerSlot::TeleportBack)->isFlippedX());
    EXPECT_EQ(player->getPosition(), rest + Vec2(56, 70));  // vanishes where it stood
    EXPECT_EQ(player->restPosition(), pad);
    EXPECT_FALSE(player->shadow()->isVisible());
    run(1 + kStartFrame);  // the first step shows the last frame
    EXPECT_TRUE(player->slotSprite(PlayerSlot::TeleportBack)
                    ->isFrameDisplayed(frame("playerTeleportBack%i.png", player_anim::kTeleportFrames)));

    EXPECT_EQ(framesUntil([&] { return vanished > 0; }) + 1 + kStartFrame, kTeleportFrames);
    EXPECT_EQ(visibleSprites(player), 0);

    int appeared = 0;
    bool idleAtCallback = false;
    player->teleportAppear([&] {
        ++appeared;
        idleAtCallback = player->currentSlot() == PlayerSlot::IdleBack;
    });
    EXPECT_EQ(lastSound(), constants::kSoundTeleportIn);
    EXPECT_EQ(player->getPosition(), pad + Vec2(56, 70));
    run(1 + kStartFrame);
    EXPECT_TRUE(player->slotSprite(PlayerSlot::TeleportBack)->isFrameDisplayed(frame("playerTeleportBack%i.png", 1)));
    EXPECT_EQ(framesUntil([&] { return appeared > 0; }) + 1 + kStartFrame, kTeleportFrames);
    EXPECT_TRUE(idleAtCallback);
    EXPECT_TRUE(player->shadow()->isVisible());
    EXPECT_EQ(player->shadow()->getPosition(), pad);
    EXPECT_EQ(player->getPosition(), pad + Vec2(56, 70));
}

TEST_F(PlayerTest, FrontTeleportUsesTheVanishAndAppearColumns) {
    struct Case {
        Vec2 to;
        Vec2 vanish, appear;
    };
    // Directions 1 and 3, whose vanish and appear offsets differ by a pixel from each other or from idle.
    const Case cases[] = {{{7, 6}, {20, -11}, {20, -10}}, {{4, 9}, {-20, -11}, {-20, -11}}};
    for (const Case& c : cases) {
        Player* player = addLoadedPlayer();
        player->moveToTile({600, 250}, c.to, nullptr);
        run(kWalkFrames);
        player->teleportDisappear({800, 100}, {1, 1}, 0, nullptr);
        EXPECT_EQ(player->currentSlot(), PlayerSlot::TeleportFront);
        EXPECT_EQ(player->getPosition(), Vec2(600, 250) + c.vanish);
        run(kTeleportFrames);
        player->teleportAppear(nullptr);
        EXPECT_EQ(player->getPosition(), Vec2(800, 100) + c.appear);
        player->removeFromParent();
    }
}

}  // namespace
