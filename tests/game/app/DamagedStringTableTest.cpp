// Damaged copies of a shipped string table. A copy that does not parse gives "" for every key and is read
// again at the next lookup; one that parses is kept, and the entries the damage did not touch still read
// as written.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "game/core/LocalizationManager.h"
#include "engine/platform/Device.h"
#include "support/Damage.h"

namespace {

using Section = LocalizationManager::Section;

std::string shippedTable() {
    std::ifstream in(std::string(ZEMBRAK_ASSETS) + "/strings/general_EN.json", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

size_t occurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

class DamagedStringTableTest : public app_test::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        LocalizationManager::destroyInstance();
        engine::setDeviceLanguageOverride("en");
    }
    void TearDown() override {
        LocalizationManager::destroyInstance();
        engine::setDeviceLanguageOverride("");
        AppFixture::TearDown();
    }
};

TEST_F(DamagedStringTableTest, DamagedTablesAreRefusedWholeOrKeepTheirUntouchedEntries) {
    const std::string original = shippedTable();
    ASSERT_FALSE(original.empty());
    // Entries written as  "key": "text"  with plain text, to look for after the damage.
    const std::vector<std::pair<std::string, std::string>> entries = {
        {"button_back", "BACK"}, {"settings", "SETTINGS"}, {"button_start_now", "START NOW"},
        {"function_name_virus", "virus"}, {"video_reward", "WATCH VIDEO"}};
    for (const auto& [key, text] : entries) {
        ASSERT_EQ(occurrences(original, "\"" + key + "\": \"" + text + "\""), 1u) << key;
    }
    damage::Damager damager(original, "[", 1979);
    int kept = 0, refused = 0;
    for (int round = 0; round < 350; ++round) {
        const std::string damaged = damager.variant(round);
        writeResource("general_EN.json", damaged);
        LocalizationManager manager;
        const std::string first = manager.getStringForKey(Section::kSectionGeneral, "button_back");
        if (!manager.sectionLoaded(Section::kSectionGeneral)) {
            ++refused;
            EXPECT_EQ(first, "");
            EXPECT_EQ(manager.getStringForKey(Section::kSectionGeneral, "settings"), "");
            EXPECT_EQ(manager.sectionReads(Section::kSectionGeneral), 2) << "a refused table is read again";
            continue;
        }
        ++kept;
        for (const auto& [key, text] : entries) {
            // Untouched: the entry and its key each stand once in the damaged text.
            if (occurrences(damaged, "\"" + key + "\"") != 1 ||
                occurrences(damaged, "\"" + key + "\": \"" + text + "\"") != 1)
                continue;
            EXPECT_EQ(manager.getStringForKey(Section::kSectionGeneral, key), text) << "round " << round;
        }
        EXPECT_EQ(manager.sectionReads(Section::kSectionGeneral), 1);
    }
    EXPECT_GT(kept, 0);
    EXPECT_GT(refused, 0);
}

}  // namespace
