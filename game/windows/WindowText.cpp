/*
 * Looks up localized texts and fills their single placeholder by plain text replacement.
 */
#include "game/windows/WindowText.h"

#include "game/core/LocalizationManager.h"

namespace window_text {

namespace {

std::string replaceFirst(std::string text, const char* placeholder, const std::string& value) {
    const size_t at = text.find(placeholder);
    // The 2 is the length of "%i" and "%s"; a longer placeholder would leave its tail behind. "%i
    // of %i" with 5 becomes "5 of %i".
    if (at != std::string::npos) text.replace(at, 2, value);
    return text;
}

}  // namespace

std::string localized(const char* key) {
    return LocalizationManager::getInstance()->getStringForKey(LocalizationManager::kSectionGeneral, key);
}

std::string fillNumber(std::string format, int value) {
    return replaceFirst(std::move(format), "%i", std::to_string(value));
}

std::string fillText(std::string format, const std::string& value) {
    return replaceFirst(std::move(format), "%s", value);
}

}  // namespace window_text
