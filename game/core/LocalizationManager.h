#pragma once
// Localized strings. Every text the player reads is looked up by key in one of five sections, each a
// JSON object in its own file per language ("general_EN.json", "general_SP.json", ...). The
// language is Spanish ("_SP") when the device reports "es" and English ("_EN") otherwise; it is
// chosen when the manager is created and never changes. A section is read at its first lookup and
// kept once it parsed; a missing or malformed file is read again at the next lookup.

#include <memory>
#include <string>

#include <rapidjson/fwd.h>

class LocalizationManager {
public:
    enum Section {
        kSectionDesktop = 0,
        kSectionHud = 1,
        kSectionGeneral = 2,
        kSectionFunctions = 3,
        kSectionHackDesktop = 4,
    };
    static constexpr int kSectionCount = 5;
    /// File base names of the sections, in section order.
    static constexpr const char* kSectionNames[kSectionCount] = {"desktop", "hud", "general", "functions",
                                                                 "hackdesktop"};
    static constexpr const char* kSuffixSpanish = "_SP";
    static constexpr const char* kSuffixEnglish = "_EN";

    static LocalizationManager* getInstance();
    static void destroyInstance();
    /// Replaces the singleton with `manager` (taking ownership), deleting the previous one.
    static void setDelegate(LocalizationManager* manager);

    /// Picks the language from the device; reads nothing.
    LocalizationManager();
    ~LocalizationManager();
    LocalizationManager(const LocalizationManager&) = delete;
    LocalizationManager& operator=(const LocalizationManager&) = delete;

    /// The text under `key` in `section`; "" when the key, the section or its file is missing.
    std::string getStringForKey(int section, const std::string& key);
    /// The language variant of a data file name: the suffix goes before the first ".".
    std::string getFilename(const std::string& name) const;
    /// Reads and parses one section unless it is already loaded.
    void loadLocalizationFile(int section);

    const std::string& languageSuffix() const { return suffix_; }
    /// The file a section is read from, e.g. "general_EN.json".
    std::string sectionFilename(int section) const;
    bool sectionLoaded(int section) const;
    /// How many times the section's file has been read (successfully or not).
    int sectionReads(int section) const;

private:
    static bool validSection(int section);

    std::string suffix_;
    std::unique_ptr<rapidjson::Document> documents_[kSectionCount];
    bool loaded_[kSectionCount] = {};
    int reads_[kSectionCount] = {};
};
