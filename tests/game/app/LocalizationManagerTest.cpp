/*
 * Writes small JSON string tables as resources and checks how LocalizationManager chooses, reads
 * and keeps them. The device language is forced through an override before a manager is built,
 * because the manager takes its file suffix at construction and holds on to it. Most tests build a
 * manager on the stack and look up keys by section; the last one goes through the shared instance.
 * The fixture drops that instance and resets the language around each test, so neither a suffix
 * nor a loaded table carries over.
 */
#include <gtest/gtest.h>

#include "AppFixture.h"
#include "game/core/LocalizationManager.h"
#include "engine/platform/Device.h"

namespace {

using Section = LocalizationManager::Section;

class LocalizationManagerTest : public app_test::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // An instance left by an earlier test could hold another suffix and tables already read,
        // so it has to go before the test begins.
        LocalizationManager::destroyInstance();
        engine::setDeviceLanguageOverride("en");
    }
    void TearDown() override {
        LocalizationManager::destroyInstance();
        engine::setDeviceLanguageOverride("");
        AppFixture::TearDown();
    }
    // Gives each section a file whose only text is the section's own name, so a lookup shows which
    // file answered it: with "_EN", hud_EN.json holds {"title": "hud"}.
    void writeAllSections(const std::string& suffix) const {
        for (const char* name : LocalizationManager::kSectionNames) {
            writeResource(std::string(name) + suffix + ".json", std::string("{\"title\": \"") + name + "\"}");
        }
    }
};

TEST_F(LocalizationManagerTest, LanguageSuffixFollowsTheDeviceAtCreation) {
    writeResource("general_EN.json", R"({"button_back": "BACK"})");
    writeResource("general_SP.json", R"({"button_back": "ATRÁS"})");
    struct Case {
        const char* language;
        const char* suffix;
        const char* text;
    };
    // A region after the language changes nothing, and a language without a table of its own, such
    // as fr, falls back to English.
    const Case cases[] = {
        {"es", "_SP", "ATRÁS"},
        {"es_MX", "_SP", "ATRÁS"},
        {"fr", "_EN", "BACK"},
        {"en", "_EN", "BACK"},
    };
    for (const Case& c : cases) {
        engine::setDeviceLanguageOverride(c.language);
        LocalizationManager manager;
        // Switches the device to a language with the other suffix once the manager exists: the two
        // Spanish rows go to fr, the others to es. A manager that asked the device again at lookup
        // would open the wrong file and return the other text.
        engine::setDeviceLanguageOverride(c.language[0] == 'e' && c.language[1] == 's' ? "fr" : "es");
        EXPECT_EQ(manager.languageSuffix(), c.suffix) << c.language << ": the suffix never changes";
        EXPECT_EQ(manager.sectionFilename(Section::kSectionGeneral), std::string("general") + c.suffix + ".json");
        EXPECT_EQ(manager.getStringForKey(Section::kSectionGeneral, "button_back"), c.text) << c.language;
    }
}

TEST_F(LocalizationManagerTest, LookupMatchesWholeKeysAndTheFirstDuplicateWins) {
    writeResource("general_EN.json", R"({"button": "short", "button_back": "first", "button_back": "second",
                                         "count": 3, "empty": ""})");
    LocalizationManager manager;
    EXPECT_EQ(manager.getStringForKey(Section::kSectionGeneral, "button_back"), "first");
    EXPECT_EQ(manager.getStringForKey(Section::kSectionGeneral, "button"), "short");
    // One letter short of "button" here, one character past "button_back" on the next line:
    // matching by prefix in either direction would find a text.
    EXPECT_EQ(manager.getStringForKey(Section::kSectionGeneral, "butto"), "");
    EXPECT_EQ(manager.getStringForKey(Section::kSectionGeneral, "button_back_"), "");
    EXPECT_EQ(manager.getStringForKey(Section::kSectionGeneral, "count"), "") << "a value that is not text";
    EXPECT_EQ(manager.getStringForKey(Section::kSectionGeneral, "missing"), "");
}

TEST_F(LocalizationManagerTest, MissingFilesAndBadSectionsGiveEmptyText) {
    // This parses as valid JSON, but an array has no members to search by key.
    writeResource("hud_EN.json", R"(["system_failure", "SYSTEM FAILURE"])");
    LocalizationManager manager;
    EXPECT_EQ(manager.getStringForKey(Section::kSectionDesktop, "anything"), "");
    EXPECT_FALSE(manager.sectionLoaded(Section::kSectionDesktop));
    EXPECT_EQ(manager.getStringForKey(Section::kSectionHud, "system_failure"), "") << "root is not an object";
    // Valid sections run from 0 to kSectionCount - 1, so these are the nearest indexes outside on
    // either side.
    EXPECT_EQ(manager.getStringForKey(-1, "title"), "");
    EXPECT_EQ(manager.getStringForKey(LocalizationManager::kSectionCount, "title"), "");
}

