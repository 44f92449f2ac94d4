#pragma once
// The player's avatar: eight frame animations (idle, walk, die and teleport, each seen from the
// front and from the back), a shadow, and the operations the turn engine drives: walk to a tile,
// die, vanish into a teleport and reappear.
//
// The avatar node itself never moves. Its sprites are placed relative to the rest position (where
// the avatar stands) by direction; the walk frames carry the motion, and only when a walk ends does
// the rest position become the destination. Front sprites serve directions 1 and 3, back sprites
// directions 0 and 2; directions 2 and 3 are the mirror images of 0 and 1.
//
// Every animation lasts its frame count times 0.025 s even when frames are missing from the sheet,
// so the turn's timing never depends on the art.

#include <functional>

#include "engine/base/Types.h"
#include "game/world/Actor.h"

namespace engine {
class Animation;
class ActionInterval;
class Sprite;
}  // namespace engine

/// Sprite slots of the avatar, in their fixed order.
enum class PlayerSlot {
    IdleFront = 0,
    IdleBack,
    WalkFront,
    WalkBack,
    DieFront,
    DieBack,
    TeleportFront,
    TeleportBack,
};

namespace player_anim {
constexpr int kSlotCount = 8;
constexpr float kFrameDelay = 0.025f;
constexpr int kIdleFrames = 13;
constexpr int kWalkFrames = 38;
constexpr int kDieFrames = 11;
constexpr int kTeleportFrames = 17;
/// Sprite-frame name pattern and frame count of each slot (frames are numbered from 1).
struct SlotFrames {
    const char* format;
    int frames;
};
constexpr SlotFrames kSlotFrames[kSlotCount] = {
    {"playerIdleFront%i.png", kIdleFrames},         {"playerIdleBack%i.png", kIdleFrames},
    {"playerWalkFront%i.png", kWalkFrames},         {"playerWalkBack%i.png", kWalkFrames},
    {"playerDieFront%i.png", kDieFrames},           {"playerDieBack%i.png", kDieFrames},
    {"playerTeleportFront%i.png", kTeleportFrames}, {"playerTeleportBack%i.png", kTeleportFrames},
};
constexpr float kAppearDelay = 0.5f;        // a new avatar shows nothing this long
constexpr float kShadowWalkSeconds = 0.8f;  // the shadow reaches the destination before the walk ends
constexpr float kShadowAppearSeconds = 0.1f;
constexpr const char* kSkinSheetFormat = "skinPlayer%i.plist";
constexpr const char* kEffectsSheet = "FX.plist";
constexpr const char* kShadowFrame = "fxActorsShadow.png";
/// Where the sprites wait, hidden, before their first placement (from the creation position).
constexpr engine::Vec2 kInitialSpriteOffset{22.f, -10.f};

/// Placement of the sprites for one direction. Idle, walk and teleport offsets are from the rest
/// position; the die offset is from the destination of the last walk or teleport.
struct Pose {
    bool back;
    bool mirrored;
    engine::Vec2 idle;
    engine::Vec2 walk;
    engine::Vec2 vanish;
    engine::Vec2 appear;
    engine::Vec2 die;
};
constexpr Pose kPoses[kDirectionCount] = {
    {true, false, {-56.f, 70.f}, {-56.f, 70.f}, {-56.f, 70.f}, {-56.f, 70.f}, {-56.f, 70.f}},
    {false, false, {20.f, -10.f}, {20.f, -10.f}, {20.f, -11.f}, {20.f, -10.f}, {20.f, 50.f}},
    {true, true, {56.f, 70.f}, {56.f, 70.f}, {56.f, 70.f}, {56.f, 70.f}, {60.f, 75.f}},
    {false, true, {-20.f, -11.f}, {-20.f, -10.f}, {-20.f, -11.f}, {-20.f, -11.f}, {-20.f, 50.f}},
};
/// The pose of a direction.
const Pose& poseFor(Direction direction);
}  // namespace player_anim

class Player : public Actor {
public:
    using Callback = std::function<void()>;

    /// A new avatar at a map position and tile; it starts appearing at once. Null when it cannot be
    /// initialised.
    static Player* createWithPosition(const engine::Vec2& position, const engine::Vec2& tile);
    virtual bool initWithPosition(const engine::Vec2& position, const engine::Vec2& tile);
    ~Player() override;

    /// The appearing sequence: nothing for 0.5 s, then the teleport-in sound and animation, then idle.
    void loadPlayer();
    void onLoadPlayerEnded();
    /// The appearing animation has finished.
    bool loaded() const { return loaded_; }

    /// Walks to a tile: the tile changes at once; `callback` runs when the walk is over.
    void moveToTile(const engine::Vec2& position, const engine::Vec2& tile, Callback callback);
    /// The walk of a move whose tile and facing are already set (the level model sets them when the
    /// move starts): the move sound, then the walk to `position`.
    void walkToTile(const engine::Vec2& position, Callback callback);
    /// Faces the direction of a move to `tile` and takes that tile. Same x: 2 towards a smaller y,
    /// else 3; otherwise 1 towards a larger x, else 0 (a diagonal is decided by x alone).
    void setNewDirection(const engine::Vec2& tile);
    void walk(const engine::Vec2& position, Callback callback);
    void onMovingPlayerEnded();
    void idle();

    void kill();
    void onPlayerStartDying();
    void onDiePlayerEnded();

    /// Vanishes (the teleport animation backwards) where the avatar stands; it is then at `tile`
    /// on `floor`, invisible, until teleportAppear.
    void teleportDisappear(const engine::Vec2& position, const engine::Vec2& tile, int floor, Callback callback);
    void onTeleportDisappearEnded();
    /// Reappears at the rest position (the teleport animation forwards), then idles.
    void teleportAppear(Callback callback);
    void onTeleportAppearEnded();

    /// The position of the visible sprite (the avatar node itself never moves). Hides
    /// Node::getPosition on purpose: through Node* the node's own position is still reached.
    engine::Vec2 getPosition() const;

    // Inspection, for the turn engine and tests.
    PlayerSlot currentSlot() const { return current_; }
    engine::Sprite* slotSprite(PlayerSlot slot) const;
    engine::Sprite* shadow() const { return shadow_; }
    engine::Vec2 restPosition() const { return rest_; }
    engine::Vec2 destination() const { return destination_; }

private:
    static int slotIndex(PlayerSlot slot) { return static_cast<int>(slot); }
    void loadSkinFrames();
    void createSprites(const engine::Vec2& position);
    void createAnimations();
    /// Stops, hides and un-mirrors the visible sprite.
    void retireCurrentSprite();
    /// Makes `slot` the visible sprite at `origin + offset`, mirrored by the direction's pose.
    engine::Sprite* presentSlot(PlayerSlot slot, const engine::Vec2& origin, const engine::Vec2& offset);
    /// The animation of a slot as an action of its full nominal length, optionally backwards.
    engine::ActionInterval* slotAnimation(PlayerSlot slot, bool backwards) const;
    PlayerSlot idleSlot() const;
    PlayerSlot walkSlot() const;
    PlayerSlot dieSlot() const;
    PlayerSlot teleportSlot() const;

    engine::Sprite* sprites_[player_anim::kSlotCount] = {};
    engine::Animation* animations_[player_anim::kSlotCount] = {};
    engine::Sprite* shadow_ = nullptr;
    PlayerSlot current_ = PlayerSlot::IdleFront;
    bool loaded_ = false;
    engine::Vec2 rest_;
    engine::Vec2 destination_;
};
