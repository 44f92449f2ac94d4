#pragma once
// The function pickup's rules, as plain code: which function a level's pickup unlocks, and what taking
// it does to the player's progress. The map actor that shows it is FunctionTutorial.

#include "game/app/UserProfile.h"

namespace function_pickup {

/// A level whose pickup unlocks `function` (pack and mission 0-based).
struct LevelFunction {
    int pack;
    int mission;
    int function;
};

/// The levels that unlock a function, tested in this order; any other level's pickup unlocks block.
inline constexpr LevelFunction kLevelFunctions[] = {
    {0, 3, 0},  // block
    {0, 5, 4},  // ping
    {1, 0, 3},  // crash
    {1, 2, 5},  // delete
    {2, 0, 1},  // virus
    {3, 0, 2},  // teleport
};
inline constexpr int kDefaultFunction = 0;
/// The loadout slot a new function goes into.
inline constexpr int kPickupSlot = 0;
/// The charge a function without charges is given.
inline constexpr int kFirstCharge = 1;

/// The function the pickup of the level at `pack`, `mission` unlocks.
int functionForLevel(int pack, int mission);

/// Taking the pickup of `function`: it is unlocked and goes into loadout slot 1, and it gets one charge
/// when it has none (charges it still has are kept). An id outside the six functions changes nothing.
void unlock(PROFILE_HEADER& header, int function);

}  // namespace function_pickup
