#pragma once
// The function pickup's rules, as plain code: which function a level's pickup unlocks, and what taking
// it does to the player's progress. The map actor that shows it is FunctionTutorial.

#include "game/core/UserProfile.h"
#include "game/model/FunctionRules.h"

namespace function_pickup {

/// The loadout slot a new function goes into, and the charge a function without charges is given.
inline constexpr int kPickupSlot = function_rules::kPickupSlot;
inline constexpr int kFirstCharge = function_rules::kPickupFirstCharge;

/// The function the pickup of the level at `pack`, `mission` unlocks.
int functionForLevel(int pack, int mission);

/// Taking the pickup of `function`: it is unlocked and goes into loadout slot 1, and it gets one charge
/// when it has none (charges it still has are kept). An id outside the six functions changes nothing.
void unlock(PROFILE_HEADER& header, int function);

}  // namespace function_pickup
