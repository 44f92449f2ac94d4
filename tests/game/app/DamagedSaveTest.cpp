// Damaged save files and upgrade tables. A save file shorter than the four blocks gives a new profile;
// any other bytes load, every field held to its range and repaired to agree (a file that cannot be one
// the game wrote is kept aside for a new profile), and every operation of the profile then stays inside
// its tables and its number ranges (the sanitizer build checks both). Whatever the file held, the
// player reaches the first level and wins it, and what was loaded saves and loads back unchanged.

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "AppFixture.h"
#include "game/core/UserProfile.h"
#include "engine/audio/AudioEngine.h"
#include "game/model/Progress.h"
#include "support/Damage.h"

namespace {

using namespace profile_limits;

constexpr std::time_t kNow = 1700000000;
std::time_t fixedClock() { return kNow; }

class DamagedSaveTest : public app_test::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        UserProfile::setTimeSource(fixedClock);
        UserProfile::destroyInstance();
    }
    void TearDown() override {
        UserProfile::destroyInstance();
        UserProfile::setTimeSource(nullptr);
        engine::AudioEngine::destroyInstance();
        AppFixture::TearDown();
    }
    std::string savedBytes() const {
        const std::vector<uint8_t> bytes = scratch.readBytes("save/zembrak.bin");
        return std::string(bytes.begin(), bytes.end());
    }
    void writeSave(const std::string& bytes) const { scratch.write("save/zembrak.bin", bytes); }

    /// The save of a player some way into the campaign: records, packs, mails, tiers and money in use.
    std::string playedSave() {
        UserProfile* profile = UserProfile::getInstance();
        profile->load();
        for (int level = 0; level < 12; ++level) {
            profile->addLevelData(level / 6, level / 3 % 2, level % 3);
            profile->addLoot(level / 6, level / 3 % 2, level % 3, 1 + level % 5);
            profile->completeChallenge(level / 6, level / 3 % 2, level % 3, level % 3);
        }
        profile->unlockMission(0, 1);
        profile->addMission(0, 0);
        profile->addMission(0, 1);
        profile->unlockPack(1);
        profile->unlockMission(1, 3);
        profile->addMail(4);
        profile->unlockWallpaper();
        profile->addBitcoins(12345);
        profile->addFunctionUses(3, 2);
        profile->increaseFunctionTierUpgrade(1, 2);
        profile->save();
        return savedBytes();
    }
};

/// Writes an extreme int32 over a few 4-byte fields (the counts, indexes and ids of the blocks).
std::string withExtremeFields(std::string bytes, std::mt19937& rng) {
    static const int32_t kValues[] = {INT_MIN, INT_MAX, -1, -2, 1 << 30, 200, 201, 50, 20, 21, 6, 7, 255};
    for (int i = 1 + int(rng() % 6); i > 0; --i) {
        const size_t at = (rng() % (bytes.size() / 4)) * 4;
        const uint32_t value = uint32_t(kValues[rng() % (sizeof kValues / sizeof kValues[0])]);
        for (int b = 0; b < 4; ++b) bytes[at + b] = char(value >> (8 * b));
    }
    return bytes;
}

