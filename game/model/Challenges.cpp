/*
 * Keeps the counters of a level, judges challenges from them, and reads challenge texts and
 * per-level slots from XML. The three readers share parseRoot, which yields an empty node on
 * failure, so their loops find no children and return an empty list. A challenge id is a position
 * in the list from readChallenges, the case label in challengeComplete and the value held in a
 * level's slots, so these must agree.
 */
#include "game/model/Challenges.h"

#include <cstring>
#include <limits>
#include <pugixml.hpp>

#include "engine/data/TextNumbers.h"

using namespace challenge_rules;

namespace {

constexpr const char* kChallengesRoot = "Challenges";
constexpr const char* kChallengeTextAttribute = "text";
constexpr const char* kDevicesRoot = "Devices";
constexpr const char* kDeviceElement = "Device";
constexpr const char* kNameElement = "name";
constexpr const char* kNameTextAttribute = "text";
constexpr const char* kChallengesElement = "challenges";
constexpr const char* kSlotAttributes[3] = {"id1", "id2", "id3"};
constexpr const char* kTurnsAttribute = "turns";

// The sum is formed in 64 bits, where two 32-bit values cannot overflow, and then clamped:
// 2147483647 + 1 stays 2147483647.
int32_t saturatingAdd(int32_t a, int32_t b) {
    const int64_t sum = int64_t(a) + int64_t(b);
    if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return int32_t(sum);
}

void setError(std::string* error, const std::string& text) {
    if (error) *error = text;
}

/// Parses `xmlText` with the default options and returns its root element if it is named `rootName`;
/// otherwise an empty node and the reason in `error`.
pugi::xml_node parseRoot(pugi::xml_document& document, const std::string& xmlText, const char* rootName,
                         std::string* error) {
    // The caller supplies `document` because the returned node is only a handle into it and is
    // valid only while the document lives.
    const pugi::xml_parse_result result = document.load_buffer(xmlText.data(), xmlText.size());
    if (!result) {
        setError(error, std::string("not readable XML: ") + result.description() + " at byte " +
                            std::to_string(result.offset));
        return {};
    }
    const pugi::xml_node root = document.document_element();
    if (std::strcmp(root.name(), rootName) != 0) {
        setError(error, std::string("root element is not \"") + rootName + "\"");
        return {};
    }
    // Clears a reason left in the string by an earlier call.
    setError(error, "");
    return root;
}

/// A whole decimal number in the signed 32-bit range; anything else (absent, "12abc", too large)
/// reads 0, as an absent attribute does.
int intAttribute(const pugi::xml_node& node, const char* name) {
    const pugi::xml_attribute attribute = node.attribute(name);
    int64_t value = 0;
    if (!attribute || !engine::parseInt64(attribute.value(), value)) return 0;
    // Without this test the narrowing cast could turn an oversized number into an unrelated id.
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) return 0;
    return int(value);
}

LEVEL_CHALLENGES levelFrom(const pugi::xml_node& challenges) {
    LEVEL_CHALLENGES level;
    level.id1 = intAttribute(challenges, kSlotAttributes[0]);
    level.id2 = intAttribute(challenges, kSlotAttributes[1]);
    level.id3 = intAttribute(challenges, kSlotAttributes[2]);
    level.turns = intAttribute(challenges, kTurnsAttribute);
    return level;
}

}  // namespace

// --- counters ------------------------------------------------------------------------------------

void ChallengeCounters::reset() {
    for (Pair& pair : pairs_) pair = Pair{};
}

void ChallengeCounters::addChallenge(int index, int32_t amount) {
    if (validIndex(index)) pairs_[index].total = saturatingAdd(pairs_[index].total, amount);
}

void ChallengeCounters::progress(int index, int32_t amount) {
    if (validIndex(index)) pairs_[index].progress = saturatingAdd(pairs_[index].progress, amount);
}

int32_t ChallengeCounters::total(int index) const { return validIndex(index) ? pairs_[index].total : 0; }

int32_t ChallengeCounters::progressOf(int index) const {
    return validIndex(index) ? pairs_[index].progress : 0;
}

// Challenge ids are not counter indices: id 7 reads kMoves (5) and id 9 reads kMultiKillMoves (7).
// Straight after reset() ids 1, 2, 3, 4, 6 and 7 already hold, since 0 equals 0, so the answer is
// meaningful only once the level has been played.
bool ChallengeCounters::challengeComplete(int id) const {
    switch (id) {
        case 0: return progressOf(kLevelCompleted) > 0;
        case 1: return progressOf(kLoot) == total(kLoot);
        case 2: return progressOf(kAlert) == 0;
        case 3: return progressOf(kBotsDestroyed) == total(kBotsDestroyed);
        case 4: return progressOf(kBotsDestroyed) == 0;
        case 5: return progressOf(kFunctionsOnBots) > 0;
        case 6: return progressOf(kFunctionsOnBots) == 0;
        // Using the whole limit still counts: 12 moves against a total of 12 meet the challenge.
        case 7: return progressOf(kMoves) <= total(kMoves);
        case 9: return progressOf(kMultiKillMoves) > 0;
        default: return false;  // 8 and every unknown id: never
    }
}

