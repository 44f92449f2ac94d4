// Damaged save files and upgrade tables. A save file shorter than the four blocks gives a new profile;
// any other bytes load, and every operation of the profile then stays inside its tables and its number
// ranges (the sanitizer build checks both), and what was loaded saves and loads back unchanged.

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "AppFixture.h"
#include "game/core/UserProfile.h"
#include "engine/audio/AudioEngine.h"
#include "support/Damage.h"

namespace {

using namespace profile_limits;

std::time_t fixedClock() { return 1700000000; }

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
