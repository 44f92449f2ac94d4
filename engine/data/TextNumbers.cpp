/*
 * Reads numbers with std::from_chars, which ignores the locale: blanks and one leading plus are
 * removed, and the parse must then end exactly at the end of the text. The output is written on
 * success alone.
 */
#include "engine/data/TextNumbers.h"

#include <charconv>
#include <cmath>

namespace engine {

namespace {
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// from_chars takes no leading '+'; data files sometimes write one.
std::string_view dropPlus(std::string_view text) {
    // A plus before another sign stays, so "+-5" is refused instead of read as -5.
    if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
    return text;
}
}  // namespace

std::string_view trimBlanks(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

bool parseInt64(std::string_view text, int64_t& out) {
    text = dropPlus(trimBlanks(text));
    if (text.empty()) return false;
    int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    out = value;
    return true;
}

bool parseFiniteDouble(std::string_view text, double& out) {
    text = dropPlus(trimBlanks(text));
    if (text.empty()) return false;
    double value = 0.0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars itself accepts "inf" and "nan", hence the last test.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return false;
    out = value;
    return true;
}

// Going through int64_t lets a negative or too large number be seen before narrowing.
bool parseUint32(std::string_view text, uint32_t& out) {
    int64_t value = 0;
    if (!parseInt64(text, value) || value < 0 || value > int64_t(UINT32_MAX)) return false;
    out = static_cast<uint32_t>(value);
    return true;
}

}  // namespace engine
