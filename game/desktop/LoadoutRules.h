#pragma once
// What the loadout screens decide, as plain data (the prices of function uses are the campaign's, in
// game/model/ProgressPrices.h): the upgrades file and the
// tier arithmetic of its three axes, and the rules of the three equipment slots. The screens play the
// sounds and write the texts; everything that can be priced, refused or overrun is answered here.
//
// Tier arithmetic: with k tiers bought on an axis, tier k + 1 is in force ("tier1" with none bought);
// the next purchase reaches tier k + 2 and costs the function's "prices" attribute of that tier. An axis
// with totalTiers T offers T - 1 purchases, but the profile keeps only tiers 1..4, so an axis never
// offers more than three (a fifth tier in the file is never sold), and a tier without a positive price
// is not for sale.

#include <cstdint>
#include <string>
#include <vector>

#include "game/core/UserProfile.h"
#include "game/model/Progress.h"

/// One "Function" of the upgrades file: 23 int32 values in the file's order of fields.
struct FUNCTION_UPGRADE_DATA {
    static constexpr int kTiers = 5;  // the file names "tier1".."tier5"
    int32_t totalTiers[profile_limits::kUpgradeAxes];  // distance, duration, cooldown
    int32_t distance[kTiers];
    int32_t cooldown[kTiers];
    int32_t duration[kTiers];
    int32_t prices[kTiers];
};
static_assert(sizeof(FUNCTION_UPGRADE_DATA) == 23 * 4, "FUNCTION_UPGRADE_DATA is 23 int32 values");

namespace loadout_rules {

inline constexpr const char* kUpgradesFile = "debriefing/upgrades.xml";
/// Tier prices read from the file are kept within 0..this, so no sum of balance and price can overflow.
inline constexpr int kMaxTierPrice = 1000000;
inline constexpr int kNoSlot = -1;

// The prices of function uses and the rule of what a balance can pay are the campaign's.
using progress::canAfford;
using progress::functionUsePrice;

/// The "Function" records of the upgrades file in document order, at most one per function id. A
/// "Function" without one of the four elements keeps the previous function's values for it; missing
/// attributes read 0; tier counts are kept within 0..5, values within the profile's axis limits and
/// prices within 0..kMaxTierPrice. Text that does not parse gives an empty list.
std::vector<FUNCTION_UPGRADE_DATA> readUpgrades(const std::string& xml);
/// The record of `function`, or an all-zero one (nothing for sale) when the list has none.
FUNCTION_UPGRADE_DATA upgradeData(const std::vector<FUNCTION_UPGRADE_DATA>& list, int function);

/// The value of `axis` at `tier` (1-based); 0 outside 1..5 or for an unknown axis.
int axisValue(const FUNCTION_UPGRADE_DATA& data, int axis, int tier);
/// The price of reaching `tier` (1-based) on any axis; 0 outside 1..5.
int tierPrice(const FUNCTION_UPGRADE_DATA& data, int tier);
/// The tiers of `axis` that can be played: totalTiers, at most the profile's four.
int playableTiers(const FUNCTION_UPGRADE_DATA& data, int axis);
/// A bought count as the screens read it: within 0..4 whatever a damaged save holds.
int boughtTiers(int bought);
/// True when one more tier of `axis` can be sold with `bought` tiers bought.
bool canBuyTier(const FUNCTION_UPGRADE_DATA& data, int axis, int bought);
/// The price of the next tier of `axis`; 0 when none can be sold.
int nextTierPrice(const FUNCTION_UPGRADE_DATA& data, int axis, int bought);

enum class TierBox { Hidden, On, Off };
/// Box `box` (0..3) of an axis: on for each tier bought, off for each tier still for sale.
TierBox tierBox(const FUNCTION_UPGRADE_DATA& data, int axis, int bought, int box);

/// The value in force and the value after one more tier (the same when the next tier cannot be played
/// or has no positive value).
struct AxisDetail {
    int current;
    int next;
};
AxisDetail axisDetail(const FUNCTION_UPGRADE_DATA& data, int axis, int bought);

// ---- equipment slots ---------------------------------------------------------------------------

using Slots = int32_t[profile_limits::kEquippedSlots];

/// The slot that holds `function`, or kNoSlot.
int slotOf(const Slots& slots, int function);
/// The first slot (in slot order) that holds no function, or kNoSlot.
int firstEmptySlot(const Slots& slots);

enum class EquipOutcome { Unloaded, Loaded, NoUses, NoSlot };
struct EquipResult {
    EquipOutcome outcome;
    int slot;  // the slot emptied or filled; kNoSlot when nothing changed
};
/// Touching `function` with `uses` left: an equipped function leaves its slot; otherwise it takes the
/// first empty slot when it has a use. Equipping spends no use.
EquipResult toggleEquipped(Slots& slots, int function, int uses);

}  // namespace loadout_rules
