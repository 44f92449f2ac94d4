#pragma once
// The level's challenges as plain data: the counters a level fills while it is played, the test that
// decides whether a challenge was met, and the readers of the two files that name the challenges
// ("challenges/challenges.xml") and give each level of a mission its challenge slots and turn limit
// ("networks/pack%i/mission%i/network.xml"). No scene, no profile: the level world owns the counters
// and asks them at the debrief.

#include <cstdint>
#include <string>
#include <vector>

/// One challenge of the list read from the challenges file; its position in the list is its id.
struct CHALLENGE_INFO {
    std::string text;
};

/// What a level offers: three challenge ids (kEmptySlot for none) and the turn limit of challenge 7.
struct LEVEL_CHALLENGES {
    int id1 = 0;
    int id2 = 0;
    int id3 = 0;
    int turns = 0;
};

namespace challenge_rules {

/// A slot id that offers no challenge.
constexpr int kEmptySlot = -1;
/// Counter pairs, indexed 0..kCounterCount - 1.
constexpr int kCounterCount = 8;

/// What each counter pair counts during a level.
enum Counter : int {
    kLevelCompleted = 0,   // progress: 1 when the level is completed
    kLoot = 1,             // progress: loot picked up; total: loot placed in this run
    kAlert = 2,            // progress: alert raised, by amount
    kBotsDestroyed = 3,    // progress: bots destroyed; total: bots placed
    kFunctionsOnBots = 4,  // progress: function effects applied to bots
    kMoves = 5,            // progress: moves made; total: the level's turn limit
    kUnused = 6,
    kMultiKillMoves = 7,   // progress: moves in which two or more bots were destroyed
};

/// The challenge whose text holds "%i" for the turn limit.
constexpr int kTurnLimitChallenge = 7;
/// The placeholder in that text.
constexpr const char* kTurnLimitPlaceholder = "%i";

}  // namespace challenge_rules

/// The eight {total, progress} pairs of the current level. Indices outside 0..7 change nothing and
/// read 0. Sums saturate at the limits of a signed 32-bit number instead of wrapping.
class ChallengeCounters {
public:
    /// Every total and progress back to 0 (a new level world).
    void reset();
    /// Adds `amount` to the total of pair `index`.
    void addChallenge(int index, int32_t amount);
    /// Adds `amount` to the progress of pair `index`.
    void progress(int index, int32_t amount);

    int32_t total(int index) const;
    int32_t progressOf(int index) const;

    /// Whether challenge `id` is met by the counters as they stand; unknown ids never are.
    bool challengeComplete(int id) const;

private:
    struct Pair {
        int32_t total = 0;
        int32_t progress = 0;
    };
    static bool validIndex(int index) { return index >= 0 && index < challenge_rules::kCounterCount; }

    Pair pairs_[challenge_rules::kCounterCount];
};

/// The challenges file from its text: root "Challenges", every child element in document order is
/// one challenge with its attribute "text" (empty when absent). A text that does not parse, or whose
/// root is not "Challenges", gives an empty list and a one-line reason in `error` (when given);
/// `error` is cleared on success.
std::vector<CHALLENGE_INFO> readChallenges(const std::string& xmlText, std::string* error);

/// The network file's challenge slots, one entry per level: root "Devices", children "Device"; each
/// child element "name" of a Device (in document order across all Devices) starts the next level's
/// entry, and the first "challenges" element after it (before the next "name") gives that level its
/// integer attributes "id1", "id2", "id3" and "turns". An absent or unreadable attribute reads 0, and
/// so does every field of a level whose entry has no "challenges" element; a "challenges" element
/// before the first "name" belongs to no level. Failure as for readChallenges.
std::vector<LEVEL_CHALLENGES> readNetworkLevels(const std::string& xmlText, std::string* error);

/// One device of a mission's network: its name and the ids of its level's three challenges
/// (kEmptySlot for a slot without one).
struct DEVICE_DATA {
    std::string name;
    int ids[3] = {challenge_rules::kEmptySlot, challenge_rules::kEmptySlot, challenge_rules::kEmptySlot};
};

/// The network file's devices, one per "Device" child of the root "Devices", in document order (the
/// device's index is its level). The child elements of a Device are read in order: "name" takes its
/// attribute "text" and empties the three ids; "challenges" sets them from "id1", "id2", "id3" (0 when
/// absent or unreadable). One record is filled from Device to Device, so a Device without "name" keeps
/// the previous device's name, and without either element the previous device's ids too. Failure as
/// for readChallenges: no devices.
std::vector<DEVICE_DATA> readNetworkDevices(const std::string& xmlText, std::string* error);

/// The number of slots that offer a challenge (ids other than kEmptySlot).
int usedSlots(const LEVEL_CHALLENGES& level);
int usedSlots(const DEVICE_DATA& device);

/// The slots (0..2) that offer a challenge, in slot order: the lines of a level's challenge list. The
/// line of slot s is drawn on the list's label s + 1, numbered s + 1, and reads the level record's
/// challenge flag s, so an empty slot leaves its own line hidden and moves no other line.
std::vector<int> challengeSlots(const int (&ids)[3]);
std::vector<int> challengeSlots(const LEVEL_CHALLENGES& level);

/// The turn limit of level `level` (0-based), or 0 when the file holds no such level.
int turnLimit(const std::vector<LEVEL_CHALLENGES>& levels, int level);

/// The text of challenge `id` as the player reads it, "" for an id outside the list. The turn-limit
/// challenge has its first "%i" replaced by `turnLimit`; nothing else in any text is interpreted, so
/// data text is never used as a printf format.
std::string challengeText(const std::vector<CHALLENGE_INFO>& challenges, int id, int turnLimit);
