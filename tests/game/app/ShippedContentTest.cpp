// Checks on the string tables and the upgrades file as they ship in the asset tree.

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <map>
#include <regex>
#include <set>

#include "AppFixture.h"
#include "game/core/Constants.h"
#include "game/core/LocalizationManager.h"
#include "game/core/UserProfile.h"
#include "engine/platform/Device.h"

namespace {

using Section = LocalizationManager::Section;
using Table = std::map<std::string, std::string>;

/// The members of a shipped table; fails the test when the file is not an object of strings.
Table readTable(const std::string& file) {
    // Stays empty when the file cannot be used, which makes the caller report the other language's
    // keys as missing too.
    Table table;
    const std::string text = engine::FileUtils::getInstance()->getStringFromFile(file);
    rapidjson::Document document;
    document.Parse(text.data(), text.size());
    EXPECT_FALSE(document.HasParseError()) << file;
    EXPECT_TRUE(document.IsObject()) << file;
    // EXPECT only records a failure and carries on, so this return keeps the loop away from a
    // document without members.
    if (document.HasParseError() || !document.IsObject()) return table;
    for (auto member = document.MemberBegin(); member != document.MemberEnd(); ++member) {
        const std::string key = member->name.GetString();
        EXPECT_TRUE(member->value.IsString()) << file << ": " << key;
        // The walk meets a repeated key twice, which a lookup by key would hide. The later text
        // then replaces the earlier one in the table.
        EXPECT_TRUE(table.count(key) == 0) << file << ": duplicate " << key;
        if (member->value.IsString()) table[key] = member->value.GetString();
    }
    return table;
}

/// The printf conversions of a text in order ("%s", "%i", ...), which callers fill.
std::vector<std::string> conversions(const std::string& text) {
    // Matches flags, width, precision and one closing letter or percent sign: "%05.2f" is taken
    // whole, and "%i of 100%%" gives "%i" and "%%". A space counts as a flag, as it does in
    // printf, so a bare percent sign in "50% de" is found as "% d".
    static const std::regex conversion("%[-+ #0]*[0-9]*(\\.[0-9]+)?[a-zA-Z%]");
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), conversion); it != std::sregex_iterator(); ++it) {
        found.push_back(it->str());
    }
    return found;
}

class ShippedContentTest : public ::testing::Test {
protected:
    // Reads the real asset tree, with strings as the search path so that tables are found by file
    // name alone. The writable path is a temporary folder, which keeps the profile away from a
    // real save.
    void SetUp() override {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setResourceRoot(ZEMBRAK_ASSETS);
        files->setSearchPaths({"strings"});
        files->setWritablePath(scratch.path());
    }
    void TearDown() override {
        LocalizationManager::destroyInstance();
        UserProfile::destroyInstance();
        engine::setDeviceLanguageOverride("");
        // Goes after the two singletons above, whose files are found through it.
        engine::FileUtils::destroyInstance();
    }
    TempDir scratch;
};

TEST_F(ShippedContentTest, BothLanguagesHaveTheSameKeysAndFormats) {
    for (const char* section : LocalizationManager::kSectionNames) {
        const Table english = readTable(std::string(section) + "_EN.json");
        const Table spanish = readTable(std::string(section) + "_SP.json");
        for (const auto& [key, text] : english) {
            const auto other = spanish.find(key);
            if (other == spanish.end()) {
                ADD_FAILURE() << section << ": no Spanish text for " << key;
                continue;
            }
            // The order counts as well as the set: printf takes its arguments by position, so a
            // translation that swaps "%s" and "%i" would read a number as a pointer.
            EXPECT_EQ(conversions(text), conversions(other->second)) << section << ": " << key;
            EXPECT_FALSE(text.empty() || other->second.empty()) << section << ": " << key;
        }
        // The loop above finds English keys without a Spanish text; this one finds the reverse.
        for (const auto& entry : spanish) EXPECT_TRUE(english.count(entry.first)) << section << ": " << entry.first;
    }
}

TEST_F(ShippedContentTest, SharedConstantKeysExistInTheirSections) {
    // Each key travels with its section, because the key, the name and the description of one
    // function are looked up in three different sections.
    std::vector<std::pair<int, std::string>> keys;
    for (int f = 0; f < constants::kFunctionCount; ++f) {
        keys.emplace_back(Section::kSectionHud, constants::kFunctionKeys[f]);
        keys.emplace_back(Section::kSectionGeneral, constants::kFunctionNameKeys[f]);
        keys.emplace_back(Section::kSectionFunctions, constants::kFunctionDescriptionKeys[f]);
    }
    for (const char* key : constants::kSystemAlertKeys) keys.emplace_back(Section::kSectionHud, key);
    for (const char* key : constants::kUpgradeAxisConsoleKeys) keys.emplace_back(Section::kSectionFunctions, key);

    for (const char* language : {"en", "es"}) {
        engine::setDeviceLanguageOverride(language);
        // Built anew for each language, since the suffix is settled at construction.
        LocalizationManager manager;
        for (const auto& [section, key] : keys) {
            // A missing file, a missing key and a value that is not text all come back empty, so
            // this one check covers the three.
            EXPECT_FALSE(manager.getStringForKey(section, key).empty()) << language << " section " << section << ": " << key;
        }
        EXPECT_EQ(conversions(manager.getStringForKey(Section::kSectionGeneral, "text_reward_video")),
                  std::vector<std::string>{"%i"})
            << "the debrief fills in the video reward";
    }
}

TEST_F(ShippedContentTest, UpgradesFileGivesEveryFunctionAReachAndACooldown) {
    UserProfile* profile = UserProfile::getInstance();
    // Also fills the upgrade table from the XML file. The temporary folder holds no save, so the
    // profile is a new one with no tier bought.
    profile->load();
    const UPGRADE_TABLE& table = profile->upgradeTable();
    for (int f = 0; f < constants::kFunctionCount; ++f) {
        // Index 0 is the tier in force before anything is bought, so a zero here would leave a new
        // player's function without reach.
        EXPECT_GT(table.values[f][constants::kAxisDistance][0], 0) << f;
        EXPECT_GT(table.values[f][constants::kAxisCooldown][0], 0) << f;
        for (int tier = 0; tier < profile_limits::kUpgradeTiers; ++tier) {
            // The limit is checked on each tier, since a later one could pass it although the
            // first does not. A duration of 0 is accepted, unlike a reach or a cooldown of 0.
            EXPECT_LE(table.values[f][constants::kAxisDuration][tier], 5) << f << " tier " << tier;
        }
    }
}

}  // namespace
