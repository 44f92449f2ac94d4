#pragma once
// The tactical view: the frame round the screen while the function panel is open. Turning it on
// slides its four corner groups in from outside the screen while they fade in, fades in a violet
// scanline veil and starts each corner decoration's loop; turning it off slides and fades them back
// out, and when the bottom-left group is out the layout is hidden and whoever waits is told
// (setOnViewEnded, the HUD's pressed button is cleared there). Turning it off while it is still
// turning on, or on again while it turns off, starts from wherever the groups are: the slides go to
// fixed places, so the frame always ends where it should.

#include <array>
#include <functional>

#include "engine/base/Types.h"
#include "engine/scene/Node.h"
#include "game/hud/HudTacticalView.h"

namespace engine {
class ActionTimeline;
class Sprite;
}  // namespace engine

namespace tactical_view {
constexpr const char* kLayout = "tacticalView.csb";
constexpr int kCornerCount = 4;
constexpr const char* kCorners[kCornerCount] = {"DL", "DR", "TR", "TL"};
/// How far each corner group slides in when the view turns on (and back out when it turns off).
constexpr engine::Vec2 kCornerSlides[kCornerCount] = {{60.f, 60.f}, {-60.f, 60.f}, {-60.f, -60.f}, {60.f, -60.f}};
constexpr int kDecorationCount = 10;
constexpr const char* kDecorations[kDecorationCount] = {"DL1", "DL2", "DL3", "DR1", "DR2",
                                                        "DR4", "DR5", "TR1", "TR2", "TL1"};
constexpr const char* kDecorationLoop = "loop";
constexpr float kFadeSeconds = 0.3f;
// The scanline veil: four mirrored copies of one frame, a quarter of the screen each.
constexpr const char* kSheet = "HUD.plist";
constexpr const char* kScanlineFrame = "spriteTacScreen.png";
constexpr engine::Color3B kScanlineTint{141, 34, 220};
}  // namespace tactical_view

class TacticalView : public engine::Node, public HudTacticalView {
public:
    static TacticalView* create();
    bool init() override;
    ~TacticalView() override;

    void show(bool on) override;
    /// A resized screen: the layout is laid out again and the groups keep to their corners, in or out.
    void onVisibleSizeChanged() override;
    engine::Node* tacticalViewNode() override { return this; }
    /// The end of turning off: hides the layout and tells whoever waits.
    void onTacticalViewEnd();
    /// Run each time the view has closed.
    void setOnViewEnded(std::function<void()> callback) { onViewEnded_ = std::move(callback); }

    engine::Node* layout() const { return layout_; }
    engine::Node* corner(int i) const { return i >= 0 && i < tactical_view::kCornerCount ? corners_[size_t(i)] : nullptr; }
    engine::Node* decoration(int i) const;
    engine::Sprite* scanline() const { return scanline_; }
    /// Where a corner group rests while the view is off.
    engine::Vec2 cornerRest(int i) const { return cornerRests_[size_t(i)]; }

private:
    void buildScanline(engine::Size visible);
    void layOut(engine::Size visible);
    void slideCorners(bool in);
    void startDecorations();
    void stopDecorations();

    engine::Node* layout_ = nullptr;
    std::array<engine::Node*, tactical_view::kCornerCount> corners_{};
    std::array<engine::Vec2, tactical_view::kCornerCount> cornerRests_{};
    std::array<engine::Node*, tactical_view::kDecorationCount> decorations_{};
    std::array<engine::ActionTimeline*, tactical_view::kDecorationCount> timelines_{};  // retained
    engine::Sprite* scanline_ = nullptr;
    bool on_ = false;  // the last show()
    std::function<void()> onViewEnded_;
};
