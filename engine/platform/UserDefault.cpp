#include "engine/platform/UserDefault.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {

constexpr const char* kStoreFileName = "UserDefault.txt";

UserDefault* g_userDefault = nullptr;

std::string storePath() { return FileUtils::getInstance()->getWritablePath() + kStoreFileName; }

/// A key is written as one token of a "key value" line, so it must be non-empty and free of whitespace.
bool isStorableKey(const std::string& key) {
    if (key.empty()) return false;
    for (unsigned char c : key) {
        if (std::isspace(c)) return false;
    }
    return true;
}

/// Parses a whole token as a decimal int; false for anything else (junk, overflow).
bool parseInt(const std::string& token, int& value) {
    errno = 0;
    char* end = nullptr;
    const long parsed = std::strtol(token.c_str(), &end, 10);
    if (end == token.c_str() || *end != '\0' || errno == ERANGE) return false;
    if (parsed < INT_MIN || parsed > INT_MAX) return false;
    value = static_cast<int>(parsed);
    return true;
}

/// One "key value" line; false for blank or malformed lines (wrong number of tokens, bad number).
bool parseLine(const std::string& line, std::string& key, int& value) {
    std::istringstream tokens(line);
    std::string number, extra;
    if (!(tokens >> key >> number) || (tokens >> extra)) return false;
    return parseInt(number, value);
}

}  // namespace

UserDefault* UserDefault::getInstance() {
    if (!g_userDefault) g_userDefault = new UserDefault();
    return g_userDefault;
}

void UserDefault::destroyInstance() {
    delete g_userDefault;
    g_userDefault = nullptr;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) {
    loadIfNeeded();
    const auto found = values_.find(key);
    return found == values_.end() ? defaultValue : found->second;
}

void UserDefault::setIntegerForKey(const std::string& key, int value) {
    if (!isStorableKey(key)) return;
    // Load first so that writing through keeps the entries already on disk.
    loadIfNeeded();
    values_[key] = value;
    write();
}

void UserDefault::reload() {
    loaded_ = false;
    loadIfNeeded();
}

void UserDefault::loadIfNeeded() {
    if (loaded_) return;
    loaded_ = true;
    values_.clear();
    std::vector<uint8_t> bytes;
    if (!FileUtils::readFileAtPath(storePath(), bytes)) return;
    std::istringstream lines(std::string(bytes.begin(), bytes.end()));
    std::string line, key;
    int value = 0;
    while (std::getline(lines, line)) {
        if (parseLine(line, key, value)) values_[key] = value;
    }
}

void UserDefault::write() const {
    std::string text;
    for (const auto& [key, value] : values_) text += key + ' ' + std::to_string(value) + '\n';
    const std::string path = storePath();
    if (!FileUtils::writeFileAtomically(path, text.data(), text.size())) {
        logVerbose("UserDefault: cannot save " + path);
    }
}

}  // namespace engine
