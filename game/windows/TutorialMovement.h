#pragma once
// The movement hint of the very first level: a transparent layer holding "tutorialMovement.csb" with
// its timeline, placed by the level world beside the avatar once it has appeared. It tells the player
// to tap a node or swipe, and loops its animation ("animLoop") until the first move hides it.

#include <string>

#include "engine/scene/Scene.h"
#include "game/windows/WindowLayout.h"

namespace engine {
class ActionTimeline;
}

namespace movement_hint {
constexpr const char* kLayout = "tutorialMovement.csb";
constexpr const char* kAnimLoop = "animLoop";
constexpr const char* kLabel = "labelTutorial";
/// The hint's text (section general).
constexpr const char* kKeyText = "tutorial_movement";
}  // namespace movement_hint

class TutorialMovement : public engine::LayerColor {
public:
    /// Hidden until initAnims.
    static TutorialMovement* create();
    bool init() override;

    /// Shows the hint and loops its animation.
    void initAnims();

    engine::ActionTimeline* timeline() const { return timeline_; }
    const WindowLayout& layout() const { return layout_; }
    void onVisibleSizeChanged() override;

private:
    WindowLayout layout_;
    engine::ActionTimeline* timeline_ = nullptr;  // run by the layout's root
};
