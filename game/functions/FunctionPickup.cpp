#include "game/functions/FunctionPickup.h"

#include "game/core/Constants.h"

namespace function_pickup {

int functionForLevel(int pack, int mission) { return function_rules::pickupFunctionForLevel(pack, mission); }

void unlock(PROFILE_HEADER& header, int function) {
    if (function < 0 || function >= constants::kFunctionCount) return;
    header.functionUnlocked[function] = 1;
    header.equippedFunctions[kPickupSlot] = function;
    if (header.functionUses[function] == 0) header.functionUses[function] = kFirstCharge;
}

}  // namespace function_pickup
