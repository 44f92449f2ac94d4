/*
 * Turns the upgrades XML into fixed-size records and answers questions about tiers and slots from
 * them. readUpgrades builds the list, upgradeData picks a record by position, and the tier
 * functions work on that record plus a bought count that the caller supplies. Nothing is kept
 * between calls; toggleEquipped is the one function here that changes its caller's data.
 * Out-of-range ids, axes and tiers give 0, an empty record or kNoSlot instead of an error.
 */
#include "game/desktop/LoadoutRules.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>

namespace loadout_rules {

namespace {

using profile_limits::kEquippedSlots;
using profile_limits::kFunctions;
using profile_limits::kUpgradeAxes;
using profile_limits::kUpgradeTiers;
constexpr int kTiers = FUNCTION_UPGRADE_DATA::kTiers;
constexpr int32_t kEmptySlot = -1;

constexpr const char* kRoot = "Upgrades";
constexpr const char* kFunction = "Function";
constexpr const char* kPrices = "prices";
constexpr const char* kTotalTiers = "totalTiers";
constexpr const char* kAxisElements[kUpgradeAxes] = {"distance", "duration", "cooldown"};
constexpr const char* kTierAttributes[kTiers] = {"tier1", "tier2", "tier3", "tier4", "tier5"};

// Maps an axis number to its array. The order is distance, duration, cooldown, as in kAxisElements
// and totalTiers, while the struct stores cooldown before duration, so the arrays cannot be
// indexed by offset. Any other number lands on cooldown, so callers check the axis first.
int32_t* axisTiers(FUNCTION_UPGRADE_DATA& data, int axis) {
    switch (axis) {
        case 0: return data.distance;
        case 1: return data.duration;
        default: return data.cooldown;
    }
}
// Borrows the switch above; the result is const again, so nothing is written through the cast.
const int32_t* axisTiers(const FUNCTION_UPGRADE_DATA& data, int axis) {
    return axisTiers(const_cast<FUNCTION_UPGRADE_DATA&>(data), axis);
}
bool validAxis(int axis) { return axis >= 0 && axis < kUpgradeAxes; }

void readTiers(const pugi::xml_node& element, int32_t* tiers, int highest) {
    for (int tier = 0; tier < kTiers; ++tier)
        tiers[tier] = std::clamp(element.attribute(kTierAttributes[tier]).as_int(0), 0, highest);
}

/// Overwrites what `function` names; what it leaves out stays as the previous function had it.
void readFunction(const pugi::xml_node& function, FUNCTION_UPGRADE_DATA& data) {
    if (pugi::xml_node prices = function.child(kPrices)) readTiers(prices, data.prices, kMaxTierPrice);
    for (int axis = 0; axis < kUpgradeAxes; ++axis) {
        pugi::xml_node element = function.child(kAxisElements[axis]);
        if (!element) continue;
        // The element is present here, so a missing totalTiers sets the axis to 0 tiers instead of
        // keeping the previous function's count.
        data.totalTiers[axis] = std::clamp(element.attribute(kTotalTiers).as_int(0), 0, kTiers);
        readTiers(element, axisTiers(data, axis), profile_limits::kUpgradeAxisMax[axis]);
    }
}

}  // namespace

std::vector<FUNCTION_UPGRADE_DATA> readUpgrades(const std::string& xml) {
    std::vector<FUNCTION_UPGRADE_DATA> list;
    pugi::xml_document document;
    if (!document.load_buffer(xml.data(), xml.size())) return list;
    // Lives outside the loop on purpose: it carries values from one function to the next, and
    // push_back stores a copy of its state so far. The first function inherits zeros.
    FUNCTION_UPGRADE_DATA record{};
    // A missing root yields a null node in pugixml, so the loop simply does not run.
    for (pugi::xml_node function = document.child(kRoot).child(kFunction);
         function && int(list.size()) < kFunctions; function = function.next_sibling(kFunction)) {
        readFunction(function, record);
        list.push_back(record);
    }
    return list;
}

FUNCTION_UPGRADE_DATA upgradeData(const std::vector<FUNCTION_UPGRADE_DATA>& list, int function) {
    if (function < 0 || size_t(function) >= list.size()) return FUNCTION_UPGRADE_DATA{};
    return list[size_t(function)];
}

int axisValue(const FUNCTION_UPGRADE_DATA& data, int axis, int tier) {
    if (!validAxis(axis) || tier < 1 || tier > kTiers) return 0;
    return axisTiers(data, axis)[tier - 1];
}

int tierPrice(const FUNCTION_UPGRADE_DATA& data, int tier) {
    return tier >= 1 && tier <= kTiers ? data.prices[tier - 1] : 0;
}

// Clamped again to the profile's tiers, because the file may name one tier more than the profile
// keeps.
int playableTiers(const FUNCTION_UPGRADE_DATA& data, int axis) {
    return validAxis(axis) ? std::clamp<int>(data.totalTiers[axis], 0, kUpgradeTiers) : 0;
}

int boughtTiers(int bought) { return std::clamp(bought, 0, kUpgradeTiers); }

bool canBuyTier(const FUNCTION_UPGRADE_DATA& data, int axis, int bought) {
    // With 4 playable tiers, bought 2 passes (3 < 4) and asks for the price of tier 4; bought 3 is
    // refused (4 >= 4).
    if (bought < 0 || bought + 1 >= playableTiers(data, axis)) return false;
    return tierPrice(data, bought + 2) > 0;
}

int nextTierPrice(const FUNCTION_UPGRADE_DATA& data, int axis, int bought) {
    return canBuyTier(data, axis, bought) ? tierPrice(data, bought + 2) : 0;
}

// With 4 playable tiers and 1 bought, box 0 is On, boxes 1 and 2 are Off, and box 3 is Hidden.
TierBox tierBox(const FUNCTION_UPGRADE_DATA& data, int axis, int bought, int box) {
    const int k = boughtTiers(bought);
    if (box < k) return TierBox::On;
    if (box <= playableTiers(data, axis) - 2) return TierBox::Off;
    return TierBox::Hidden;
}

AxisDetail axisDetail(const FUNCTION_UPGRADE_DATA& data, int axis, int bought) {
    const int k = boughtTiers(bought);
    const int current = axisValue(data, axis, k + 1);
    // With 3 bought, tier 4 is in force and tier 5 is past the profile's range, so next falls back
    // to current.
    const int next = k + 2 <= kUpgradeTiers ? axisValue(data, axis, k + 2) : 0;
    return {current, next > 0 ? next : current};
}

int slotOf(const Slots& slots, int function) {
    for (int slot = 0; slot < kEquippedSlots; ++slot)
        if (slots[slot] == function) return slot;
    return kNoSlot;
}

int firstEmptySlot(const Slots& slots) {
    // An id past the known functions counts as empty too, so a slot holding one can be filled
    // again.
    for (int slot = 0; slot < kEquippedSlots; ++slot)
        if (slots[slot] < 0 || slots[slot] >= kFunctions) return slot;
    return kNoSlot;
}

EquipResult toggleEquipped(Slots& slots, int function, int uses) {
    // Tested before the uses, so a function with none left can still be taken out. The id must be
    // a real function: -1 would match an empty slot.
    if (const int slot = slotOf(slots, function); slot != kNoSlot) {
        slots[slot] = kEmptySlot;
        return {EquipOutcome::Unloaded, slot};
    }
    const int slot = firstEmptySlot(slots);
    // Full slots are reported ahead of missing uses when both apply.
    if (slot == kNoSlot) return {EquipOutcome::NoSlot, kNoSlot};
    if (uses < 1) return {EquipOutcome::NoUses, kNoSlot};
    slots[slot] = function;
    return {EquipOutcome::Loaded, slot};
}

}  // namespace loadout_rules