/// Every operation of the profile with ids inside and just outside the tables.
void exerciseEverything(UserProfile& p, int round) {
    const int ids[] = {-1, 0, 1, 5, round % 30, 199, 200, INT_MAX, INT_MIN};
    for (int id : ids) {
        p.levelData(id, 0, id);
        p.addLevelData(0, id, 2);
        p.addLoot(0, id, 2, id);
        p.lootAdded(0, id, 2, id);
        p.completeChallenge(0, id, 2, id);
        p.addMission(id, 1);
        p.missionCompleted(id, 1);
        p.unlockPack(id);
        p.packUnlocked(id);
        p.unlockMission(id, id);
        p.missionUnlocked(id, 0);
        p.lastMissionUnlocked(id);
        p.addMail(id);
        p.mailExists(id);
        p.wallpaperUnlocked(id);
        p.avatarUnlocked(id);
        p.challenge(id);
        p.addFunctionUses(1, id);
        p.functionCurrentTier(id, id % 3);
        p.increaseFunctionTierUpgrade(id, 0);
        p.functionTierUpgrade(id, 1);
        p.functionTierUpgrade(0, id);
    }
    for (int f = 0; f < kFunctions; ++f) {
        for (int axis = 0; axis < kUpgradeAxes; ++axis) {
            p.increaseFunctionTierUpgrade(f, axis);
            p.functionTierUpgrade(f, axis);
        }
        p.addFunctionUses(1, f);
        p.addFunctionUses(-1, f);
        p.addFunctionUses(-1, f);
    }
    p.unlockWallpaper();
    // A reward, a price and a refund, as the screens hand them out.
    p.addBitcoins(1000);
    p.addBitcoins(-1000);
    p.addBitcoins(-1000);
    p.addBitcoins(1);
    p.totalChallenges();
    p.nextMusic();
    EXPECT_EQ(p.musicName().rfind("music/", 0), 0u) << p.musicName();
    p.playSoundEffect("sounds/soundPing.wav");
}

/// Whatever the file held: the tables agree with their counts, the current place is a reached level, a
/// second check finds nothing left to repair, and the player gets from the pack window to the first
/// level and wins it (the second level is then reached).
void expectTheFirstLevelIsReachedAndWon(const UserProfile& loaded, const std::string& what) {
    SCOPED_TRACE(what);
    ProfileRecord p = loaded;
    const PROFILE_HEADER& h = p.header();
    ASSERT_TRUE(p.packUnlocked(0));
    ASSERT_TRUE(p.missionUnlocked(0, 0));
    ASSERT_EQ(p.levelData(0, 0, 0).pack, 0);
    EXPECT_GE(p.levelData(h.currentPack, h.currentMission, h.currentLevel).pack, 0) << "the current place is reached";
    int slotsHeld = 0;
    for (int32_t pack : h.unlockedPacks) slotsHeld += pack != -1;
    EXPECT_EQ(slotsHeld, h.unlockedPackCount);
    for (int slot = 0; slot < kPackSlots; ++slot) EXPECT_EQ(h.unlockedPacks[slot] != -1, slot < slotsHeld) << slot;
    int levelsHeld = 0;
    for (int i = 0; i < kLevelRecords; ++i) levelsHeld += p.levelData()[i].pack != -1;
    EXPECT_EQ(levelsHeld, h.levelCount);
    EXPECT_LE(p.totalChallenges(), kChallengesPerLevel * h.levelCount);
    EXPECT_FALSE(ProfileRecord(p).repairLoaded(kNow).changed()) << "a repaired profile needs no second repair";

    // The pack window opens pack 0 at its first level; the level is won with its first challenge.
    constexpr int kLastPack = kPackIds - 1;
    if (slotsHeld < kPackSlots && !p.packUnlocked(kLastPack)) {
        p.unlockPack(kLastPack);
        EXPECT_TRUE(p.packUnlocked(kLastPack)) << "a pack unlocked finds its slot";
    }
    const bool roomForALevel = p.header().levelCount < kLevelRecords;
    PROFILE_HEADER& place = p.header();
    place.currentPack = place.currentMission = place.currentLevel = place.currentSector = 0;
    progress::recordLevelCompleted(p, {0, 0, 0}, {true, false, false});
    progress::LevelExit exit;
    exit.played = {0, 0, 0};
    exit.missionCount = 6;
    const progress::LevelExitResult result = progress::leaveLevel(p, exit);
    EXPECT_EQ(result.next, progress::NextScreen::NetworkMap);
    EXPECT_EQ(p.levelData(0, 0, 0).completed, 1);
    EXPECT_EQ(p.levelData(0, 0, 0).challenges[0], 1);
    if (roomForALevel) {
        EXPECT_EQ(p.levelData(0, 0, 1).level, 1) << "the second level is reached";
        EXPECT_EQ(p.header().currentLevel, 1);
    }
}

