#pragma once
// The function pickup's rules, as plain code: which function a level's pickup unlocks, and what taking
// it does to the player's progress. The map actor that shows it is FunctionTutorial.

#include "game/core/UserProfile.h"
#include "game/model/FunctionRules.h"

namespace function_pickup {

/// The function the pickup of the level at `pack`, `mission` unlocks.
int functionForLevel(int pack, int mission);

/// Taking the pickup of `function` unlocks it in the profile. Its slot and first charge are the level
/// model's to give (function_rules::takePickup); the profile then keeps the model's loadout. An id
/// outside the six functions changes nothing.
void unlock(PROFILE_HEADER& header, int function);

}  // namespace function_pickup
