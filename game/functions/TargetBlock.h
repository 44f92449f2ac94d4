#pragma once
// The markers on blocked nodes: a fence of light on the node and a turn bar counting the block's
// turns down. Ten slots; with all ten in use the node is still blocked, only unmarked. Each security
// turn (turn()) takes one turn off every marker; a marker whose turns run out goes, with its bar, in
// the same turn as the node's block.

#include <array>

#include "engine/base/Types.h"
#include "engine/scene/Node.h"
#include "game/functions/LayoutEffect.h"

class TurnBar;

namespace target_block {
constexpr const char* kLayout = "fxNodeBlock.csb";
constexpr const char* kInit = "animInit";
constexpr const char* kLoop = "animLoop";
constexpr int kSlots = 10;
/// The turn bar stands this far from the node, clear of the fence.
constexpr engine::Vec2 kBarOffset{-20.f, -50.f};
}  // namespace target_block

class TargetBlock : public engine::Node {
public:
    static TargetBlock* create();
    bool init() override;

    /// Marks a node at map position `pixel`, blocked for `turns` security turns (none: no marker).
    void showMarker(engine::Vec2 pixel, int turns);
    /// One security turn went by.
    void turn();

    int markersShown() const;
    /// Slot 0..9 (null outside).
    engine::Node* markerNode(int slot) const;
    TurnBar* turnBar(int slot) const;
    int turnsLeft(int slot) const;

private:
    struct Slot {
        LayoutEffect effect;
        TurnBar* bar = nullptr;  // child of this layer
        bool free = true;
        int32_t turns = 0;
    };

    std::array<Slot, target_block::kSlots> slots_;
};