// --- files ---------------------------------------------------------------------------------------

std::vector<CHALLENGE_INFO> readChallenges(const std::string& xmlText, std::string* error) {
    pugi::xml_document document;
    const pugi::xml_node root = parseRoot(document, xmlText, kChallengesRoot, error);
    std::vector<CHALLENGE_INFO> challenges;
    for (const pugi::xml_node& child : root.children()) {
        if (child.type() != pugi::node_element) continue;  // text between challenges is not one
        // An element without the attribute still adds an entry, which keeps the ids of the
        // challenges after it unchanged.
        challenges.push_back({child.attribute(kChallengeTextAttribute).value()});
    }
    return challenges;
}

std::vector<LEVEL_CHALLENGES> readNetworkLevels(const std::string& xmlText, std::string* error) {
    pugi::xml_document document;
    const pugi::xml_node root = parseRoot(document, xmlText, kDevicesRoot, error);
    std::vector<LEVEL_CHALLENGES> levels;
    // Starting as true also keeps levels.back() from being called on an empty vector. The flag
    // carries over between Devices, so a "name" that ends one Device can take its challenges from
    // the next.
    bool entryHasChallenges = true;  // nothing to fill before the first "name"
    for (const pugi::xml_node& device : root.children(kDeviceElement)) {
        for (const pugi::xml_node& child : device.children()) {
            if (std::strcmp(child.name(), kNameElement) == 0) {
                levels.emplace_back();
                entryHasChallenges = false;
            } else if (std::strcmp(child.name(), kChallengesElement) == 0 && !entryHasChallenges) {
                // Later "challenges" elements are ignored until another "name" clears the flag.
                levels.back() = levelFrom(child);
                entryHasChallenges = true;
            }
        }
    }
    return levels;
}

std::vector<DEVICE_DATA> readNetworkDevices(const std::string& xmlText, std::string* error) {
    pugi::xml_document document;
    const pugi::xml_node root = parseRoot(document, xmlText, kDevicesRoot, error);
    std::vector<DEVICE_DATA> devices;
    DEVICE_DATA record;  // reused from Device to Device: what a Device does not say, it inherits
    for (const pugi::xml_node& device : root.children(kDeviceElement)) {
        for (const pugi::xml_node& child : device.children()) {
            if (std::strcmp(child.name(), kNameElement) == 0) {
                record.name = child.attribute(kNameTextAttribute).value();
                // Order matters within a Device: ids set before its "name" are wiped here.
                for (int& id : record.ids) id = kEmptySlot;
            } else if (std::strcmp(child.name(), kChallengesElement) == 0) {
                // Each "challenges" element overwrites the one before it, so the last one wins,
                // unlike in readNetworkLevels, where the first does.
                for (int slot = 0; slot < 3; ++slot) record.ids[slot] = intAttribute(child, kSlotAttributes[slot]);
            }
        }
        // Stores a copy, so later changes to `record` leave this entry alone. Every Device adds
        // exactly one entry, even an empty one.
        devices.push_back(record);
    }
    return devices;
}

int usedSlots(const DEVICE_DATA& device) { return int(challengeSlots(device.ids).size()); }

// Returns slot positions, not challenge ids: ids of -1, 4 and 0 give slots 1 and 2, because 0 is
// an ordinary id.
std::vector<int> challengeSlots(const int (&ids)[3]) {
    std::vector<int> slots;
    for (int slot = 0; slot < 3; ++slot)
        if (ids[slot] != kEmptySlot) slots.push_back(slot);
    return slots;
}

std::vector<int> challengeSlots(const LEVEL_CHALLENGES& level) {
    const int ids[3] = {level.id1, level.id2, level.id3};
    return challengeSlots(ids);
}

int usedSlots(const LEVEL_CHALLENGES& level) { return int(challengeSlots(level).size()); }

int turnLimit(const std::vector<LEVEL_CHALLENGES>& levels, int level) {
    // The negative test must come first, as a negative level cast to size_t would become a huge
    // index.
    if (level < 0 || size_t(level) >= levels.size()) return 0;
    return levels[size_t(level)].turns;
}

std::string challengeText(const std::vector<CHALLENGE_INFO>& challenges, int id, int turnLimit) {
    if (id < 0 || size_t(id) >= challenges.size()) return "";
    std::string text = challenges[size_t(id)].text;
    if (id != kTurnLimitChallenge) return text;
    // Only the first placeholder is replaced: with a limit of 12, "%i of %i" becomes "12 of %i". A
    // text without one is returned unchanged.
    const size_t at = text.find(kTurnLimitPlaceholder);
    if (at != std::string::npos) {
        text.replace(at, std::strlen(kTurnLimitPlaceholder), std::to_string(turnLimit));
    }
    return text;
}
