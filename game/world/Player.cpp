/*
 * Shows the avatar with one sprite and one animation per slot, a slot being an action seen from
 * the front or the back. current_ names the slot in use: an action retires that sprite, picks a
 * slot from the facing and presents it, and a callback at the end of the sequence moves on to the
 * next state. rest_ is where the avatar stands and destination_ where it is heading; they differ
 * during a walk. The tile coordinate changes when a move starts, not when its animation ends.
 */
#include "game/world/Player.h"

#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/actions/Animate.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "game/core/Constants.h"
#include "game/core/UserProfile.h"
#include "game/world/LibHelper.h"
#include "game/model/PlayerMoves.h"

using engine::Vec2;

namespace player_anim {

// The pose gives the back or front view, the mirroring and the sprite offset for each kind of
// action.
const Pose& poseFor(Direction direction) {
    const int index = directionIndex(direction);
    // A direction read from damaged data may hold any number.
    if (index < 0 || index >= kDirectionCount) return kPoses[directionIndex(Direction::Right)];
    return kPoses[index];
}

}  // namespace player_anim

namespace {

void playSound(const char* path) { UserProfile::getInstance()->playSoundEffect(path); }

}  // namespace

Player* Player::createWithPosition(const Vec2& position, const Vec2& tile) {
    auto* player = new Player();
    if (!player->initWithPosition(position, tile)) {
        delete player;
        return nullptr;
    }
    player->autorelease();
    return player;
}

bool Player::initWithPosition(const Vec2& position, const Vec2& tile) {
    if (!Actor::init()) return false;
    // The frames must be in the cache first, since the sprites and animations are built from frame
    // names.
    loadSkinFrames();
    createSprites(position);
    createAnimations();
    setTileCoordinate(tile);
    // Both start equal, so an avatar killed before its first move dies where it stands.
    rest_ = position;
    destination_ = position;
    // Comes last because it runs an animation on a sprite, and both must exist by then.
    loadPlayer();
    return true;
}

Player::~Player() {
    for (engine::Animation*& animation : animations_) {
        // Balances the retain taken in createAnimations.
        if (animation) animation->release();
        animation = nullptr;
    }
}

void Player::loadSkinFrames() {
    // Every skin names its frames alike, so the frames of the skins shown earlier are dropped before
    // the selected one is added.
    UserProfile* profile = UserProfile::getInstance();
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    for (int i = 0; i < profile_limits::kAvatars; ++i)
        if (profile->avatarUnlocked(i)) cache->removeSpriteFramesFromFile(LibHelper::fillFrameNumber(player_anim::kSkinSheetFormat, i + 1));
    // Avatars count from 0 and skin sheets from 1, so avatar 0 uses sheet 1.
    cache->addSpriteFramesWithFile(LibHelper::fillFrameNumber(player_anim::kSkinSheetFormat, profile->header().selectedAvatar + 1));
    cache->addSpriteFramesWithFile(player_anim::kEffectsSheet);
}

void Player::createSprites(const Vec2& position) {
    shadow_ = engine::Sprite::createWithSpriteFrameName(player_anim::kShadowFrame);
    shadow_->setPosition(position);
    // Hidden until the arrival animation ends. Being added before the sprites, the shadow is drawn
    // beneath them.
    shadow_->setVisible(false);
    addChild(shadow_);
    for (int i = 0; i < player_anim::kSlotCount; ++i) {
        sprites_[i] = engine::Sprite::createWithSpriteFrameName(LibHelper::fillFrameNumber(player_anim::kSlotFrames[i].format, 1));
        // The arrival and the first idle keep this offset, because they do not go through
        // presentSlot; later actions use the offset of their pose.
        sprites_[i]->setPosition(position + player_anim::kInitialSpriteOffset);
        sprites_[i]->setVisible(false);
        addChild(sprites_[i]);
    }
}

void Player::createAnimations() {
    for (int i = 0; i < player_anim::kSlotCount; ++i) {
        const SpriteFrameList frames =
            LibHelper::getInstance()->getAnimation(player_anim::kSlotFrames[i].format, player_anim::kSlotFrames[i].frames, 1);
        animations_[i] = engine::Animation::createWithSpriteFrames(LibHelper::framePointers(frames), player_anim::kFrameDelay);
        // Kept for the player's whole life, as slotAnimation builds a new action from the same
        // animation at each call.
        animations_[i]->retain();
    }
}

engine::Sprite* Player::slotSprite(PlayerSlot slot) const { return sprites_[slotIndex(slot)]; }