/// Flips `flips` random bits of `bytes`.
std::string withFlippedBits(std::string bytes, int flips, std::mt19937& rng) {
    for (int i = 0; i < flips; ++i) bytes[rng() % bytes.size()] ^= char(1u << (rng() % 8));
    return bytes;
}

TEST_F(DamagedSaveTest, AnyDamagedSaveLoadsPlaysAndSavesBackUnchanged) {
    const std::string original = playedSave();
    ASSERT_EQ(original.size(), save_file::kSize);
    damage::Damager damager(original, std::string(4, '\xff'), 5884);
    std::mt19937 rng(31337);
    int fresh = 0, loaded = 0;
    for (int round = 0; round < 400; ++round) {
        const std::string damaged = round % 2 ? damager.variant(round / 2) : withExtremeFields(original, rng);
        writeSave(damaged);
        UserProfile::destroyInstance();
        UserProfile* profile = UserProfile::getInstance();
        profile->load();
        if (damaged.size() < save_file::kSize) {
            ++fresh;
            EXPECT_EQ(profile->header().levelCount, 1) << "a short file starts a new profile";
            EXPECT_TRUE(profile->mailExists(0));
        } else {
            ++loaded;
        }

        // What was read saves and reads back to the same bytes.
        profile->save();
        const std::string first = savedBytes();
        UserProfile::destroyInstance();
        UserProfile::getInstance()->load();
        UserProfile::getInstance()->save();
        EXPECT_EQ(savedBytes(), first) << "round " << round;

        exerciseEverything(*UserProfile::getInstance(), round);
        UserProfile::getInstance()->save();
        EXPECT_EQ(savedBytes().size(), save_file::kSize);
    }
    EXPECT_GT(fresh, 0);
    EXPECT_GT(loaded, 0);
}

// Each 4-byte field of the header, tier and record blocks in turn at the ends of its range.
TEST_F(DamagedSaveTest, EveryFieldAtItsLimitsLoadsAndPlays) {
    const std::string original = playedSave();
    ASSERT_EQ(original.size(), save_file::kSize);
    int round = 0;
    for (size_t at = 0; at + 4 <= save_file::kLevelsOffset + 4 * sizeof(LEVEL_DATA); at += 4) {
        for (uint32_t value : {uint32_t(INT_MAX), uint32_t(INT_MIN)}) {
            std::string damaged = original;
            for (int b = 0; b < 4; ++b) damaged[at + b] = char(value >> (8 * b));
            writeSave(damaged);
            UserProfile::destroyInstance();
            UserProfile* profile = UserProfile::getInstance();
            profile->load();
            exerciseEverything(*profile, round++);
            profile->save();
            ASSERT_EQ(savedBytes().size(), save_file::kSize) << "field at " << at;
        }
    }
}

