#include "game/core/LocalizationManager.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <cstring>

#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"

namespace {

constexpr const char* kSpanishLanguageCode = "es";
constexpr const char* kStringFileExtension = ".json";
// The default grammar, parsed with an explicit stack instead of recursion: a string file nested a
// million levels deep is then a parse like any other, not a stack overflow.
constexpr unsigned kParseFlags = rapidjson::kParseDefaultFlags | rapidjson::kParseIterativeFlag;

LocalizationManager* s_instance = nullptr;

bool sameName(const rapidjson::Value& name, const std::string& key) {
    return name.GetStringLength() == key.size() && std::memcmp(name.GetString(), key.data(), key.size()) == 0;
}

}  // namespace

LocalizationManager* LocalizationManager::getInstance() {
    if (!s_instance) s_instance = new LocalizationManager();
    return s_instance;
}

void LocalizationManager::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

void LocalizationManager::setDelegate(LocalizationManager* manager) {
    // Handing in the current object again must not delete it under the caller.
    if (manager == s_instance) return;
    delete s_instance;
    s_instance = manager;
}

LocalizationManager::LocalizationManager()
    : suffix_(engine::deviceLanguageCode() == kSpanishLanguageCode ? kSuffixSpanish : kSuffixEnglish) {
    for (auto& document : documents_) document = std::make_unique<rapidjson::Document>();
}

LocalizationManager::~LocalizationManager() = default;

bool LocalizationManager::validSection(int section) { return section >= 0 && section < kSectionCount; }

std::string LocalizationManager::sectionFilename(int section) const {
    if (!validSection(section)) return std::string();
    return std::string(kSectionNames[section]) + suffix_ + kStringFileExtension;
}

bool LocalizationManager::sectionLoaded(int section) const { return validSection(section) && loaded_[section]; }

int LocalizationManager::sectionReads(int section) const { return validSection(section) ? reads_[section] : 0; }

void LocalizationManager::loadLocalizationFile(int section) {
    if (!validSection(section) || loaded_[section]) return;
    const std::string filename = sectionFilename(section);
    const std::string text = engine::FileUtils::getInstance()->getStringFromFile(filename);
    ++reads_[section];
    rapidjson::Document& document = *documents_[section];
    document.Parse<kParseFlags>(text.data(), text.size());
    if (document.HasParseError()) {
        engine::logVerbose("Malformed string table " + filename + ": " +
                           rapidjson::GetParseError_En(document.GetParseError()));
        return;  // stays unloaded: the next lookup reads the file again
    }
    loaded_[section] = true;
}

std::string LocalizationManager::getStringForKey(int section, const std::string& key) {
    if (!validSection(section)) return std::string();
    if (!loaded_[section]) loadLocalizationFile(section);
    const rapidjson::Document& document = *documents_[section];
    if (!loaded_[section] || !document.IsObject()) return std::string();
    // Members in file order; the first with the same name wins, so a duplicated key keeps the
    // text written first.
    for (auto member = document.MemberBegin(); member != document.MemberEnd(); ++member) {
        if (!sameName(member->name, key)) continue;
        if (!member->value.IsString()) return std::string();
        return std::string(member->value.GetString(), member->value.GetStringLength());
    }
    return std::string();
}

std::string LocalizationManager::getFilename(const std::string& name) const {
    const size_t dot = name.find('.');
    // A name without an extension has no place for the suffix; it goes at the end.
    if (dot == std::string::npos) return name + suffix_;
    return name.substr(0, dot) + suffix_ + name.substr(dot);
}