// Returns a new action over the shared animation, so a slot can be played again or backwards
// without changing the stored frames.
engine::ActionInterval* Player::slotAnimation(PlayerSlot slot, bool backwards) const {
    const int i = slotIndex(slot);
    engine::Animate* animate = engine::Animate::create(animations_[i]);
    if (backwards) animate = animate->reverse();
    // Missing frames shorten an Animate; the delay keeps the slot's full length.
    const float nominal = float(player_anim::kSlotFrames[i].frames) * player_anim::kFrameDelay;
    // A Spawn ends with its longest part. If 8 of 10 frames were found, the picture stops after 8
    // delays but the action still takes 10, so a callback placed after it does not come early.
    return engine::Spawn::create(animate, engine::DelayTime::create(nominal));
}

// ---- appearing --------------------------------------------------------------------------------

void Player::loadPlayer() {
    loaded_ = false;
    // The arrival uses the front view whatever the facing is.
    current_ = PlayerSlot::TeleportFront;
    engine::Sprite* sprite = slotSprite(current_);
    sprite->setVisible(true);
    sprite->runAction(engine::Sequence::create(
        engine::DelayTime::create(player_anim::kAppearDelay),
        engine::CallFunc::create([] { playSound(constants::kSoundTeleportIn); }),
        slotAnimation(PlayerSlot::TeleportFront, false), engine::CallFunc::create([this] { onLoadPlayerEnded(); })));
}

void Player::onLoadPlayerEnded() {
    slotSprite(PlayerSlot::TeleportFront)->setVisible(false);
    current_ = PlayerSlot::IdleFront;
    engine::Sprite* sprite = slotSprite(current_);
    sprite->setVisible(true);
    shadow_->setVisible(true);
    // Repeats until retireCurrentSprite stops it at the next action.
    sprite->runAction(engine::RepeatForever::create(
        slotAnimation(PlayerSlot::IdleFront, false)));
    // Has been false since loadPlayer, and turns true once the idle loop and the shadow are in
    // place.
    loaded_ = true;
}

// ---- slots ------------------------------------------------------------------------------------

PlayerSlot Player::idleSlot() const {
    // The slot choosers read the facing at the moment of the call, so a new direction has to be
    // set before them.
    return player_anim::poseFor(direction()).back ? PlayerSlot::IdleBack : PlayerSlot::IdleFront;
}
PlayerSlot Player::walkSlot() const {
    return player_anim::poseFor(direction()).back ? PlayerSlot::WalkBack : PlayerSlot::WalkFront;
}
PlayerSlot Player::dieSlot() const {
    return player_anim::poseFor(direction()).back ? PlayerSlot::DieBack : PlayerSlot::DieFront;
}
PlayerSlot Player::teleportSlot() const {
    return player_anim::poseFor(direction()).back ? PlayerSlot::TeleportBack : PlayerSlot::TeleportFront;
}

// Must run before current_ changes, or the old sprite would stay visible beside the new one.
// Stopping the actions also cuts an unfinished sequence, whose end callback then does not run.
void Player::retireCurrentSprite() {
    engine::Sprite* sprite = slotSprite(current_);
    sprite->stopAllActions();
    sprite->setVisible(false);
    // Sprites are reused, so the mirroring of one facing must not stay for the next.
    sprite->setFlippedX(false);
}

// Makes the slot current and places it by the pose's offset, leaving the previous sprite alone;
// callers retire that one first.
engine::Sprite* Player::presentSlot(PlayerSlot slot, const Vec2& origin, const Vec2& offset) {
    current_ = slot;
    engine::Sprite* sprite = slotSprite(slot);
    sprite->setPosition(origin + offset);
    sprite->setFlippedX(player_anim::poseFor(direction()).mirrored);
    sprite->setVisible(true);
    return sprite;
}

// Reports the visible sprite, pose offset included, not this node's own position. No action here
// moves the walking sprite, so during a walk the result stays at the starting place.
Vec2 Player::getPosition() const { return slotSprite(current_)->getPosition(); }

// ---- walking ----------------------------------------------------------------------------------

void Player::moveToTile(const Vec2& position, const Vec2& tile, Callback callback) {
    // Comes first because the walk picks its slot and mirroring from the new facing.
    setNewDirection(tile);
    walkToTile(position, std::move(callback));
}

// Walks with the facing and tile coordinate as they are; moveToTile is the variant that updates
// both.
void Player::walkToTile(const Vec2& position, Callback callback) {
    playSound(constants::kSoundMovePlayer);
    walk(position, std::move(callback));
}

void Player::setNewDirection(const Vec2& tile) {
    // Worked out from the old tile coordinate, so it has to come before that is overwritten;
    // afterwards both tiles would be the same.
    ownState().direction = player_moves::facingForMove(tileCoordinate(), tile);
    setTileCoordinate(tile);
}

