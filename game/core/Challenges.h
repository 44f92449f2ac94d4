#pragma once
// The challenges as the game sees them: one process-wide object with the list of challenge texts
// (read from the language's variant of "challenges/challenges.xml" when it is first used) and the
// counters of the level being played. The counting rules are the level model's (ChallengeCounters,
// game/model/Challenges.h): a level world attaches its model's counters when it is built, and the
// debrief and the level's end ask through here. With no level attached the object keeps counters
// of its own, so it can be asked at any time.

#include <string>
#include <vector>

#include "game/model/Challenges.h"

namespace challenges_file {
constexpr const char* kChallengesFile = "challenges/challenges.xml";
constexpr const char* kStatusMet = "OK";
constexpr const char* kStatusPending = "Pending";
/// The opacity of a line whose challenge is still pending.
constexpr int kPendingOpacity = 150;
}

class Challenges {
public:
    static Challenges* getInstance();
    static void destroyInstance();

    /// Every total and progress back to 0, then the current level's turn limit from its mission's
    /// network file (the profile's pack, mission and level).
    void reset();
    /// Counts into `counters` from now on (the model has reset them and counted its bots and loot),
    /// after adding the current level's turn limit to them.
    void attachLevel(ChallengeCounters* counters);
    /// Back to the object's own counters, when `counters` are the attached ones (a level world that
    /// goes away).
    void detachLevel(const ChallengeCounters* counters);

    void addChallenge(int index, int amount);
    void progress(int index, int amount);
    bool challengeComplete(int id) const;
    const ChallengeCounters& counters() const { return *counters_; }
    /// The level's turn limit (the total of the moves counter).
    int turnLimit() const { return counters_->total(challenge_rules::kMoves); }

    /// The text of challenge `id` as the file gives it; "" outside the list.
    std::string challenge(int id) const;
    /// The text the player reads: the turn-limit challenge's "%i" filled with `limit`.
    std::string challengeText(int id, int limit) const;
    int challengeCount() const { return int(list_.size()); }
    /// One line of a level's challenge list, as the debrief and the pause window show it:
    /// "SLOT - TEXT - OK" when `met`, else "... - Pending" (the turn limit filled in).
    std::string challengeLine(int slot, int id, bool met, int limit) const;

    /// Reads the challenge list from the language's variant of `path`; a missing or unreadable file
    /// leaves the list empty (with one --verbose line). False then.
    bool loadXml(const std::string& path);
    /// Adds to the moves total the turn limit that the network file of mission `mission` of pack
    /// `pack` (both counted from 1) gives the profile's current level.
    void loadDevicesNamesFile(int pack, int mission);

    /// The network file's entries for mission `mission` of pack `pack` (both from 0), one per level;
    /// empty when the file is missing or unreadable (with one --verbose line for a damaged file).
    static std::vector<LEVEL_CHALLENGES> readNetworkFile(int pack, int mission);

private:
    Challenges();

    ChallengeCounters own_;
    ChallengeCounters* counters_ = &own_;
    std::vector<CHALLENGE_INFO> list_;
};