// Thousands of files: random bytes are never taken for a profile (kept aside, a new profile starts);
// a played save with a few flipped bits or extreme fields keeps the player's profile, repaired. Every one
// leaves the first level reachable and winnable.
TEST_F(DamagedSaveTest, RandomAndBitFlippedSavesAlwaysLeadToAWinnableFirstLevel) {
    const std::string original = playedSave();
    ASSERT_EQ(original.size(), save_file::kSize);
    const std::string kept = scratch.file("save/zembrak.bin.damaged");
    std::mt19937 rng(20270104u);
    int setAside = 0;
    for (int round = 0; round < 3000; ++round) {
        const int kind = round % 3;
        std::string bytes;
        if (kind == 0) {
            bytes.resize(save_file::kSize);
            for (char& c : bytes) c = char(rng());
        } else if (kind == 1) {
            bytes = withFlippedBits(original, 1 + int(rng() % 4), rng);
        } else {
            bytes = withExtremeFields(original, rng);
        }
        app_test::fs::remove(kept);
        writeSave(bytes);
        UserProfile::destroyInstance();
        UserProfile* profile = UserProfile::getInstance();
        profile->load();
        const bool damaged = app_test::fs::exists(kept);
        setAside += damaged;
        if (kind == 0) {
            ASSERT_TRUE(damaged) << "round " << round << ": random bytes taken for a profile";
            EXPECT_EQ(profile->header().levelCount, 1) << "a new profile";
            EXPECT_EQ(profile->header().bitcoins, 0);
        } else {
            ASSERT_FALSE(damaged) << "round " << round << ": a few damaged fields cost the whole profile";
            EXPECT_GE(profile->header().levelCount, 6) << "round " << round << ": the played levels stay";
        }
        expectTheFirstLevelIsReachedAndWon(*profile, "round " + std::to_string(round));
        if (HasFatalFailure() || HasNonfatalFailure()) return;
    }
    EXPECT_EQ(setAside, 1000);
}

// The rule: a file with more than kDamagedFieldLimit fields out of range cannot be one the game wrote.
// Up to the limit the profile is repaired and kept; one more, or a file of zeros or of 0xFF bytes, and
// it is kept aside for a new profile.
TEST_F(DamagedSaveTest, MoreFieldsOutOfRangeThanTheLimitMakeAFileDamaged) {
    const std::string original = playedSave();
    auto put = [](std::string& bytes, size_t at, int32_t value) {
        for (int b = 0; b < 4; ++b) bytes[at + size_t(b)] = char(uint32_t(value) >> (8 * b));
    };
    using H = PROFILE_HEADER;
    // Each damages one field of the header, each a different one.
    const std::function<void(std::string&)> fields[] = {
        [&](std::string& b) { put(b, offsetof(H, bitcoins), -1); },
        [&](std::string& b) { b[offsetof(H, soundOn)] = 2; },
        [&](std::string& b) { b[offsetof(H, musicOn)] = 2; },
        [&](std::string& b) { b[offsetof(H, newMail)] = 2; },
        [&](std::string& b) { b[offsetof(H, minigameTutorial)] = 2; },
        [&](std::string& b) { b[offsetof(H, avatarUnlocked) + 3] = 2; },
        [&](std::string& b) { put(b, offsetof(H, selectedAvatar), 99); },
        [&](std::string& b) { put(b, offsetof(H, receivedMails) + 8, 99); },
        [&](std::string& b) { b[offsetof(H, wallpaperUnlocked) + 4] = 2; },
        [&](std::string& b) { put(b, offsetof(H, selectedWallpaper), 99); },
        [&](std::string& b) { put(b, offsetof(H, lastDailyReward), -1); },
        [&](std::string& b) { put(b, offsetof(H, functionUses) + 4, -1); },
        [&](std::string& b) { put(b, offsetof(H, functionCooldown), -1); },
        [&](std::string& b) { b[offsetof(H, functionUnlocked) + 2] = 2; },
        [&](std::string& b) { put(b, offsetof(H, equippedFunctions), 77); },
        [&](std::string& b) { put(b, save_file::kTiersOffset, -1); },
        [&](std::string& b) { put(b, offsetof(H, unlockedPacks) + 12, 99); },
    };
    ASSERT_EQ(std::size(fields), size_t(kDamagedFieldLimit + 1));
    const std::string kept = scratch.file("save/zembrak.bin.damaged");
    for (size_t count : {size_t(kDamagedFieldLimit), size_t(kDamagedFieldLimit + 1)}) {
        std::string bytes = original;
        for (size_t i = 0; i < count; ++i) fields[i](bytes);
        writeSave(bytes);
        UserProfile::destroyInstance();
        UserProfile::getInstance()->load();
        const bool damaged = app_test::fs::exists(kept);
        EXPECT_EQ(damaged, count > size_t(kDamagedFieldLimit)) << count << " fields";
        EXPECT_EQ(UserProfile::getInstance()->header().levelCount, damaged ? 1 : 12) << count << " fields";
        app_test::fs::remove(kept);
    }
    for (char fill : {'\0', '\xff'}) {
        writeSave(std::string(save_file::kSize, fill));
        UserProfile::destroyInstance();
        UserProfile::getInstance()->load();
        EXPECT_TRUE(app_test::fs::exists(kept)) << int(uint8_t(fill));
        app_test::fs::remove(kept);
    }
}