TEST_F(LocalizationManagerTest, DeeplyNestedFileDoesNotExhaustTheStack) {
    // A parser that calls itself once per level would run out of stack long before a million
    // arrays. The text is 2,000,006 characters long: both runs of brackets and the six around
    // them.
    const size_t depth = 1000000;
    writeResource("functions_EN.json", "{\"a\":" + std::string(depth, '[') + std::string(depth, ']') + "}");
    LocalizationManager manager;
    EXPECT_EQ(manager.getStringForKey(Section::kSectionFunctions, "a"), "");
    // The root is an object and parses, so the section counts as loaded; the lookup was empty
    // because the value of "a" is an array, not text.
    EXPECT_TRUE(manager.sectionLoaded(Section::kSectionFunctions));
}

TEST_F(LocalizationManagerTest, SectionsAreReadOnlyWhenFirstLookedUp) {
    writeAllSections("_EN");
    LocalizationManager manager;
    for (int s = 0; s < LocalizationManager::kSectionCount; ++s) EXPECT_EQ(manager.sectionReads(s), 0) << s;

    EXPECT_EQ(manager.getStringForKey(Section::kSectionHackDesktop, "title"), "hackdesktop");
    // Covers the sections before the one looked up, which would show a read if loading worked its
    // way up to it in order.
    for (int s = 0; s < Section::kSectionHackDesktop; ++s) {
        EXPECT_EQ(manager.sectionReads(s), 0) << s;
        EXPECT_FALSE(manager.sectionLoaded(s)) << s;
    }
    EXPECT_EQ(manager.getStringForKey(Section::kSectionHackDesktop, "other"), "");
    EXPECT_EQ(manager.sectionReads(Section::kSectionHackDesktop), 1) << "a loaded section is not read again";

    EXPECT_EQ(manager.getStringForKey(Section::kSectionDesktop, "title"), "desktop");
    EXPECT_EQ(manager.sectionReads(Section::kSectionDesktop), 1);
}

TEST_F(LocalizationManagerTest, MalformedFileIsReadAgainUntilItParses) {
    // The closing brace is missing, so the parse fails at the end of the text.
    writeResource("general_EN.json", R"({"button_back": "BACK")");
    LocalizationManager manager;
    EXPECT_EQ(manager.getStringForKey(Section::kSectionGeneral, "button_back"), "");
    EXPECT_EQ(manager.getStringForKey(Section::kSectionGeneral, "button_back"), "");
    // Failed reads count too: nothing was kept from the first lookup, so the second opened the
    // file again.
    EXPECT_EQ(manager.sectionReads(Section::kSectionGeneral), 2);
    EXPECT_FALSE(manager.sectionLoaded(Section::kSectionGeneral));

    writeResource("general_EN.json", R"({"button_back": "BACK"})");
    EXPECT_EQ(manager.getStringForKey(Section::kSectionGeneral, "button_back"), "BACK");
    EXPECT_EQ(manager.getStringForKey(Section::kSectionGeneral, "button_back"), "BACK");
    // Two failed reads and the one that parsed; the fourth lookup is answered from memory.
    EXPECT_EQ(manager.sectionReads(Section::kSectionGeneral), 3);
}

TEST_F(LocalizationManagerTest, FilenameTakesTheSuffixBeforeTheFirstDot) {
    struct Case {
        const char* name;
        const char* english;
    };
    const Case cases[] = {
        {"mails/mails.xml", "mails/mails_EN.xml"},
        {"jobs/pack1/jobs.xml", "jobs/pack1/jobs_EN.xml"},
        {"desktops/pack1/chatDesktopFeatured.xml", "desktops/pack1/chatDesktopFeatured_EN.xml"},
        {"archive.tar.gz", "archive_EN.tar.gz"},
        {"noextension", "noextension_EN"},
    };
    LocalizationManager manager;
    for (const Case& c : cases) EXPECT_EQ(manager.getFilename(c.name), c.english) << c.name;

    engine::setDeviceLanguageOverride("es");
    // A second manager is needed because the first keeps the suffix it was built with.
    LocalizationManager spanish;
    EXPECT_EQ(spanish.getFilename("mails/mails.xml"), "mails/mails_SP.xml");
}

TEST_F(LocalizationManagerTest, SingletonIsReplacedBySetDelegate) {
    writeAllSections("_EN");
    LocalizationManager* first = LocalizationManager::getInstance();
    EXPECT_EQ(LocalizationManager::getInstance(), first);
    EXPECT_EQ(first->getStringForKey(Section::kSectionHud, "title"), "hud");

    engine::setDeviceLanguageOverride("es");
    LocalizationManager* spanish = new LocalizationManager();
    // The object made with new is handed over here and not deleted by the test. The pointer in
    // first is not used past this line, since its instance has been replaced.
    LocalizationManager::setDelegate(spanish);
    EXPECT_EQ(LocalizationManager::getInstance(), spanish);
    LocalizationManager::setDelegate(spanish);  // the same object again keeps it alive
    EXPECT_EQ(LocalizationManager::getInstance()->languageSuffix(), "_SP");
}

}  // namespace
