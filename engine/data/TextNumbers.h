#pragma once
// Locale-independent reading of numbers from data text. A number must fill the whole text apart from
// surrounding blanks; anything else is refused, so "12abc" never passes for 12.

#include <cstdint>
#include <string_view>

namespace engine {

/// Drops spaces, tabs and line breaks at both ends.
std::string_view trimBlanks(std::string_view text);
/// A decimal integer with an optional sign.
bool parseInt64(std::string_view text, int64_t& out);
/// A finite decimal real ("1", "-2.5", "1e3", "+.5"); infinities and NaN are refused.
bool parseFiniteDouble(std::string_view text, double& out);
/// A decimal integer in 0 .. 2^32-1 (tile gids).
bool parseUint32(std::string_view text, uint32_t& out);

}  // namespace engine
