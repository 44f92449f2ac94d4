#pragma once
// The texts of the level's windows and pickups: localized strings (section general) and the one value
// each of their formats takes. A localized text is data, never a printf format: only its first "%i" or
// "%s" is replaced, and nothing else in it is read.

#include <string>

namespace window_text {

/// The text under `key` in the general section; "" when it is missing.
std::string localized(const char* key);
/// `format` with its first "%i" replaced by `value` (unchanged without one).
std::string fillNumber(std::string format, int value);
/// `format` with its first "%s" replaced by `value` (unchanged without one).
std::string fillText(std::string format, const std::string& value);

}  // namespace window_text
