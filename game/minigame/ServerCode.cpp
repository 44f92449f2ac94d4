/*
 * Shows a code symbol over a slot frame and applies flashes, fades and opacity to both sprites
 * alike. Flashes and fades carry different tags, so a new one replaces only its own kind and the
 * two can overlap. The sprites exist only once init has run.
 */
#include "game/minigame/ServerCode.h"

#include <algorithm>
#include <string>

#include "engine/actions/Action.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"

using engine::Color3B;

namespace {

// Code 3 gives "spriteMinigameCode3.png".
std::string codeFrameName(int codeId) { return server_code::kCodeFramePrefix + std::to_string(codeId) + ".png"; }

// Returns the same action, so it can be tagged inside the runAction call.
engine::Action* tagged(engine::Action* action, int tag) {
    action->setTag(tag);
    return action;
}

}  // namespace

ServerCode* ServerCode::createWithPosition(const engine::Vec2& position, int codeId) {
    return engine::createObject<ServerCode>(position, codeId);
}

bool ServerCode::init(const engine::Vec2& position, int codeId) {
    if (!Node::init()) return false;
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(server_code::kSheet);
    setPosition(position);
    slot_ = engine::Sprite::createWithSpriteFrameName(server_code::kSlotFrame);
    addChild(slot_);
    code_ = engine::Sprite::create();
    addChild(code_);
    // Needs code_ to exist already, and takes effect because a new tile starts unlocked.
    setCodeId(codeId);
    return true;
}

void ServerCode::setCodeId(int codeId) {
    // Leaving before both assignments keeps the stored id and the picture in step.
    if (locked_) return;
    codeId_ = codeId;
    code_->setSpriteFrame(codeFrameName(codeId));
}

void ServerCode::flash(const Color3B& tint) {
    for (engine::Sprite* sprite : {slot_, code_}) {
        // A flash cut short may leave a partial tint; the new one starts from there and still ends
        // at white, 0.8 s later.
        sprite->stopAllActionsByTag(server_code::kFlashTag);
        const float t = server_code::kTintSeconds;
        sprite->runAction(tagged(engine::Sequence::create(engine::TintTo::create(t, tint),
                                                          engine::TintTo::create(t, Color3B::white()),
                                                          engine::TintTo::create(t, tint),
                                                          engine::TintTo::create(t, Color3B::white())),
                                 server_code::kFlashTag));
    }
}

void ServerCode::successAction() { flash(server_code::kMatchTint); }

void ServerCode::failedAction() { flash(server_code::kMismatchTint); }

void ServerCode::fadeOut() {
    for (engine::Sprite* sprite : {slot_, code_}) {
        sprite->stopAllActionsByTag(server_code::kFadeTag);
        sprite->runAction(tagged(engine::FadeOut::create(server_code::kFadeSeconds), server_code::kFadeTag));
    }
}

void ServerCode::opacity(int opacity) {
    // Clamping comes before the narrowing cast: 300 becomes 255, where the cast alone would wrap
    // it to 44.
    const auto value = static_cast<uint8_t>(std::clamp(opacity, 0, 255));
    for (engine::Sprite* sprite : {slot_, code_}) {
        sprite->stopAllActionsByTag(server_code::kFadeTag);  // a fade still running would undo this
        sprite->setOpacity(value);
    }
}
