/*
 * Turns level results, rewards and purchases into changes of the one ProfileRecord passed in; no
 * state is kept here between calls. Leaving a level banks the loot first, then takes either the
 * next-level or the next-mission path, which moves the current place in the header and picks the
 * next screen. Purchases share one shape: a failed test returns through refused() before anything
 * is written, otherwise the goods are applied and pay() charges for them.
 */
#include "game/model/Progress.h"

#include <cstdint>

namespace progress {

namespace {

// In 64 bits, so a huge price cannot wrap round into an affordable one.
bool covers(int bitcoins, int price) { return price >= 0 && int64_t(bitcoins) >= int64_t(price); }

Purchase refused(const ProfileRecord& record, int price) { return {false, price, record.header().bitcoins}; }

// Does not test the balance, so a caller must have done that first. The balance is read after the
// charge: 500 bitcoins and a price of 300 report 200.
Purchase pay(ProfileRecord& record, int price) {
    record.addBitcoins(-price);
    return {true, price, record.header().bitcoins};
}

void bankLoot(ProfileRecord& record, const LevelExit& exit, LevelExitResult& result) {
    // Loot is filed under the level it was taken in, not under the header's current place, which
    // may be another level.
    const LevelPlace& at = exit.played;
    for (const CollectedLoot& each : exit.loot) {
        record.addLoot(at.pack, at.mission, at.level, each.id);
        // A wallpaper replaces the payment: its `bitcoins` value is not added to the balance or to
        // the total.
        if (each.wallpaper) {
            record.unlockWallpaper();
            ++result.wallpapersUnlocked;
        } else {
            record.addBitcoins(each.bitcoins);
            result.lootBitcoins += each.bitcoins;
        }
    }
}

void moveToNextLevel(ProfileRecord& record, const LevelExit& exit, LevelExitResult& result) {
    PROFILE_HEADER& header = record.header();
    // The unlock must come before the increment, as `header` refers to the live record. With
    // currentLevel 2 this unlocks level 3 and then moves to it; in the other order it would unlock
    // 4.
    record.unlockLevel(header.currentPack, header.currentMission, header.currentLevel + 1);
    ++header.currentLevel;
    result.next = exit.customize ? NextScreen::Functions : NextScreen::NetworkMap;
}

void moveToNextMission(ProfileRecord& record, const LevelExit& exit, LevelExitResult& result) {
    PROFILE_HEADER& header = record.header();
    // Copied because currentMission may move on below, while the result and the unlocks still need
    // the old number.
    const int finished = header.currentMission;
    result.finishedMission = finished;
    result.packFinished = packFinishedAfter(finished, exit.missionCount);
    record.addMission(header.currentPack, finished);
    // After a pack's last mission currentMission stays where it is; only the level and sector
    // return to 0.
    if (result.packFinished) {
        record.temporalHeader().packProgressPending = 1;
    } else {
        header.currentMission = finished + 1;
        record.unlockMission(header.currentPack, finished + 1);
        record.unlockLevel(header.currentPack, finished + 1, 0);
        record.temporalHeader().newMissionUnlocked = 1;
    }
    header.currentLevel = 0;
    header.currentSector = 0;
    // An episode goes first. Once it has ended, finishEpisode picks the screen that would have
    // been shown here, from the same packFinished value.
    result.next = exit.missionHasEpisode ? NextScreen::Episode : screenAfterMission(result.packFinished);
}

}  // namespace

void recordLevelCompleted(ProfileRecord& record, const LevelPlace& played,
                          const std::array<bool, profile_limits::kChallengesPerLevel>& met) {
    record.addLevelData(played.pack, played.mission, played.level);
    for (int slot = 0; slot < profile_limits::kChallengesPerLevel; ++slot)
        if (met[size_t(slot)]) record.completeChallenge(played.pack, played.mission, played.level, slot);
}

LevelExitResult leaveLevel(ProfileRecord& record, const LevelExit& exit) {
    LevelExitResult result;
    // Both steps fill the same result: this one the loot totals, the move below the next screen
    // and the mission fields.
    bankLoot(record, exit, result);
    if (exit.endsMission)
        moveToNextMission(record, exit, result);
    else
        moveToNextLevel(record, exit, result);
    return result;
}

// Missions count from 0, so in a pack of 5 mission 4 is the last (4 + 1 >= 5) and mission 3 is
// not.
bool packFinishedAfter(int mission, int missionCount) { return mission + 1 >= missionCount; }

NextScreen screenAfterMission(bool packFinished) {
    return packFinished ? NextScreen::DesktopWithPacks : NextScreen::Jobs;
}

NextScreen finishEpisode(ProfileRecord& record, bool packFinished) {
    if (packFinished)
        record.temporalHeader().packProgressPending = 1;
    else
        record.temporalHeader().newMissionUnlocked = 1;
    return screenAfterMission(packFinished);
}

void openPack(ProfileRecord& record, int pack) {
    record.unlockPack(pack);
    record.unlockLevel(pack, 0, 0);
}

int levelPay(int pack) {
    if (pack == 0) return kLevelPayFirstPack;
    return pack <= kLastMiddlePack ? kLevelPayMiddlePacks : kLevelPayLaterPacks;
}

DebriefPay payDebrief(ProfileRecord& record, bool videoWatched) {
    DebriefPay paid;
    if (videoWatched) paid.videoBonus = payVideoBonus(record);
    // The pay follows the header's current pack at the time of the call. For pack 1 with a video
    // it comes to 150 + 200 = 350.
    paid.levelPay = levelPay(record.header().currentPack);
    record.addBitcoins(paid.levelPay);
    return paid;
}

// Must add up the same parts as payDebrief, or the announced sum and the paid one drift apart. It
// changes no record.
int debriefCredits(int pack, bool videoWatched) { return levelPay(pack) + (videoWatched ? kVideoBonus : 0); }

int payVideoBonus(ProfileRecord& record) {
    record.addBitcoins(kVideoBonus);
    return kVideoBonus;
}

bool dailyRewardDue(std::time_t lastReward, std::time_t now) {
    // Exactly 12 hours (43200 seconds) is already due. A last reward later than `now` gives a
    // negative difference and is not due.
    return std::difftime(now, lastReward) / kSecondsPerHour >= kDailyRewardHours;
}

int grantDailyReward(ProfileRecord& record, std::time_t now) {
    PROFILE_HEADER& header = record.header();
    if (!dailyRewardDue(header.lastDailyReward, now)) return 0;
    // Stamped in the same step as the payment, so a second call at the same `now` finds nothing
    // due and returns 0.
    header.lastDailyReward = static_cast<int32_t>(now);
    record.addBitcoins(kDailyRewardBitcoins);
    return kDailyRewardBitcoins;
}

int functionUsePrice(int function) {
    return function >= 0 && function < profile_limits::kFunctions ? kFunctionUsePrices[function] : 0;
}

// The test for a positive price makes 0 mean "not for sale", which is how an unknown function id
// from functionUsePrice ends up refused.
bool canAfford(int bitcoins, int price) { return price > 0 && covers(bitcoins, price); }

Purchase buyFunctionUse(ProfileRecord& record, int function) {
    const int price = functionUsePrice(function);
    // The range test comes first so that a bad id never indexes functionUnlocked.
    const bool unlocked = function >= 0 && function < profile_limits::kFunctions &&
                          record.header().functionUnlocked[function] != 0;
    if (!unlocked || !canAfford(record.header().bitcoins, price)) return refused(record, price);
    record.addFunctionUses(1, function);
    return pay(record, price);
}

Purchase buyFunctionTier(ProfileRecord& record, int function, int axis, int price) {
    if (!canAfford(record.header().bitcoins, price)) return refused(record, price);
    record.increaseFunctionTierUpgrade(function, axis);
    return pay(record, price);
}

Purchase buyAvatar(ProfileRecord& record, int avatar, int price) {
    const bool listed = avatar >= 0 && avatar < profile_limits::kAvatars;
    // Uses covers() rather than canAfford(), so an avatar priced 0 can be taken for free while a
    // negative price is still refused. `listed` is tested first, which keeps ids off the table
    // away from avatarUnlocked().
    if (!listed || record.avatarUnlocked(avatar) || !covers(record.header().bitcoins, price))
        return refused(record, price);
    record.unlockAvatar(avatar);
    record.header().selectedAvatar = avatar;
    return pay(record, price);
}

// Only charges: the alert meter is not part of the record, so the caller has to empty it when
// `paid` is true. The bypass and the hint below work the same way.
Purchase buyAlertReduction(ProfileRecord& record) {
    if (!canAfford(record.header().bitcoins, kAlertReductionPrice)) return refused(record, kAlertReductionPrice);
    return pay(record, kAlertReductionPrice);
}

Purchase buyMinigameBypass(ProfileRecord& record) {
    if (!canAfford(record.header().bitcoins, kMinigameBypassPrice)) return refused(record, kMinigameBypassPrice);
    return pay(record, kMinigameBypassPrice);
}

Purchase buyHint(ProfileRecord& record) {
    if (!canAfford(record.header().bitcoins, kHintPrice)) return refused(record, kHintPrice);
    return pay(record, kHintPrice);
}

}  // namespace progress
