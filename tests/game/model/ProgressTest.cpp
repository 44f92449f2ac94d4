// The campaign's rules over a plain record: what a level's end records, unlocks and pays, where the
// campaign goes next, and what the shops sell or refuse. No scene, no file.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/model/Challenges.h"
#include "game/model/ProfileRecord.h"
#include "game/model/Progress.h"

namespace {

using progress::NextScreen;

// Fixed moment at which recordAt() creates its records. The reward times below are offsets from
// it, so no result depends on the clock of the machine running the tests.
constexpr std::time_t kCreated = 1'700'000'000;
constexpr std::time_t kHour = 3600;

/// A new record pointed at a level, with the records a player who got there has.
ProfileRecord recordAt(int pack, int mission, int level) {
    ProfileRecord record;
    record.initRecord(kCreated);
    PROFILE_HEADER& header = record.header();
    header.currentPack = pack;
    header.currentMission = mission;
    header.currentLevel = level;
    // Pack 0 is taken as initRecord leaves it; a higher pack has to be unlocked here before a
    // mission or level in it is.
    if (pack > 0) record.unlockPack(pack);
    record.unlockMission(pack, mission);
    // Runs up to and including `level`: recordAt(1, 2, 2) unlocks levels 0, 1 and 2 of mission 2.
    // They become reachable but none is marked completed, which the replay test has to add for
    // itself.
    for (int reached = 0; reached <= level; ++reached) record.unlockLevel(pack, mission, reached);
    return record;
}

// Copies the played level out of the header, so it has to be called before leaveLevel(), which
// moves the header on to the next level. With the default count of 3, missions run from 0 to 2 and
// mission 2 ends the pack. Customize, episode and loot keep the defaults of LevelExit until a test
// sets them.
progress::LevelExit exitFrom(const ProfileRecord& record, bool endsMission, int missionCount = 3) {
    progress::LevelExit exit;
    exit.played = {record.header().currentPack, record.header().currentMission, record.header().currentLevel};
    exit.endsMission = endsMission;
    exit.missionCount = missionCount;
    return exit;
}

// Judges by the pack number in the data that comes back, so a level without a record must yield
// some other number. Pack 0 is a real pack, which is why a zero there cannot stand for "not
// found".
bool reached(const ProfileRecord& record, int pack, int mission, int level) {
    return record.levelData(pack, mission, level).pack == pack;
}
// False does not prove that the level was ever reached, so tests that need to tell the two apart
// check reached() as well.
bool completed(const ProfileRecord& record, int pack, int mission, int level) {
    return record.levelData(pack, mission, level).completed != 0;
}

// ---- leaving a level --------------------------------------------------------------------------

TEST(ProgressLevelExit, WhereTheCampaignGoesAndWhatBecomesCurrent) {
    // The first five values after the label are the input, the last four the expected outcome. The
    // current mission and level are those in the header after leaving.
    struct Case {
        const char* what;
        int mission, level;
        bool endsMission, customize, hasEpisode;
        NextScreen next;
        int currentMission, currentLevel;
        bool packFinished;
    };
    // A plain exit goes from level 1 to level 2 of the same mission; a mission's end goes to level
    // 0 of the next. After mission 2 of 3 there is no next one, so the mission stays 2 while the
    // level still returns to 0. An episode replaces the next screen but changes neither the
    // position nor whether the pack is finished.
    const Case cases[] = {
        {"a level exit", 0, 1, false, false, false, NextScreen::NetworkMap, 0, 2, false},
        {"a level exit, customize", 0, 1, false, true, false, NextScreen::Functions, 0, 2, false},
        {"the first mission's end", 0, 2, true, false, false, NextScreen::Jobs, 1, 0, false},
        {"a mission's end before its episode", 1, 2, true, false, true, NextScreen::Episode, 2, 0, false},
        {"the second-to-last mission's end", 1, 2, true, false, false, NextScreen::Jobs, 2, 0, false},
        {"the last mission's end", 2, 2, true, false, false, NextScreen::DesktopWithPacks, 2, 0, true},
        {"the last mission's end before its episode", 2, 2, true, false, true, NextScreen::Episode, 2, 0, true},
        {"customize after a mission's end is not offered", 0, 2, true, true, false, NextScreen::Jobs, 1, 0, false},
    };
    for (const Case& c : cases) {
        ProfileRecord record = recordAt(1, c.mission, c.level);
        progress::LevelExit exit = exitFrom(record, c.endsMission);
        exit.customize = c.customize;
        exit.missionHasEpisode = c.hasEpisode;
        const progress::LevelExitResult result = progress::leaveLevel(record, exit);
        EXPECT_EQ(result.next, c.next) << c.what;
        EXPECT_EQ(result.packFinished, c.packFinished) << c.what;
        EXPECT_EQ(record.header().currentMission, c.currentMission) << c.what;
        EXPECT_EQ(record.header().currentLevel, c.currentLevel) << c.what;
        EXPECT_EQ(record.header().currentSector, 0) << c.what;
        // A plain level exit reports -1, since 0 would name the first mission.
        EXPECT_EQ(result.finishedMission, c.endsMission ? c.mission : -1) << c.what;
        // The two flags exclude each other: finishing the pack sets this one, an earlier mission's
        // end sets newMissionUnlocked, and a plain level exit sets neither.
        EXPECT_EQ(record.temporalHeader().packProgressPending != 0, c.packFinished) << c.what;
        EXPECT_EQ(record.temporalHeader().newMissionUnlocked != 0, c.endsMission && !c.packFinished) << c.what;
        EXPECT_EQ(record.missionCompleted(1, c.mission), c.endsMission) << c.what;
    }
}

TEST(ProgressLevelExit, TheNextLevelOrMissionBecomesReachableButNotCompleted) {
    ProfileRecord record = recordAt(0, 0, 0);
    progress::leaveLevel(record, exitFrom(record, false));
    EXPECT_TRUE(reached(record, 0, 0, 1));
    EXPECT_FALSE(completed(record, 0, 0, 1));

    // Level 2 with endsMission set closes mission 0 of 3, so leaving must unlock mission 1
    // together with its level 0. Unlocking the mission without a level record would leave nothing
    // in it to play.
    ProfileRecord lastLevel = recordAt(0, 0, 2);
    progress::leaveLevel(lastLevel, exitFrom(lastLevel, true));
    EXPECT_TRUE(lastLevel.missionUnlocked(0, 1));
    EXPECT_TRUE(reached(lastLevel, 0, 1, 0));
    EXPECT_FALSE(completed(lastLevel, 0, 1, 0));
}

// A replay of an earlier level finds the next level already reached (and not yet won): leaving it
// adds nothing and marks nothing else completed.
TEST(ProgressLevelExit, AReplayTouchesOnlyItsOwnLevelRecord) {
    struct Case {
        const char* what;
        int reachedMission, reachedLevel;  // where the player has got to, not yet won
        int replayedLevel;                 // a level of mission 0 the player won and plays again
        bool endsMission;
    };
    for (const Case c : {Case{"a level exit", 0, 1, 0, false}, Case{"a mission exit", 1, 0, 2, true}}) {
        ProfileRecord record = recordAt(0, c.reachedMission, c.reachedLevel);
        // In the level case just level 0 lies below the reached level 1 and counts as won. In the
        // mission case the player is already in mission 1, so levels 0, 1 and 2 of mission 0 are
        // won.
        for (int level = 0; level <= 2; ++level)
            if (c.reachedMission > 0 || level < c.reachedLevel) {
                // The level may already have a record from recordAt(); unlocking it again adds
                // none. The call after it then turns the existing record into a completed one.
                record.unlockLevel(0, 0, level);
                record.addLevelData(0, 0, level);  // won
            }
        // recordAt() left the header at the furthest level reached. It has to point back at the
        // replayed level before exitFrom() reads it.
        PROFILE_HEADER& header = record.header();
        header.currentMission = 0;
        header.currentLevel = c.replayedLevel;
        // Counted after the setup and before leaving. `header` refers to the record itself, so the
        // check below sees the count as leaveLevel() left it.
        const int records = header.levelCount;
        progress::leaveLevel(record, exitFrom(record, c.endsMission));
        EXPECT_TRUE(reached(record, 0, c.reachedMission, c.reachedLevel)) << c.what;
        EXPECT_FALSE(completed(record, 0, c.reachedMission, c.reachedLevel)) << c.what << ": never played";
        EXPECT_EQ(header.levelCount, records) << c.what << ": nothing added";
    }
}

TEST(ProgressLevelExit, LootIsBankedInThePlayedLevelsRecordWithItsCreditsOrWallpaper) {
    ProfileRecord record = recordAt(0, 0, 1);
    progress::LevelExit exit = exitFrom(record, false);
    // Credits add up to 120 + 0 + 50 = 170. The middle item carries no credits and unlocks a
    // wallpaper instead.
    exit.loot = {{1, 120, false}, {3, 0, true}, {4, 50, false}};
    const int before = record.header().bitcoins;
    const progress::LevelExitResult result = progress::leaveLevel(record, exit);
    EXPECT_EQ(result.lootBitcoins, 170);
    EXPECT_EQ(result.wallpapersUnlocked, 1);
    EXPECT_EQ(record.header().bitcoins, before + 170);
    // One wallpaper item opens one wallpaper, number 0 first in a new record.
    EXPECT_TRUE(record.wallpaperUnlocked(0));
    EXPECT_FALSE(record.wallpaperUnlocked(1));
    // Ids 2 and 5 were not picked up and must stay unmarked, so the check covers the gap between
    // the items and the id after the last.
    for (int id = 1; id <= 5; ++id)
        EXPECT_EQ(record.lootAdded(0, 0, 1, id), id == 1 || id == 3 || id == 4) << "loot " << id;
    // By now level 2 is the current one. Loot filed under the header's position after the move,
    // rather than under exit.played, would show up here.
    EXPECT_FALSE(record.lootAdded(0, 0, 2, 1)) << "not in the next level's record";
}

// Challenges accumulate over replays: {1, 0, 0} followed by {0, 0, 1} gives {1, 0, 1}. A replay
// that misses a challenge met earlier must not clear it.
TEST(ProgressLevelEnd, TheDebriefRecordsTheLevelWithTheChallengesMetAndKeepsEarlierOnes) {
    ProfileRecord record = recordAt(0, 0, 1);
    progress::recordLevelCompleted(record, {0, 0, 1}, {true, false, false});
    progress::recordLevelCompleted(record, {0, 0, 1}, {false, false, true});  // a replay
    const LEVEL_DATA level = record.levelData(0, 0, 1);
    EXPECT_EQ(level.completed, 1);
    EXPECT_EQ(level.challenges[0], 1);
    EXPECT_EQ(level.challenges[1], 0);
    EXPECT_EQ(level.challenges[2], 1);
    EXPECT_FALSE(completed(record, 0, 0, 0)) << "another level's record is left alone";
}

// ---- after an episode -------------------------------------------------------------------------

TEST(ProgressEpisode, TheJobsListWhileAMissionIsLeftElseTheDesktopWithItsFlag) {
    for (const bool packFinished : {false, true}) {
        ProfileRecord record = recordAt(2, 2, 0);  // after mission 1 the level end made mission 2 current
        EXPECT_EQ(progress::finishEpisode(record, packFinished),
                  packFinished ? NextScreen::DesktopWithPacks : NextScreen::Jobs);
        EXPECT_EQ(record.temporalHeader().newMissionUnlocked, packFinished ? 0 : 1);
        EXPECT_EQ(record.temporalHeader().packProgressPending, packFinished ? 1 : 0);
    }
    // Missions count from 0, so after mission 1 of 3 mission 2 is still left, and after mission 2
    // none is.
    EXPECT_FALSE(progress::packFinishedAfter(1, 3));
    EXPECT_TRUE(progress::packFinishedAfter(2, 3));
}

// Opening a pack has to do two things, unlock it and make level 0 of its mission 0 reachable, or
// the player would enter a pack with no level to start.
TEST(ProgressPacks, AnOpenedPackHasItsFirstLevelReachable) {
    ProfileRecord record = recordAt(0, 0, 0);
    progress::openPack(record, 1);
    EXPECT_TRUE(record.packUnlocked(1));
    EXPECT_TRUE(reached(record, 1, 0, 0));
    EXPECT_FALSE(completed(record, 1, 0, 0));
}

// ---- rewards ----------------------------------------------------------------------------------

TEST(ProgressRewards, TheDebriefPaysTheLevelByPackAndTheVideoBonus) {
    struct Case {
        int pack;
        bool video;
        int paid;
    };
    // Pay rises in steps: 100 for pack 0, 150 for packs 1 and 2, 200 for packs 3 and 4. The video
    // adds the same 200 in both packs tried: 100 + 200 = 300 and 200 + 200 = 400.
    for (const Case c : {Case{0, false, 100}, Case{1, false, 150}, Case{2, false, 150}, Case{3, false, 200},
                         Case{4, false, 200}, Case{0, true, 300}, Case{3, true, 400}}) {
        // A new record holds no credits, so the balance afterwards equals what was paid.
        ProfileRecord record = recordAt(c.pack, 0, 0);
        const progress::DebriefPay pay = progress::payDebrief(record, c.video);
        EXPECT_EQ(pay.levelPay + pay.videoBonus, c.paid) << "pack " << c.pack;
        EXPECT_EQ(record.header().bitcoins, c.paid) << "pack " << c.pack;
        EXPECT_EQ(pay.levelPay, progress::levelPay(c.pack));
    }
}

// A new record counts its first twelve hours from its creation. One second short pays nothing; the
// exact second pays 400 and becomes the new starting point, so the next payment falls at 24 hours,
// again on the exact second, for 800 in total.
TEST(ProgressRewards, TheDailyRewardIsPaidOnceTwelveHoursAfterTheLast) {
    ProfileRecord record = recordAt(0, 0, 0);
    EXPECT_EQ(progress::grantDailyReward(record, kCreated + 12 * kHour - 1), 0);
    EXPECT_EQ(record.header().bitcoins, 0);
    EXPECT_EQ(progress::grantDailyReward(record, kCreated + 12 * kHour), 400);
    EXPECT_EQ(record.header().bitcoins, 400);
    EXPECT_EQ(record.header().lastDailyReward, kCreated + 12 * kHour);
    EXPECT_EQ(progress::grantDailyReward(record, kCreated + 12 * kHour + 1), 0) << "counted from the last one";
    EXPECT_EQ(progress::grantDailyReward(record, kCreated + 24 * kHour), 400);
    EXPECT_EQ(record.header().bitcoins, 800);
}

// ---- purchases --------------------------------------------------------------------------------

TEST(ProgressPurchases, EachIsPaidWhenTheCreditsCoverItAndRefusedWithNothingChangedWhenShort) {
    enum Kind { Use, Tier, Avatar, Alert, Bypass };
    struct Case {
        const char* what;
        Kind kind;
        int bitcoins;
        bool paid;
        // Expected price in each case. For tiers and avatars it is also the price handed to the
        // shop, while function uses, the alert reduction and the bypass get their price from the
        // rules themselves.
        int price;
    };
    const Case cases[] = {
        {"a ping charge", Use, 400, true, 400},         {"a ping charge, short by one", Use, 399, false, 400},
        {"a block charge", Use, 1000, true, 150},       {"a tier", Tier, 300, true, 300},
        {"a tier, short", Tier, 299, false, 300},       {"an avatar", Avatar, 2000, true, 2000},
        {"an avatar, short", Avatar, 1999, false, 2000}, {"the alert reduction", Alert, 500, true, 500},
        {"the alert reduction, short", Alert, 499, false, 500}, {"the bypass", Bypass, 800, true, 500},
        {"the bypass, short", Bypass, 0, false, 500},
    };
    for (const Case& c : cases) {
        ProfileRecord record = recordAt(0, 0, 0);
        // Functions 0 and 4 are the two bought below, and a locked function is refused whatever
        // the balance. With both unlocked, a refusal here can come from the credits alone.
        record.header().functionUnlocked[0] = record.header().functionUnlocked[4] = 1;
        record.header().bitcoins = c.bitcoins;
        progress::Purchase bought;
        switch (c.kind) {
            // The price picks the function: 150 means function 0, otherwise it is function 4 at
            // 400.
            case Use: bought = progress::buyFunctionUse(record, c.price == 150 ? 0 : 4); break;
            case Tier: bought = progress::buyFunctionTier(record, 1, 2, c.price); break;
            case Avatar: bought = progress::buyAvatar(record, 3, c.price); break;
            case Alert: bought = progress::buyAlertReduction(record); break;
            case Bypass: bought = progress::buyMinigameBypass(record); break;
        }
        // A block charge with 1000 credits leaves 1000 - 150 = 850; a ping charge with 399 is
        // refused and leaves 399.
        const int left = c.paid ? c.bitcoins - c.price : c.bitcoins;
        EXPECT_EQ(bought.paid, c.paid) << c.what;
        EXPECT_EQ(bought.price, c.price) << c.what;
        EXPECT_EQ(bought.bitcoins, left) << c.what;
        EXPECT_EQ(record.header().bitcoins, left) << c.what;
        // Reads the goods back as 1 or 0: one charge, tier 1, or an avatar both unlocked and
        // selected. The alert reduction and the bypass are judged by their payment alone, so their
        // branch repeats the expected value.
        const int got = c.kind == Use    ? record.header().functionUses[c.price == 150 ? 0 : 4]
                        : c.kind == Tier ? record.functionCurrentTier(1, 2)
                        : c.kind == Avatar ? int(record.avatarUnlocked(3) && record.header().selectedAvatar == 3)
                                           : int(c.paid);
        EXPECT_EQ(got, int(c.paid)) << c.what << ": what was bought";
    }
}

TEST(ProgressPurchases, WhatIsNotForSaleIsRefused) {
    ProfileRecord record = recordAt(0, 0, 0);
    // Enough for each purchase tried here, so no refusal can be put down to a lack of credits.
    record.header().bitcoins = 5000;
    EXPECT_FALSE(progress::buyFunctionUse(record, 2).paid) << "a locked function";
    EXPECT_FALSE(progress::buyFunctionUse(record, 6).paid) << "no such function";
    EXPECT_FALSE(progress::buyFunctionTier(record, 0, 0, 0).paid) << "a tier without a price";
    EXPECT_FALSE(progress::buyAvatar(record, 0, 0).paid) << "the avatar everyone has";
    // Avatars are numbered from 0, so the count itself is the first number past the end.
    EXPECT_FALSE(progress::buyAvatar(record, profile_limits::kAvatars, 10).paid) << "no such avatar";
    EXPECT_EQ(record.header().bitcoins, 5000);
    EXPECT_EQ(record.functionCurrentTier(0, 0), 0);
    // A price of 0 means different things: a tier with it is not for sale, but an avatar other
    // than number 0 is handed over and selected for nothing.
    EXPECT_TRUE(progress::buyAvatar(record, 1, 0).paid) << "a free avatar is taken";
    EXPECT_EQ(record.header().selectedAvatar, 1);
}

// ---- the records' two ways to a level ------------------------------------------------------------

TEST(ProfileRecordLevels, UnlockingALevelNeverCompletesItButRecordingItsEndDoes) {
    // The return values tell whether a record was added, not whether the call worked. The second
    // unlock finds the level present and returns false; addLevelData also returns false for it,
    // yet still marks it completed.
    ProfileRecord record = recordAt(0, 0, 0);
    EXPECT_TRUE(record.unlockLevel(0, 0, 1));
    EXPECT_FALSE(record.unlockLevel(0, 0, 1));
    EXPECT_FALSE(completed(record, 0, 0, 1));
    EXPECT_FALSE(record.addLevelData(0, 0, 1));
    EXPECT_TRUE(completed(record, 0, 0, 1));
}

// ---- the challenge lines ----------------------------------------------------------------------

TEST(ChallengeLines, EveryUsedSlotInOrderEmptySlotsLeftOut) {
    // `slots` holds positions, not challenge ids: {-1, 2, 5} gives {1, 2} because slot 0 is empty.
    struct Case {
        int ids[3];
        std::vector<int> slots;
    };
    // Id 0 is a real challenge and -1 marks an empty slot, so {0, 2, -1} must give {0, 1}.
    // Treating 0 as empty would lose the first line. Three empty slots give an empty list.
    const Case cases[] = {
        {{0, 2, -1}, {0, 1}}, {{-1, 2, 5}, {1, 2}}, {{4, -1, 7}, {0, 2}}, {{-1, -1, -1}, {}}, {{1, 2, 3}, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(challengeSlots(c.ids), c.slots) << c.ids[0] << " " << c.ids[1] << " " << c.ids[2];
        // The same ids in the level's own struct must give the same slots in the same order, and
        // usedSlots() must agree with the length of that list.
        LEVEL_CHALLENGES level;
        level.id1 = c.ids[0], level.id2 = c.ids[1], level.id3 = c.ids[2];
        EXPECT_EQ(challengeSlots(level), c.slots);
        EXPECT_EQ(usedSlots(level), int(c.slots.size()));
    }
}

}  // namespace
