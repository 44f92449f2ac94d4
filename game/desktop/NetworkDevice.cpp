#include "game/desktop/NetworkDevice.h"

#include <algorithm>
#include <cmath>

#include "engine/render/SpriteFrame.h"
#include "game/core/UserProfile.h"
#include "game/world/LibHelper.h"

using engine::Vec2;

namespace {
const engine::Color3B kNameColour{27, 212, 103};

constexpr float kDegToRad = 3.14159265f / 180.f;

/// Turns a node's two axes on their own (a rotation skew: the x axis by -`rotationSkewY` degrees, the y
/// axis by -`rotationSkewX`, both counter-clockwise on the y-up screen) with the shear and scale the
/// node offers: a shear keeps each axis's own component at 1, so the scale brings both back to unit length.
void setRotationSkew(engine::Node* node, float rotationSkewX, float rotationSkewY) {
    const float xAxis = -rotationSkewY * kDegToRad;  // angle of the turned x axis
    const float yAxis = -rotationSkewX * kDegToRad;  // angle of the turned y axis from the vertical
    node->setScaleX(std::cos(xAxis));
    node->setScaleY(std::cos(yAxis));
    node->setSkewY(xAxis / kDegToRad);
    node->setSkewX(-yAxis / kDegToRad);
}

engine::Sprite* frameSprite(const std::string& frame) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    return sprite ? sprite : engine::Sprite::create();  // a missing frame leaves an empty sprite
}
}  // namespace

NetworkDevice* NetworkDevice::createWithPosition(Vec2 position, Vec2 tile, int level, int gid, const std::string& name,
                                                 int challenges) {
    auto* device = new NetworkDevice();
    if (!device->initWithPosition(position, tile, level, gid, name, challenges)) {
        delete device;
        return nullptr;
    }
    device->autorelease();
    return device;
}

bool NetworkDevice::initWithPosition(Vec2 position, Vec2 tile, int level, int gid, const std::string& name,
                                     int challenges) {
    if (!Node::init()) return false;
    tile_ = tile;
    level_ = level;
    challenges_ = std::clamp(challenges, 0, profile_limits::kChallengesPerLevel);
    for (const char* sheet : kSheets) engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);

    icon_ = frameSprite(LibHelper::fillFrameNumber(kIconFrameFormat, gid));
    icon_->setPosition(position);
    addChild(icon_);

    name_ = engine::Label::createWithTTF(name, kFont, kNameFontSize);
    name_->setColor(kNameColour);
    name_->setAnchorPoint(Vec2(0.f, 0.f));
    name_->setPosition(position + Vec2(kNameOffsetX, kNameOffsetY));
    setRotationSkew(name_, kNameRotationSkewX, kNameRotationSkewY);
    addChild(name_, kNameZ);

    UserProfile* profile = UserProfile::getInstance();
    const PROFILE_HEADER& header = profile->header();
    const LEVEL_DATA record = profile->levelData(header.currentPack, header.currentMission, level);
    for (int i = 0; i < challenges_; ++i) addChallengeBox(position, i, record.challenges[i] != 0);
    return true;
}

void NetworkDevice::addChallengeBox(Vec2 position, int index, bool met) {
    const Vec2 at = position + Vec2(kBoxOffsetX + kBoxStepX * float(index), kBoxOffsetY + kBoxStepY * float(index));
    ChallengeBox box;
    box.back = frameSprite(kBoxBackFrame);
    box.fill = frameSprite(kBoxFillFrame);
    box.back->setPosition(at);
    box.fill->setPosition(at);
    box.fill->setVisible(met);
    addChild(box.back, kBoxZ);
    addChild(box.fill, kBoxZ);
    boxes_.push_back(box);
}

engine::Sprite* NetworkDevice::challengeFill(int i) const {
    return i >= 0 && size_t(i) < boxes_.size() ? boxes_[size_t(i)].fill : nullptr;
}

engine::Sprite* NetworkDevice::challengeBack(int i) const {
    return i >= 0 && size_t(i) < boxes_.size() ? boxes_[size_t(i)].back : nullptr;
}
