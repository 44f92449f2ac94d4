/*
 * Follows the player's profile from a new install through saving, loading, the repair of damaged
 * saves and the upgrade table. The fixture fixes the clock and builds a new singleton for each
 * test. A typical test loads, changes the profile through its methods or directly in its header,
 * saves, and then looks at the raw bytes on disk or at the profile after another load. One load
 * takes in both the save and the upgrades file, so a test that needs either writes it first. Tests
 * that patch saved bytes at fixed offsets also pin the layout of the file.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <filesystem>

#include <algorithm>

#include <cstring>

#include "AppFixture.h"
#include "game/core/UserProfile.h"
#include "engine/audio/AudioEngine.h"

namespace {

using namespace profile_limits;

// A fixed time makes values taken from the clock exact, such as the lastDailyReward of a new
// profile.
constexpr std::time_t kFixedNow = 1700000000;
std::time_t fixedClock() { return kFixedNow; }

class UserProfileTest : public app_test::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // Set before the instance is built, so that nothing in the new profile can come from the
        // real time.
        UserProfile::setTimeSource(fixedClock);
        UserProfile::destroyInstance();
        profile = UserProfile::getInstance();
    }
    void TearDown() override {
        UserProfile::destroyInstance();
        UserProfile::setTimeSource(nullptr);
        engine::AudioEngine::destroyInstance();
        AppFixture::TearDown();
    }

    std::vector<uint8_t> savedBytes() const { return scratch.readBytes("save/zembrak.bin"); }
    void writeSave(const std::vector<uint8_t>& bytes) const {
        scratch.write("save/zembrak.bin", std::string(bytes.begin(), bytes.end()));
    }
    /// A profile loaded from scratch: what the desktop sees after the program restarted.
    UserProfile* reloaded() {
        // Destroying the object first means that whatever the caller sees next came from the disk.
        // The member is renewed as well, and a header reference taken before this call must not be
        // used after it.
        UserProfile::destroyInstance();
        profile = UserProfile::getInstance();
        profile->load();
        return profile;
    }

    UserProfile* profile = nullptr;
};

// Puts the value together from its lowest byte up, so the result does not depend on the byte order
// of the machine: 04 03 02 01 gives 0x01020304. The casts come before the shifts because a byte of
// 0x80 or more, shifted by 24 as a signed int, would run into the sign bit. The index is not
// checked, so four bytes must follow from at.
int32_t readInt32(const std::vector<uint8_t>& bytes, size_t at) {
    return int32_t(uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
                   uint32_t(bytes[at + 3]) << 24);
}

TEST_F(UserProfileTest, FreshInstallStartsAtTheBeginningOfTheCampaign) {
    profile->load();
    const PROFILE_HEADER& h = profile->header();

    EXPECT_EQ(h.bitcoins, 0);
    for (int f = 0; f < kFunctions; ++f) {
        EXPECT_EQ(h.functionUses[f], 0);
        EXPECT_EQ(h.functionUnlocked[f], 0);
        EXPECT_EQ(h.functionCooldown[f], 0);
    }
    // Free places are marked with -1, because 0 is a valid function index. The level records and
    // the received mails below use the same mark for the same reason.
    for (int slot = 0; slot < kEquippedSlots; ++slot) EXPECT_EQ(h.equippedFunctions[slot], -1);
    EXPECT_TRUE(profile->avatarUnlocked(0));
    for (int a = 1; a < kAvatars; ++a) EXPECT_FALSE(profile->avatarUnlocked(a)) << a;
    EXPECT_EQ(h.unlockedPackCount, 1);
    EXPECT_TRUE(profile->packUnlocked(0));
    EXPECT_FALSE(profile->packUnlocked(1));
    EXPECT_TRUE(profile->missionUnlocked(0, 0));
    EXPECT_FALSE(profile->missionUnlocked(0, 1));

    EXPECT_EQ(h.levelCount, 1);
    const LEVEL_DATA first = profile->levelData(0, 0, 0);
    EXPECT_EQ(first.pack, 0);
    EXPECT_EQ(first.completed, 0);
    EXPECT_EQ(profile->levelData()[1].pack, -1) << "only one level record is in use";

    EXPECT_TRUE(profile->mailExists(0));
    EXPECT_EQ(h.receivedMails[0], 0);
    EXPECT_EQ(h.receivedMails[1], -1);
    EXPECT_EQ(h.newMail, 1);
    EXPECT_EQ(h.soundOn, 1);
    EXPECT_EQ(h.musicOn, 1);
    EXPECT_EQ(h.minigameTutorial, 1);
    EXPECT_EQ(h.selectedWallpaper, -1);
    EXPECT_EQ(h.lastDailyReward, static_cast<int32_t>(kFixedNow));
    EXPECT_EQ(profile->totalChallenges(), 0);

    // A new profile reaches the disk only with the first save.
    EXPECT_FALSE(app_test::fs::exists(scratch.file("save/zembrak.bin")));
}

TEST_F(UserProfileTest, AddLevelDataCompletesKnownLevelsAndAppendsNewOnes) {
    profile->load();

    // The result tells whether the level was new. The first level has its record from the start,
    // so the call marks it completed and returns false; level 1 has none, so the call below
    // appends it, not yet completed, and returns true.
    EXPECT_FALSE(profile->addLevelData(0, 0, 0));
    EXPECT_EQ(profile->levelData(0, 0, 0).completed, 1);
    EXPECT_EQ(profile->header().levelCount, 1);

    EXPECT_TRUE(profile->addLevelData(0, 0, 1));
    EXPECT_EQ(profile->header().levelCount, 2);
    const LEVEL_DATA added = profile->levelData(0, 0, 1);
    EXPECT_EQ(added.level, 1);
    EXPECT_EQ(added.completed, 0);

    // An unknown level is no error: the record that comes back has -1 for its ids, which a caller
    // can test.
    const LEVEL_DATA absent = profile->levelData(3, 2, 1);
    EXPECT_EQ(absent.pack, -1);
    EXPECT_EQ(absent.mission, -1);
    EXPECT_EQ(absent.level, -1);
}

TEST_F(UserProfileTest, SavedFileIsLittleEndianAtTheRecordOffsets) {
    profile->load();
    // Four different bytes make a wrong order visible. The new profile starts with 0 bitcoins, so
    // exactly this value is stored, as 04 03 02 01 from offset 0x18.
    profile->addBitcoins(0x01020304);
    profile->addLoot(0, 0, 0, 1);
    profile->completeChallenge(0, 0, 0, 0);
    profile->increaseFunctionTierUpgrade(2, 1);
    profile->addMission(0, 4);
    profile->save();

    const std::vector<uint8_t> bytes = savedBytes();
    ASSERT_EQ(bytes.size(), 5884u);
    EXPECT_EQ(bytes[0x18], 0x04);
    EXPECT_EQ(bytes[0x19], 0x03);
    EXPECT_EQ(bytes[0x1A], 0x02);
    EXPECT_EQ(bytes[0x1B], 0x01);

    const size_t level0 = save_file::kLevelsOffset;
    // Loot ids count from 1 and challenge ids from 0. Loot 1 is therefore the first flag byte,
    // 0x0C, loot 5 would be 0x10, and challenge 0 follows at 0x11.
    EXPECT_EQ(bytes[level0 + 0x0C], 1) << "loot id 1";
    for (size_t at = 0x0D; at < 0x11; ++at) EXPECT_EQ(bytes[level0 + at], 0) << at;
    EXPECT_EQ(bytes[level0 + 0x11], 1) << "challenge 0";
    EXPECT_EQ(bytes[level0 + 0x12], 0);
    // A level record is 24 bytes long, so this reads the pack of the second record.
    EXPECT_EQ(readInt32(bytes, save_file::kLevelsOffset + 24), -1) << "record 1 is free";

    // With three axes to a function, function 2 and axis 1 make entry 2 * 3 + 1 = 7, which lies 28
    // bytes into the tiers.
    EXPECT_EQ(readInt32(bytes, save_file::kTiersOffset + 4 * (2 * 3 + 1)), 1) << "tiers are [function][axis]";
    EXPECT_EQ(readInt32(bytes, save_file::kMissionsOffset + 4), 4);
    EXPECT_EQ(bytes[save_file::kMissionsOffset + 8], 1);
}

TEST_F(UserProfileTest, UnlockMissionNeverLowersTheLastMission) {
    profile->load();
    profile->unlockMission(0, 5);
    // Only the highest mission is kept for a pack, so taking over the 3 would lock missions 4 and
    // 5 again.
    profile->unlockMission(0, 3);
    EXPECT_EQ(profile->lastMissionUnlocked(0), 5);
    EXPECT_TRUE(profile->missionUnlocked(0, 5));
    EXPECT_FALSE(profile->missionUnlocked(0, 6));

    // A pack without a slot has nothing unlocked and ignores the call.
    profile->unlockMission(4, 2);
    EXPECT_FALSE(profile->missionUnlocked(4, 0));
    // A pack with just its first mission open has 0 as its last mission too, so this value alone
    // does not tell a locked pack from an open one; missionUnlocked does.
    EXPECT_EQ(profile->lastMissionUnlocked(4), 0);

    profile->unlockPack(4);
    EXPECT_TRUE(profile->packUnlocked(4));
    EXPECT_EQ(profile->header().unlockedPackCount, 2);
    EXPECT_TRUE(profile->missionUnlocked(4, 0));
}

TEST_F(UserProfileTest, MusicWrapsAfterTheLastTrack) {
    struct Case {
        int32_t from;
        int32_t next;
        const char* name;
    };
    const Case cases[] = {
        {0, 1, "music/Logic bomb.mp3"},
        {2, 3, "music/Cyber revolution.mp3"},
        {5, 6, "music/Social engineering.mp3"},
        {6, 0, "music/Phishing.mp3"},
    };
    // The tracks are numbered 0 to 6, so the step from 6 goes to 0 and not to 7.
    for (const Case& c : cases) {
        profile->temporalHeader().musicIndex = c.from;
        profile->nextMusic();
        EXPECT_EQ(profile->temporalHeader().musicIndex, c.next) << c.from;
        EXPECT_EQ(profile->musicName(), c.name) << c.from;
    }
}

TEST_F(UserProfileTest, SaveAndLoadReproduceEveryField) {
    writeResource("debriefing/upgrades.xml", "<Upgrades><Function><distance tier1=\"7\"/></Function></Upgrades>");
    profile->load();
    // A reference into the profile, so what is written through h is what save stores.
    PROFILE_HEADER& h = profile->header();
    h.functionUses[5] = 9;
    h.soundOn = 0;
    h.functionUnlocked[4] = 1;
    h.equippedFunctions[1] = 4;
    h.avatarUnlocked[29] = 1;
    h.currentPack = 3;
    h.currentMission = 2;
    h.currentLevel = 1;
    h.selectedAvatar = 29;  // bought above
    h.functionCooldown[3] = 2;
    h.functionUnlocked[0] = 1;
    h.lastDailyReward = static_cast<int32_t>(kFixedNow - 3600);
    h.selectedWallpaper = 1;  // the wallpaper unlocked below
    h.minigameTutorial = 0;
    profile->addBitcoins(50);
    profile->addMail(19);
    profile->unlockWallpaper();
    // The pack needs its slot first, because unlockMission ignores a pack without one.
    profile->unlockPack(3);
    profile->unlockMission(3, 2);
    profile->addLevelData(3, 2, 0);
    profile->addLevelData(3, 2, 1);
    profile->addLoot(3, 2, 0, 5);
    profile->completeChallenge(3, 2, 0, 2);
    profile->addMission(3, 1);
    profile->increaseFunctionTierUpgrade(0, 0);
    profile->increaseFunctionTierUpgrade(5, 2);
    // These and the current challenges last only until the next load. They get values other than 0
    // here so that the reset shows below.
    profile->temporalHeader().newMissionUnlocked = 1;
    profile->temporalHeader().packProgressPending = 1;
    profile->temporalHeader().musicIndex = 4;
    profile->setCurrentChallenges(7, 8, 9);
    profile->save();
    const std::vector<uint8_t> first = savedBytes();

    // Loading into the same object must replace its state, not merge with it.
    profile->addBitcoins(1000);
    profile->addLevelData(4, 4, 4);
    profile->load();
    EXPECT_EQ(profile->header().bitcoins, 50);
    EXPECT_EQ(profile->temporalHeader().newMissionUnlocked, 0);
    EXPECT_EQ(profile->temporalHeader().packProgressPending, 0);
    EXPECT_EQ(profile->temporalHeader().musicIndex, 0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(profile->challenge(i), 0) << i;
    EXPECT_EQ(profile->functionCurrentTier(0, 0), 1);
    // One tier was bought, so the second value of the axis is in force. The file gives only
    // tier1="7", and an absent tier counts as 0.
    EXPECT_EQ(profile->functionTierUpgrade(0, 0), 0) << "tier 2 of the table";
    EXPECT_TRUE(profile->lootAdded(3, 2, 0, 5));
    EXPECT_EQ(profile->header().currentLevel, 1);
    EXPECT_EQ(profile->header().equippedFunctions[1], 4);
    EXPECT_EQ(profile->levelData(4, 4, 4).pack, -1);

    // A new object loads the file and writes it again. Comparing the bytes also covers saved
    // fields that the checks above do not name, since a value changed on the way through would
    // alter the file.
    reloaded()->save();
    EXPECT_EQ(savedBytes(), first);
}

TEST_F(UserProfileTest, AppendsToFullTablesAreDropped) {
    profile->load();

    // The new profile already holds one record, so the count starts at 1 and the last append fills
    // the table exactly.
    for (int level = 1; level < kLevelRecords; ++level) ASSERT_TRUE(profile->addLevelData(9, 0, level));
    EXPECT_EQ(profile->header().levelCount, kLevelRecords);
    // True says that the level was not known, not that it was stored: the lookup below finds no
    // record for it.
    EXPECT_TRUE(profile->addLevelData(9, 1, 0)) << "a full table still reports a new level";
    EXPECT_EQ(profile->header().levelCount, kLevelRecords);
    EXPECT_EQ(profile->levelData(9, 1, 0).pack, -1);

    for (int pack = 1; pack < kPackSlots; ++pack) profile->unlockPack(pack);
    EXPECT_EQ(profile->header().unlockedPackCount, kPackSlots);
    profile->unlockPack(25);
    EXPECT_EQ(profile->header().unlockedPackCount, kPackSlots);
    EXPECT_FALSE(profile->packUnlocked(25));

    // Mail 0 is there from the start, so these calls bring in the remaining ids.
    for (int mail = 1; mail < kMails; ++mail) profile->addMail(mail);
    profile->addMail(3);  // already received: no second slot
    profile->addMail(99);
    EXPECT_FALSE(profile->mailExists(99));
    EXPECT_TRUE(profile->mailExists(kMails - 1));

    // One call more than there are wallpapers; the extra one must not open index kWallpapers,
    // which lies one past the last.
    for (int i = 0; i < kWallpapers + 1; ++i) profile->unlockWallpaper();
    for (int i = 0; i < kWallpapers; ++i) EXPECT_TRUE(profile->wallpaperUnlocked(i)) << i;
    EXPECT_FALSE(profile->wallpaperUnlocked(kWallpapers));

    for (int mission = 0; mission < kMissionRecords; ++mission) profile->addMission(7, mission);
    profile->addMission(8, 0);
    EXPECT_FALSE(profile->missionCompleted(8, 0));
    EXPECT_TRUE(profile->missionCompleted(7, kMissionRecords - 1));

    profile->save();
    EXPECT_EQ(savedBytes().size(), 5884u) << "a full profile saves to the same size";
}

TEST_F(UserProfileTest, ShortOrMissingSaveFileGivesANewProfile) {
    profile->load();
    profile->addBitcoins(500);
    profile->save();
    const std::vector<uint8_t> good = savedBytes();

    // An empty file, one cut right after the header and one a single byte short, 5883 of 5884. The
    // last two still hold the 500 bitcoins intact in their header, yet a short file is refused
    // whole and nothing of it is used.
    for (size_t size : {size_t(0), sizeof(PROFILE_HEADER), save_file::kSize - 1}) {
        writeSave(std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(size)));
        profile->load();
        EXPECT_EQ(profile->header().bitcoins, 0) << size;
        EXPECT_EQ(profile->header().levelCount, 1) << size;
        EXPECT_TRUE(profile->mailExists(0)) << size;
    }
}

// A save killed half way leaves its temporary file; the next load removes it and reads the whole save.
TEST_F(UserProfileTest, LoadingRemovesTheLeftoversOfAnInterruptedSave) {
    profile->load();
    profile->addBitcoins(500);
    profile->save();
    const std::string leftover = UserProfile::saveFilePath() + ".tmp-k9Zq2W";
    std::ofstream(leftover) << "half a save";
    profile->load();
    EXPECT_FALSE(std::filesystem::exists(leftover));
    EXPECT_EQ(profile->header().bitcoins, 500);
}

// A tampered save cannot hand the game debts, tiers past the table or an avatar it cannot draw.
TEST_F(UserProfileTest, ATamperedSaveIsSetBackToWhatTheGameCanPlay) {
    profile->load();
    profile->save();
    std::vector<uint8_t> bytes = savedBytes();
    // Writes the lowest byte first, as the save does. Going through uint32_t gives negative values
    // a defined bit pattern: -500 is 0xFFFFFE0C and is stored as 0C FE FF FF.
    const auto put = [&](size_t offset, int32_t value) {
        for (int i = 0; i < 4; ++i) bytes[offset + size_t(i)] = uint8_t(uint32_t(value) >> (8 * i));
    };
    // The first row has a debt, a tier past the table and an avatar that was not bought. In the
    // second, the bought flag belongs to avatar 7 and does nothing for the selected avatar 40,
    // which falls back to 0. The third is valid throughout and must come back unchanged.
    const struct {
        int32_t bitcoins, tier, avatar;
        bool avatarBought;
        int32_t expectedBitcoins, expectedTier, expectedAvatar;
    } cases[] = {
        {-500, 99, 7, false, 0, kUpgradeTiers - 1, 0},
        {INT32_MIN, -3, 40, true, 0, 0, 0},
        {1200, 2, 7, true, 1200, 2, 7},
    };
    for (const auto& c : cases) {
        // All rows patch the same buffer, so each sets all four values and nothing remains from
        // the row before.
        put(0x18, c.bitcoins);
        put(save_file::kTiersOffset, c.tier);  // function 0, distance
        put(0x5C, c.avatar);
        // The avatar flags take one byte each from 0x2C on, so this is the flag of avatar 7.
        bytes[0x2C + 7] = c.avatarBought ? 1 : 0;
        writeSave(bytes);
        profile->load();
        EXPECT_EQ(profile->header().bitcoins, c.expectedBitcoins) << c.bitcoins;
        EXPECT_EQ(profile->functionCurrentTier(0, 0), c.expectedTier) << c.tier;
        EXPECT_EQ(profile->header().selectedAvatar, c.expectedAvatar) << c.avatar;
    }
}

// Counts are repaired from the tables they count: the records and slots in use stay, and the next
// append finds its place.
TEST_F(UserProfileTest, DamagedCountsAreRepairedFromTheirTables) {
    profile->load();
    // Leaves a mark in the first level record, so that totalChallenges can show below that the
    // repair kept the record and not just the count.
    profile->completeChallenge(0, 0, 0, 1);
    profile->save();
    std::vector<uint8_t> bytes = savedBytes();
    auto putInt32 = [&](size_t at, int32_t value) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = uint8_t(uint32_t(value) >> (8 * i));
    };
    // As a loop bound or an append index, 1 << 30 would run far past the table and -7 would lie
    // before it. offsetof gives file positions here because the save begins with the header in the
    // layout of its struct.
    putInt32(offsetof(PROFILE_HEADER, levelCount), 1 << 30);
    putInt32(offsetof(PROFILE_HEADER, unlockedPackCount), -7);
    // A tier is not a count, so no table can restore it: it is brought down to the last tier
    // instead.
    putInt32(save_file::kTiersOffset, 1 << 30);
    writeSave(bytes);

    profile->load();
    EXPECT_EQ(profile->header().levelCount, 1);
    EXPECT_EQ(profile->totalChallenges(), 1);
    // Goes into the second record, right after the repaired count of 1. With the damaged count the
    // table would have looked full and the level would have been dropped.
    EXPECT_TRUE(profile->addLevelData(0, 0, 1));
    EXPECT_EQ(profile->levelData(0, 0, 1).level, 1) << "the new level has its record";
    EXPECT_EQ(profile->header().unlockedPackCount, 1);
    EXPECT_TRUE(profile->packUnlocked(0));
    EXPECT_EQ(profile->functionCurrentTier(0, 0), kUpgradeTiers - 1);
}

TEST_F(UserProfileTest, SoundEffectsFollowTheSoundSwitch) {
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    profile->load();
    // The checks below compare with this value, so effects played earlier do not matter.
    const int before = audio->effectsPlayed();

    profile->playSoundEffect("sounds/soundPing.wav");
    EXPECT_EQ(audio->effectsPlayed(), before + 1);
    EXPECT_EQ(audio->lastEffect(), "sounds/soundPing.wav");

    profile->header().soundOn = 0;
    profile->playSoundEffect("sounds/soundButton.wav");
    EXPECT_EQ(audio->effectsPlayed(), before + 1);
}

TEST_F(UserProfileTest, SetDelegateReplacesTheSingleton) {
    UserProfile* replacement = new UserProfile();
    replacement->addBitcoins(42);
    // The replacement is handed over here and not deleted by the test. The fixture's profile
    // pointer still refers to the replaced instance, so it is not used after this.
    UserProfile::setDelegate(replacement);
    EXPECT_EQ(UserProfile::getInstance(), replacement);

    UserProfile::setDelegate(replacement);  // the same object again keeps it alive
    EXPECT_EQ(UserProfile::getInstance()->header().bitcoins, 42);
}

// ---- The upgrade table read from "debriefing/upgrades.xml" --------------------------------------

class UpgradeTableTest : public UserProfileTest {};

TEST_F(UpgradeTableTest, TierAttributesFillTheTableInFunctionOrder) {
    // Function f's distance tiers are f + 1 .. f + 4 (kept within 8), its first cooldown f + 10.
    std::string xml = "<Upgrades>";
    // A Function element carries no id, so its place in the file chooses its row: the first one
    // fills function 0.
    for (int f = 0; f < 7; ++f) {
        // For function 6 the four tiers come out as 7, 8, 8 and 8.
        const auto value = [f](int n) { return std::to_string(std::min(f + n, 8)); };
        // The prices and range elements and the totalTiers and tier5 attributes are there to be
        // passed over: a stray 999 or 555 would break the checks on the table.
        xml += "<Function><prices tier1=\"1\" tier2=\"2\"/>";
        xml += "<distance totalTiers=\"4\" tier1=\"" + value(1) + "\" tier2=\"" + value(2) + "\" tier3=\"" +
               value(3) + "\" tier4=\"" + value(4) + "\" tier5=\"999\"/>";
        xml += "<cooldown tier1=\"" + std::to_string(f + 10) + "\"/>";
        xml += "<range tier1=\"555\"/></Function>";
    }
    xml += "</Upgrades>";
    writeResource("debriefing/upgrades.xml", xml);
    profile->load();

    const UPGRADE_TABLE& table = profile->upgradeTable();
    for (int f = 0; f < kFunctions; ++f) {
        for (int tier = 0; tier < kUpgradeTiers; ++tier) {
            EXPECT_EQ(table.values[f][0][tier], std::min(f + tier + 1, 8)) << f << " tier " << tier;
        }
        EXPECT_EQ(table.values[f][1][0], 0) << "no duration element";
        EXPECT_EQ(table.values[f][2][0], f + 10);
        EXPECT_EQ(table.values[f][2][1], 0) << "absent tier attribute";
    }

    // The value in force follows the tiers bought: none bought plays "tier1".
    EXPECT_EQ(profile->functionTierUpgrade(3, 0), 4);
    profile->increaseFunctionTierUpgrade(3, 0);
    EXPECT_EQ(profile->functionTierUpgrade(3, 0), 5);
    // Function 3 has the distances 4, 5, 6 and 7. With the purchase above this makes six, but the
    // tier stops at the fourth value.
    for (int i = 0; i < 5; ++i) profile->increaseFunctionTierUpgrade(3, 0);
    EXPECT_EQ(profile->functionTierUpgrade(3, 0), 7) << "past the fourth tier the fourth stays in force";
}

// A reach without end or a negative cooldown cannot come from the file: each axis keeps its range.
TEST_F(UpgradeTableTest, ValuesOutOfTheirAxisRangeAreKeptInIt) {
    writeResource("debriefing/upgrades.xml",
                  "<Upgrades><Function><distance tier1=\"999999\" tier2=\"-4\"/><duration tier1=\"99\"/>"
                  "<cooldown tier1=\"-3\" tier2=\"2147483647\"/></Function></Upgrades>");
    profile->load();
    // Values below zero rise to 0 and large ones come down to the maximum of their own axis.
    // 2147483647 still fits in an int32, so it tests the limit and not an overflow while reading.
    const UPGRADE_TABLE& table = profile->upgradeTable();
    EXPECT_EQ(table.values[0][0][0], profile_limits::kUpgradeAxisMax[0]);
    EXPECT_EQ(table.values[0][0][1], 0);
    EXPECT_EQ(table.values[0][1][0], profile_limits::kUpgradeAxisMax[1]);
    EXPECT_EQ(table.values[0][2][0], 0);
    EXPECT_EQ(table.values[0][2][1], profile_limits::kUpgradeAxisMax[2]);
}

TEST_F(UpgradeTableTest, UnreadableFileKeepsTheTable) {
    profile->load();
    EXPECT_EQ(profile->functionTierUpgrade(0, 0), 0) << "missing file: every value 0";

    writeResource("debriefing/upgrades.xml", "<Upgrades><Function><distance tier1=\"5\"/></Function></Upgrades>");
    profile->load();
    ASSERT_EQ(profile->functionTierUpgrade(0, 0), 5);

    // The text breaks off inside the closing tag. The 6 stands before the break and could be read,
    // but nothing is taken from a file that does not parse, so the 5 from the load before stays.
    writeResource("debriefing/upgrades.xml", "<Upgrades><Function><distance tier1=\"6\"/></Funct");
    profile->load();
    EXPECT_EQ(profile->functionTierUpgrade(0, 0), 5);

    // A new object has no earlier table to keep, so this shows that the broken file puts nothing
    // into it either.
    UserProfile fresh;
    fresh.loadUpgradesFromXml();
    EXPECT_EQ(fresh.functionTierUpgrade(0, 0), 0) << "a malformed file leaves a new table at zero";
}

}  // namespace
