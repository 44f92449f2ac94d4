/*
 * Computes function reach, touch areas, loadout contents and pickup results from plain values,
 * with no level or scene behind them. A loadout moves through charged(), spend() and
 * tickCooldowns(): spending takes a charge and starts a cooldown, and the ticks run it down until
 * the function is ready again. Ids out of range are absorbed, giving 0, false, an empty slot or no
 * change.
 */
#include "game/model/FunctionRules.h"

#include <cmath>

namespace function_rules {

// Each axis is cut to whole steps before the sum: an offset of (7, 3) gives 2 + 1 = 3, but (2, 2)
// gives 0.
int nodeDistance(engine::Vec2 a, engine::Vec2 b) {
    const double dx = std::trunc(std::fabs(double(b.x) - double(a.x)) / 3.0);
    const double dy = std::trunc(std::fabs(double(b.y) - double(a.y)) / 3.0);
    // The comparison is also false for NaN, so such a tile gets the far value and never reaches
    // the conversion to int.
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
    // With slots {-1, 2, -1} and charges for 0, 2, 3 and 5, the first slot ends on 5 and the last
    // on 3. Only positive counts fill a slot, whereas charged() accepts any count but 0.
    for (int32_t& slot : equipped) {
        if (slot != kEmptySlot) continue;
        // The scan does not stop at the first hit: the slot keeps the last one.
        for (int id = 0; id < kFunctionCount; ++id)
            if (uses[size_t(id)] > 0 && !inLoadout(id)) slot = id;
    }
}

int FunctionLoadout::value(int function, Axis axis) const {
    if (!validFunction(function) || axis < 0 || axis >= kAxisCount) return 0;
    return axes[size_t(function)][size_t(axis)];
}

int FunctionLoadout::slotFunction(int slot) const {
    if (slot < 0 || slot >= kSlots) return kEmptySlot;
    const int function = equipped[size_t(slot)];
    return validFunction(function) ? function : kEmptySlot;
}

// The test against kEmptySlot keeps equips(-1) false when a slot is empty.
bool FunctionLoadout::equips(int function) const {
    for (int slot = 0; slot < kSlots; ++slot)
        if (slotFunction(slot) == function && function != kEmptySlot) return true;
    return false;
}

bool FunctionLoadout::charged(int function) const {
    return validFunction(function) && uses[size_t(function)] != 0 && cooldown[size_t(function)] <= 0;
}

// Callers ask charged() first: spending at 0 would leave -1, which charged() takes for a charge.
void FunctionLoadout::spend(int function) {
    if (!validFunction(function)) return;
    uses[size_t(function)] -= 1;
    cooldown[size_t(function)] = value(function, kCooldown);
}

// Branch-free: it runs on every move a solver plays.
void FunctionLoadout::tickCooldowns() {
    for (int32_t& turns : cooldown) turns -= turns > 0 ? 1 : 0;
}

int pickupFunctionForLevel(int pack, int mission) {
    for (const LevelFunction& level : kLevelFunctions)
        if (level.pack == pack && level.mission == mission) return level.function;
    return kDefaultPickupFunction;
}

int packWhereFunctionIsFound(int function) {
    int found = kNoPack;
    for (const LevelFunction& level : kLevelFunctions)
        if (level.function == function && (found == kNoPack || level.pack < found)) found = level.pack;
    return found;
}

// The function that was in the slot leaves the loadout slot but keeps its charges.
void takePickup(FunctionLoadout& loadout, int function) {
    if (!validFunction(function)) return;
    loadout.equipped[size_t(kPickupSlot)] = function;
    if (loadout.uses[size_t(function)] == 0) loadout.uses[size_t(function)] = kPickupFirstCharge;
}

}  // namespace function_rules
