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

}  // namespace function_rules