// The fields the player met in a damaged file, one at a time: each is set back or made to agree, and
// the rest of the profile stays.
TEST_F(DamagedSaveTest, EachOutOfRangeFieldIsRepairedAndTheRestKept) {
    const std::string original = playedSave();
    auto put = [](std::string& bytes, size_t at, int32_t value) {
        for (int b = 0; b < 4; ++b) bytes[at + size_t(b)] = char(uint32_t(value) >> (8 * b));
    };
    const size_t packs = offsetof(PROFILE_HEADER, unlockedPacks);
    const size_t record1 = save_file::kLevelsOffset + sizeof(LEVEL_DATA);
    struct Case {
        const char* name;
        std::function<void(std::string&)> damage;
        std::function<void(UserProfile&)> check;
    };
    const Case cases[] = {
        {"every pack slot INT_MAX",
         [&](std::string& b) { for (int i = 0; i < kPackSlots; ++i) put(b, packs + 4 * size_t(i), INT_MAX); },
         [](UserProfile& p) {
             EXPECT_EQ(p.header().unlockedPackCount, 1);
             EXPECT_TRUE(p.missionUnlocked(0, 1)) << "pack 0 is held again, with the missions its levels show";
             p.unlockPack(2);
             EXPECT_TRUE(p.packUnlocked(2)) << "the next pack finds a free slot";
         }},
        {"a pack twice and a count past the slots",
         [&](std::string& b) {
             put(b, packs + 8, 1);
             put(b, offsetof(PROFILE_HEADER, unlockedPackCount), 99);
         },
         [](UserProfile& p) {
             EXPECT_EQ(p.header().unlockedPackCount, 2);
             EXPECT_EQ(p.lastMissionUnlocked(1), 3) << "the first slot of pack 1 is kept";
         }},
        {"a wallpaper that is not on the list",
         [&](std::string& b) { put(b, offsetof(PROFILE_HEADER, selectedWallpaper), 1039334956); },
         [](UserProfile& p) { EXPECT_EQ(p.header().selectedWallpaper, -1); }},
        {"a daily reward counted from the future",
         [&](std::string& b) { put(b, offsetof(PROFILE_HEADER, lastDailyReward), int32_t(kNow + 86400 * 400)); },
         [](UserProfile& p) {
             EXPECT_EQ(p.header().lastDailyReward, int32_t(kNow));
             EXPECT_FALSE(progress::dailyRewardDue(p.header().lastDailyReward, kNow));
         }},
        {"challenge flags of 0xFF",
         [&](std::string& b) { b[record1 + 0x11] = b[record1 + 0x12] = char(0xFF); },
         [](UserProfile& p) { EXPECT_EQ(p.totalChallenges(), 11) << "a flag that is no flag is not set"; }},
        {"a level of a mission not unlocked, and the place on it",
         [&](std::string& b) {
             put(b, record1 + 4, 5);
             put(b, offsetof(PROFILE_HEADER, currentMission), 5);
             put(b, offsetof(PROFILE_HEADER, currentLevel), 1);
         },
         [](UserProfile& p) {
             EXPECT_EQ(p.header().levelCount, 11) << "the record is dropped";
             EXPECT_EQ(p.header().currentMission, 0);
             EXPECT_EQ(p.header().currentLevel, 0);
         }},
        {"a place on a level not reached in a reached mission",
         [&](std::string& b) {
             put(b, offsetof(PROFILE_HEADER, currentMission), 1);
             put(b, offsetof(PROFILE_HEADER, currentLevel), 7);
         },
         [](UserProfile& p) {
             EXPECT_EQ(p.header().currentMission, 1);
             EXPECT_EQ(p.header().currentLevel, 0);
         }},
        {"a locked function equipped, and an id past the functions",
         [&](std::string& b) {
             put(b, offsetof(PROFILE_HEADER, equippedFunctions), 3);
             put(b, offsetof(PROFILE_HEADER, equippedFunctions) + 4, 77);
         },
         [](UserProfile& p) {
             EXPECT_EQ(p.header().equippedFunctions[0], -1);
             EXPECT_EQ(p.header().equippedFunctions[1], -1);
         }},
        {"the first level's record gone",
         [&](std::string& b) { put(b, save_file::kLevelsOffset, -1); },
         [](UserProfile& p) {
             EXPECT_EQ(p.levelData(0, 0, 0).completed, 0) << "reachable again";
             EXPECT_EQ(p.header().levelCount, 12);
         }},
    };
    for (const Case& c : cases) {
        std::string bytes = original;
        c.damage(bytes);
        writeSave(bytes);
        UserProfile::destroyInstance();
        UserProfile* profile = UserProfile::getInstance();
        profile->load();
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(app_test::fs::exists(scratch.file("save/zembrak.bin.damaged")));
        EXPECT_EQ(profile->header().bitcoins, 12345) << "the rest of the profile stays";
        c.check(*profile);
        expectTheFirstLevelIsReachedAndWon(*profile, c.name);
    }
}

