#pragma once
// One device of the network map: its icon, its name lying along the isometric floor, and a box per
// challenge of its level, filled when the player has met that challenge.

#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"

class NetworkDevice : public engine::Node {
public:
    static constexpr const char* kIconFrameFormat = "mapObject%i.png";
    static constexpr const char* kBoxBackFrame = "challengeBoxBack.png";
    static constexpr const char* kBoxFillFrame = "challengeBoxFill.png";
    static constexpr const char* kSheets[2] = {"map.plist", "desktop.plist"};
    static constexpr const char* kFont = "code.ttf";
    static constexpr float kNameFontSize = 20.f;
    // Where the name and the boxes sit, from the device's position.
    static constexpr float kNameOffsetX = 40.f, kNameOffsetY = 25.f;
    static constexpr int kNameZ = -10;
    /// The name's rotation skew: its x axis turned 26.5 degrees up from the horizontal, its y axis 63.5
    /// degrees left of the vertical, so that it lies along the isometric floor.
    static constexpr float kNameRotationSkewX = -63.5f, kNameRotationSkewY = -26.5f;
    static constexpr float kBoxOffsetX = 70.f, kBoxOffsetY = 10.f, kBoxStepX = 18.f, kBoxStepY = 10.f;
    static constexpr int kBoxZ = -11;

    /// A device at `position` of the tile map, on `tile`, for level `level` of the current mission,
    /// with icon `gid`, its name and `challenges` boxes; the fills follow the profile's level record.
    static NetworkDevice* createWithPosition(engine::Vec2 position, engine::Vec2 tile, int level, int gid,
                                             const std::string& name, int challenges);
    bool initWithPosition(engine::Vec2 position, engine::Vec2 tile, int level, int gid, const std::string& name,
                          int challenges);

    engine::Vec2 tileCoordinate() const { return tile_; }
    int level() const { return level_; }
    int challengeCount() const { return challenges_; }
    engine::Sprite* icon() const { return icon_; }
    engine::Label* nameLabel() const { return name_; }
    /// The (fill, back) sprites of challenge i.
    engine::Sprite* challengeFill(int i) const;
    engine::Sprite* challengeBack(int i) const;

private:
    struct ChallengeBox {
        engine::Sprite* fill = nullptr;  // child
        engine::Sprite* back = nullptr;  // child
    };

    void addChallengeBox(engine::Vec2 position, int index, bool met);

    engine::Vec2 tile_;
    int level_ = 0;
    int challenges_ = 0;
    engine::Sprite* icon_ = nullptr;  // child
    engine::Label* name_ = nullptr;   // child
    std::vector<ChallengeBox> boxes_;
};