void Player::walk(const Vec2& position, Callback callback) {
    // rest_ keeps the starting place until the walk ends, which is where the sprite is presented.
    destination_ = position;
    retireCurrentSprite();
    const PlayerSlot slot = walkSlot();
    engine::Sprite* sprite = presentSlot(slot, rest_, player_anim::poseFor(direction()).walk);
    const auto& frames = animations_[slotIndex(slot)]->getFrames();
    // The reused sprite still holds the last frame of its previous walk, which could show briefly
    // before the animation sets its own.
    if (!frames.empty()) sprite->setSpriteFrame(frames.front());
    // One callback step: onMovingPlayerEnded stops this very sprite's actions, which would cut a
    // following step of the sequence.
    sprite->runAction(engine::Sequence::create(slotAnimation(slot, false), engine::CallFunc::create([this, callback] {
                                                   onMovingPlayerEnded();
                                                   if (callback) callback();
                                               })));
    // The shadow slides by its own action and duration, separate from the sprite's frames.
    shadow_->runAction(engine::MoveTo::create(player_anim::kShadowWalkSeconds, destination_));
}

void Player::onMovingPlayerEnded() {
    // Updated before idle, which presents its sprite at rest_.
    rest_ = destination_;
    idle();
}

// Can follow any action: it retires whichever sprite is current and loops the standing animation
// for the present facing.
void Player::idle() {
    retireCurrentSprite();
    const PlayerSlot slot = idleSlot();
    engine::Sprite* sprite = presentSlot(slot, rest_, player_anim::poseFor(direction()).idle);
    sprite->runAction(engine::RepeatForever::create(slotAnimation(slot, false)));
}

// ---- dying ------------------------------------------------------------------------------------

void Player::kill() {
    // The state changes at once, before the animation has played.
    ownState().alive = false;
    onPlayerStartDying();
}

void Player::onPlayerStartDying() {
    playSound(constants::kSoundPlayerDeath);
    shadow_->setVisible(false);
    retireCurrentSprite();
    const PlayerSlot slot = dieSlot();
    // Uses destination_ rather than rest_, so an avatar killed in mid-walk falls on the tile it
    // was entering.
    engine::Sprite* sprite = presentSlot(slot, destination_, player_anim::poseFor(direction()).die);
    sprite->runAction(engine::Sequence::create(slotAnimation(slot, false),
                                               engine::CallFunc::create([this] { onDiePlayerEnded(); })));
}

// Nothing is presented afterwards, so the avatar stays invisible while its node remains.
void Player::onDiePlayerEnded() { slotSprite(current_)->setVisible(false); }

// ---- teleporting ------------------------------------------------------------------------------

void Player::teleportDisappear(const Vec2& position, const Vec2& tile, int floor, Callback callback) {
    playSound(constants::kSoundTeleportOut);
    setTileCoordinate(tile);
    destination_ = position;
    // The parameter hides the method of the same name, hence this->. The floor is set just when it
    // differs.
    if (floor != this->floor()) setFloor(floor);
    retireCurrentSprite();
    const PlayerSlot slot = teleportSlot();
    // Presented at rest_ while that is still the old place.
    engine::Sprite* sprite = presentSlot(slot, rest_, player_anim::poseFor(direction()).vanish);
    // Vanishing is the teleport animation played backwards.
    sprite->runAction(engine::Sequence::create(slotAnimation(slot, true), engine::CallFunc::create([this, callback] {
                                                   onTeleportDisappearEnded();
                                                   if (callback) callback();
                                               })));
    // Moved after the vanishing sprite was placed, so teleportAppear presents its sprite at the
    // new position.
    rest_ = position;
    shadow_->setVisible(false);
}

// Does not go on to idle: the avatar remains unseen until teleportAppear is called.
void Player::onTeleportDisappearEnded() { slotSprite(current_)->setVisible(false); }

void Player::teleportAppear(Callback callback) {
    playSound(constants::kSoundTeleportIn);
    retireCurrentSprite();
    const PlayerSlot slot = teleportSlot();
    engine::Sprite* sprite = presentSlot(slot, rest_, player_anim::poseFor(direction()).appear);
    // One callback step: idle() inside onTeleportAppearEnded stops this sprite's actions.
    sprite->runAction(engine::Sequence::create(slotAnimation(slot, false), engine::CallFunc::create([this, callback] {
                                                   onTeleportAppearEnded();
                                                   if (callback) callback();
                                               })));
    // After teleportDisappear the shadow is still hidden, so this slide to the new place is not
    // seen; onTeleportAppearEnded shows it again.
    shadow_->runAction(engine::MoveTo::create(player_anim::kShadowAppearSeconds, destination_));
}

void Player::onTeleportAppearEnded() {
    shadow_->setVisible(true);
    idle();
}