// The upgrade table is read whatever "debriefing/upgrades.xml" holds: a file that does not parse leaves
// every value 0, one that parses fills what it names, each value within its axis's range (no reach
// without end, no negative cooldown), whatever numbers the damage wrote.
TEST_F(DamagedSaveTest, DamagedUpgradeTablesReadAsZeroOrAsWritten) {
    std::string xml = "<?xml version=\"1.0\"?>\n<Upgrades>\n";
    for (int f = 0; f < kFunctions; ++f) {
        xml += " <Function name=\"f" + std::to_string(f) + "\">\n  <prices tier1=\"100\" tier2=\"250\"/>\n";
        xml += "  <distance totalTiers=\"4\" tier1=\"3\" tier2=\"4\" tier3=\"5\" tier4=\"6\"/>\n";
        xml += "  <duration tier1=\"2\" tier2=\"3\"/>\n";
        xml += "  <cooldown tier1=\"9\" tier2=\"8\" tier3=\"7\"/>\n </Function>\n";
    }
    xml += "</Upgrades>\n";
    damage::Damager damager(xml, "<Function>", 6);
    for (int round = 0; round < 300; ++round) {
        const std::string text = damager.variant(round);
        writeResource("debriefing/upgrades.xml", text);
        pugi::xml_document document;
        const bool parses = static_cast<bool>(document.load_buffer(text.data(), text.size()));
        UserProfile fresh;
        fresh.loadUpgradesFromXml();
        for (int f = -1; f <= kFunctions; ++f) {
            for (int axis = -1; axis <= kUpgradeAxes; ++axis) {
                const bool inTable = f >= 0 && f < kFunctions && axis >= 0 && axis < kUpgradeAxes;
                if (!inTable || !parses) {
                    EXPECT_EQ(fresh.functionTierUpgrade(f, axis), 0) << round;
                }
                if (inTable) {
                    for (int tier = 0; tier < profile_limits::kUpgradeTiers; ++tier) {
                        const int value = fresh.upgradeTable().values[f][axis][tier];
                        EXPECT_GE(value, 0) << round;
                        EXPECT_LE(value, profile_limits::kUpgradeAxisMax[axis]) << round;
                    }
                }
            }
        }
    }
}

}  // namespace
