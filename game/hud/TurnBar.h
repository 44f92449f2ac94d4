#pragma once
// How many turns an effect has left: an icon beside a strip of up to five boxes, one per turn. The
// bar knows nothing of what it counts; bots show their crash and virus with it, blocked nodes their
// block. Each box fades in a little after the one before it; each turn the last box fades away.
//
// Five boxes is all the strip holds: a bar of more turns shows five until its count comes down to
// them, so the boxes always show min(turns left, 5).

#include "engine/base/Types.h"
#include "engine/scene/Node.h"

namespace engine {
class Sprite;
}

namespace turn_bar {
constexpr const char* kSheet = "FX.plist";
constexpr const char* kBackFrame = "fxBotEffectsCounterBack.png";
constexpr const char* kBoxFrame = "fxBotEffectsCounterBox.png";
constexpr const char* kCrashIcon = "fxBotEffectsCrash.png";
constexpr const char* kVirusIcon = "fxBotEffectsVirus.png";
constexpr const char* kBlockIcon = "fxNodeEffectsBlock.png";
constexpr int kBoxCount = 5;
// Styles: the icon shown. Any other style keeps the icon the bar had.
constexpr int kStyleCrash = 0;
constexpr int kStyleVirus = 2;
constexpr int kStyleBlock = 4;
constexpr float kFadeSeconds = 0.2f;
constexpr float kBoxDelaySeconds = 0.2f;  // box i starts fading in i times this after the bar
constexpr float kBoxGap = 3.f;            // boxes are (half a box frame + this) apart
constexpr float kFirstBoxX = 5.f;
constexpr float kBoxY = 6.f;
constexpr float kIconDrop = 8.f;  // the icon's centre sits this far below half its height
}  // namespace turn_bar

class TurnBar : public engine::Node {
public:
    static TurnBar* create();
    bool init() override;

    /// Shows the bar at `position` with `turns` boxes and the icon of `style`.
    void showBar(engine::Vec2 position, int turns, int style);
    /// One turn went by: the last box fades away.
    void turn();
    /// Fades the whole bar out.
    void hideBar();
    int currentTurn() const { return turns_; }

    engine::Sprite* back() const { return back_; }
    engine::Sprite* icon() const { return icon_; }
    /// Box 0..4 (null outside).
    engine::Sprite* box(int index) const;

private:
    void setIcon(int style);
    void showBox(int index);

    engine::Sprite* back_ = nullptr;
    engine::Sprite* icon_ = nullptr;  // child of the back
    engine::Sprite* boxes_[turn_bar::kBoxCount] = {};  // children of the back
    int turns_ = 0;
};
