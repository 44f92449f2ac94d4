#pragma once
// The broken-path effects of one node graph: a pool of seven effect slots, each an instance of the
// layout "fxBrokenPath.csb" with its own timeline. A slot is used once per animated broken piece
// and is not recycled within a level. The first effect of a repair carries the repair's callback,
// which runs when that effect's "animStart" reaches its last frame.

#include <array>
#include <functional>

#include "engine/scene/Scene.h"

namespace engine {
class ActionTimeline;
}

class MapConnectionAnimate : public engine::Layer {
public:
    static constexpr int kSlotCount = 7;
    static constexpr const char* kLayoutName = "fxBrokenPath.csb";
    static constexpr const char* kAnimStart = "animStart";
    static constexpr const char* kAnimEnd = "animEnd";
    /// Offsets of an effect from the broken piece's picture, plain and mirrored.
    static constexpr engine::Vec2 kEffectOffset{18.f, 9.f};
    static constexpr engine::Vec2 kMirroredEffectOffset{78.f, 9.f};

    static MapConnectionAnimate* create();
    bool init() override;
    ~MapConnectionAnimate() override;

    /// Plays an effect at a piece's picture in the first free slot. `callback`, when given and no
    /// other is pending, runs once when the effect's start animation ends.
    void showPath(engine::Vec2 position, bool flipped, std::function<void()> callback);
    /// The start animation of a slot ended: play its end animation and run the pending callback.
    void onPathAnimation(int slot);

    engine::Node* effectNode(int slot) const;
    engine::ActionTimeline* effectTimeline(int slot) const;
    bool slotFree(int slot) const;
    bool hasPendingCallback() const { return static_cast<bool>(pending_); }

private:
    struct EffectSlot {
        engine::Node* node = nullptr;                  // child of this layer
        engine::ActionTimeline* timeline = nullptr;  // this instance's own copy, retained
        bool free = true;
    };

    int firstFreeSlot() const;
    void runPendingCallback();

    std::array<EffectSlot, kSlotCount> slots_{};
    std::function<void()> pending_;
};
