#pragma once
// The six hacking functions' rules that need no level: their ids, the node distance that limits their reach, the touch area around a target, and
// the loadout filled at level start. The targeting on a level is the level model's
// (LevelModel::nodeTargets, botTargets, ...), which uses these.

#include <array>
#include <cstdint>

#include "engine/base/Types.h"

namespace function_rules {

enum FunctionId : int { kBlock = 0, kVirus = 1, kTeleport = 2, kCrash = 3, kPing = 4, kDelete = 5 };
constexpr int kFunctionCount = 6;
constexpr int kNoFunction = -1;
constexpr int kSlots = 3;
constexpr int kEmptySlot = -1;

/// The upgrade axes: the index of `UserProfile::functionTierUpgrade`'s second argument.
enum Axis : int { kDistance = 0, kDuration = 1, kCooldown = 2 };


inline bool validFunction(int id) { return id >= 0 && id < kFunctionCount; }

/// Node steps between two tiles along the two axes: trunc(|dx| / 3) + trunc(|dy| / 3).
int nodeDistance(engine::Vec2 a, engine::Vec2 b);

/// Whether `touched` is the target tile or one of its eight neighbours.
bool tileTouchArea(engine::Vec2 target, engine::Vec2 touched);

/// The bot effect a function checks and applies (0 crash, 1 ping, 2 virus); delete checks only that
/// the bot lives (5), block and teleport none (-1).
int botEffectOf(int function);

/// Fills the empty slots of a loadout: each takes the highest-numbered charged function not already
/// in another slot; a slot stays empty when none is left.
void loadFunctionsWithCharge(std::array<int32_t, kSlots>& equipped, const std::array<int32_t, kFunctionCount>& uses);

constexpr int kAxisCount = 3;

/// What the player carries into a level: the function in each slot, the charges and cooldowns of
/// every function, and the value in force of each function's upgrade axes (reach in node steps,
/// duration in security turns, cooldown in moves). The level model keeps its own copy and is the
/// only one to change it while the level lives.
struct FunctionLoadout {
    std::array<int32_t, kSlots> equipped{{kEmptySlot, kEmptySlot, kEmptySlot}};
    std::array<int32_t, kFunctionCount> uses{};
    std::array<int32_t, kFunctionCount> cooldown{};
    std::array<std::array<int32_t, kAxisCount>, kFunctionCount> axes{};

    /// The value of an axis for a function; 0 for an id or axis out of range.
    int value(int function, Axis axis) const;
    /// The function in a slot, or kEmptySlot (also for a slot holding no valid id).
    int slotFunction(int slot) const;
    bool equips(int function) const;
    /// The one rule of a function that may be used: a valid id with a charge left (uses other than
    /// 0) and no cooldown running.
    bool charged(int function) const;
    /// One use: a charge less and the cooldown from the function's tier.
    void spend(int function);
    /// One player move: every running cooldown counts one down.
    void tickCooldowns();
};

/// A level whose function pickup gives `function` (pack and mission 0-based).
struct LevelFunction {
    int pack;
    int mission;
    int function;
};

/// The levels whose pickup gives a function, tested in this order; any other level's pickup gives block.
inline constexpr LevelFunction kLevelFunctions[] = {
    {0, 3, kBlock}, {0, 5, kPing}, {1, 0, kCrash}, {1, 2, kDelete}, {2, 0, kVirus}, {3, 0, kTeleport},
};
inline constexpr int kDefaultPickupFunction = kBlock;

/// The function the pickup of the level at `pack`, `mission` gives.
int pickupFunctionForLevel(int pack, int mission);

inline constexpr int kNoPack = -1;
/// The first pack (0-based) whose pickup table gives `function`: where a player who has not
/// unlocked it finds it. kNoPack for a function the table never gives or an invalid id.
int packWhereFunctionIsFound(int function);

/// The charges a function pickup gives when the player has none.
constexpr int kPickupFirstCharge = 1;
/// The slot a function pickup puts its function in.
constexpr int kPickupSlot = 0;
/// A function pickup: the function goes to the pickup slot, with its first charge when it has none.
void takePickup(FunctionLoadout& loadout, int function);

}  // namespace function_rules
