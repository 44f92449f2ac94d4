#pragma once
// The markers on the targets a function may take: an arrow dropping onto the node, then bobbing over
// it. Ten slots; with all ten in use a further target is not marked (it can still be touched). The
// target overlay (HighlightPath) holds the markers.

#include <array>

#include "engine/base/Types.h"
#include "engine/scene/Node.h"
#include "game/functions/LayoutEffect.h"

namespace target_marker {
constexpr const char* kLayout = "fxPointer.csb";
constexpr const char* kInit = "pointerInit";
constexpr const char* kLoop = "pointerLoop";
constexpr int kSlots = 10;
/// Its tag under the target overlay.
constexpr int kTag = 50;
}  // namespace target_marker

class TargetMarker : public engine::Node {
public:
    static TargetMarker* create();
    bool init() override;

    /// Marks `tile` with a marker at map position `pixel`, in the first free slot (none free: nothing).
    void showMarker(engine::Vec2 pixel, engine::Vec2 tile);
    /// Frees the first slot marking exactly `tile`.
    void hideMarker(engine::Vec2 tile);
    void hideMarkers();

    int markersShown() const;
    /// Slot 0..9 (null outside).
    engine::Node* markerNode(int slot) const;
    bool isMarked(engine::Vec2 tile) const;

private:
    struct Slot {
        LayoutEffect effect;
        engine::Vec2 tile;
        bool free = true;
    };
    void freeSlot(Slot& slot);

    std::array<Slot, target_marker::kSlots> slots_;
};
