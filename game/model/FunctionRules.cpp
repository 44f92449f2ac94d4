#include "game/model/FunctionRules.h"

#include <cmath>

namespace function_rules {

int nodeDistance(engine::Vec2 a, engine::Vec2 b) {
    const double dx = std::trunc(std::fabs(double(b.x) - double(a.x)) / 3.0);
    const double dy = std::trunc(std::fabs(double(b.y) - double(a.y)) / 3.0);
    const double sum = dx + dy;
    // Tiles from data files can be anything: a distance that does not fit is simply out of reach.
    return sum < 1e9 ? int(sum) : 1000000000;
}

bool tileTouchArea(engine::Vec2 target, engine::Vec2 touched) {
    return std::fabs(target.x - touched.x) <= 1.f && std::fabs(target.y - touched.y) <= 1.f;
}

int botEffectOf(int function) {
    switch (function) {
        case kCrash:
            return 0;
        case kPing:
            return 1;
        case kVirus:
            return 2;
        case kDelete:
            return 5;
        default:
            return -1;
    }
}

void loadFunctionsWithCharge(std::array<int32_t, kSlots>& equipped, const std::array<int32_t, kFunctionCount>& uses) {
    auto inLoadout = [&](int id) {
        for (int32_t slot : equipped)
            if (slot == id) return true;
        return false;
    };
    for (int32_t& slot : equipped) {
        if (slot != kEmptySlot) continue;
        // The scan does not stop at the first hit: the slot keeps the last one.
        for (int id = 0; id < kFunctionCount; ++id)
            if (uses[size_t(id)] > 0 && !inLoadout(id)) slot = id;
    }
}

}  // namespace function_rules
