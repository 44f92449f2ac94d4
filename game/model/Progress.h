#pragma once
// The campaign's rules over the player's record: what a level's end records and unlocks, where the
// campaign goes next, what is paid and what may be bought. Each function changes the record it is
// given and returns what changed; it draws nothing, plays nothing and writes no file. The scenes call
// one of these per change, show the result and save the profile once.

#include <array>
#include <ctime>
#include <vector>

#include "game/model/ProfileRecord.h"
#include "game/model/ProgressPrices.h"

namespace progress {

/// The screen the campaign moves to after a level's end or an episode.
enum class NextScreen {
    NetworkMap,        // the next level of the mission
    Functions,         // the loadout screens (the player asked to customize)
    Episode,           // the finished mission's story episode (through its loading console)
    Jobs,              // the jobs list: the pack still has a mission to play
    DesktopWithPacks,  // the desktop with its mission pack window: the pack is finished
};

/// A level of the campaign, all three from 0.
struct LevelPlace {
    int pack = 0;
    int mission = 0;
    int level = 0;
};

// ---- the debrief's start -------------------------------------------------------------------------

/// Records the level just played as completed, with the challenge slots whose challenge was met;
/// slots not met keep what an earlier run recorded.
void recordLevelCompleted(ProfileRecord& record, const LevelPlace& played,
                          const std::array<bool, profile_limits::kChallengesPerLevel>& met);

// ---- leaving the level -------------------------------------------------------------------------

/// One loot the player picked up during the level.
struct CollectedLoot {
    int id = 0;               // the loot's id in the level (1..5)
    int bitcoins = 0;         // what it pays
    bool wallpaper = false;   // it unlocks the next wallpaper instead
};

/// What the level world knows when the player leaves its debrief.
struct LevelExit {
    LevelPlace played;                  // the level the loot was taken in
    bool endsMission = false;           // a mission exit (else a level exit)
    bool customize = false;             // the debrief's customize button was pressed
    int missionCount = 0;               // missions in the current pack
    bool missionHasEpisode = false;     // the current mission is followed by a story episode
    std::vector<CollectedLoot> loot;
};

struct LevelExitResult {
    int lootBitcoins = 0;
    int wallpapersUnlocked = 0;
    int finishedMission = -1;   // after a mission exit: the mission just finished; else -1
    bool packFinished = false;  // after a mission exit: no mission of the pack follows it
    NextScreen next = NextScreen::NetworkMap;
};

/// Banks the loot into the played level's record and the balance, then moves the campaign on. After a
/// level exit the next level becomes reachable (not completed) and current. After a mission exit the
/// mission is completed and the next one, with its first level, unlocked and current; the last
/// mission of a pack finishes the pack. Only records the player has not reached are added: a replay
/// touches only its own level's record.
LevelExitResult leaveLevel(ProfileRecord& record, const LevelExit& exit);

/// Whether no mission of a pack of `missionCount` follows `mission`.
bool packFinishedAfter(int mission, int missionCount);
/// The screen after a finished mission without its episode: the jobs list while the pack has a
/// mission left, else the desktop with the pack window.
NextScreen screenAfterMission(bool packFinished);

/// An episode has ended: the screen after it (as for a mission without one), with the flag that the
/// screen reads (a new mission on the jobs list, or the pack progress on the desktop).
NextScreen finishEpisode(ProfileRecord& record, bool packFinished);

/// Opens pack `pack` with its first level reachable (a pack's challenge total has reached its need).
void openPack(ProfileRecord& record, int pack);

// ---- rewards ----------------------------------------------------------------------------------

/// What a level of pack `pack` pays.
int levelPay(int pack);

/// What the debrief pays when it is left.
struct DebriefPay {
    int videoBonus = 0;
    int levelPay = 0;
};
/// Pays the current level, and the video bonus when a video was watched to its end.
DebriefPay payDebrief(ProfileRecord& record, bool videoWatched);

/// Pays the video bonus; returns it.
int payVideoBonus(ProfileRecord& record);

/// The credits the debrief announces for a level of `pack`: what CONTINUE will pay, the video bonus
/// included once a video was watched to its end.
int debriefCredits(int pack, bool videoWatched);

/// Whether the daily reward is due at `now` after the last one at `lastReward` (seconds since the epoch).
bool dailyRewardDue(std::time_t lastReward, std::time_t now);
/// Pays the daily reward when it is due at `now` and counts the next one from `now`; returns what was
/// paid (0 when not due).
int grantDailyReward(ProfileRecord& record, std::time_t now);

// ---- purchases --------------------------------------------------------------------------------

/// A purchase: paid, or refused with nothing changed.
struct Purchase {
    bool paid = false;
    int price = 0;
    int bitcoins = 0;  // the balance afterwards
};

/// The price of one use of `function`; 0 (not for sale) for an id outside 0..5.
int functionUsePrice(int function);
/// True when a purchase of `price` is possible with `bitcoins`: the price is positive and the balance
/// covers it (exactly enough leaves 0).
bool canAfford(int bitcoins, int price);

/// One use of an unlocked function.
Purchase buyFunctionUse(ProfileRecord& record, int function);
/// One more tier of `axis` of `function` at `price` (0: not for sale).
Purchase buyFunctionTier(ProfileRecord& record, int function, int axis, int price);
/// Avatar `avatar` at `price`, which becomes the one in use; refused when it is already unlocked.
Purchase buyAvatar(ProfileRecord& record, int avatar, int price);
/// Emptying the alert meter.
Purchase buyAlertReduction(ProfileRecord& record);
/// Hacking a server without its minigame.
Purchase buyMinigameBypass(ProfileRecord& record);
/// A hint in a level (kHintPrice).
Purchase buyHint(ProfileRecord& record);

}  // namespace progress
