/*
 * Looks up a level's pickup function through function_rules and sets unlock flags, checking an id
 * before it indexes them.
 */
#include "game/functions/FunctionPickup.h"

namespace function_pickup {

int functionForLevel(int pack, int mission) { return function_rules::pickupFunctionForLevel(pack, mission); }

void unlock(PROFILE_HEADER& header, int function) {
    if (function_rules::validFunction(function)) header.functionUnlocked[function] = 1;
}

}  // namespace function_pickup
