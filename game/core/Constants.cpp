#include "game/core/Constants.h"

namespace constants {

// The slot's empty text must be exactly ESC + "mpty": the HUD compares label texts against it.
static_assert(sizeof("\x1b" "mpty") == 6, "empty slot text is five bytes plus the terminator");
static_assert(kSlotStateEmpty == kSlotStateCount - 1, "the empty text is the last slot state");

const engine::Vec2* wireframeOffsetsForGid(int gid) {
    const int table = gid - kWireframeFirstGid;
    if (table < 0 || table >= kWireframeTableCount) return nullptr;
    return kWireframeOffsets[table];
}

}  // namespace constants
