#pragma once
// Deterministic damaged copies of a valid file, for the readers' robustness tests: cut short, bytes
// overwritten, garbage inserted, a number replaced by an extreme one, an opening tag or bracket repeated
// thousands of times, a piece copied elsewhere, or two of these at once. The same seed always gives the
// same copies (only the raw generator output is used, no library distribution).

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace damage {

/// Numbers that sit on or beyond the limits of the types readers convert into.
inline const std::vector<std::string>& extremeNumbers() {
    static const std::vector<std::string> numbers = {
        "99999999999999999999", "-2147483648", "2147483647", "4294967296", "-9223372036854775809",
        "1e39", "-1e39", "1e-45", "nan", "inf", "-1", "0", "65536", "340282366920938463463374607431768211456",
        "0x7fffffff", "1.#INF"};
    return numbers;
}

class Damager {
public:
    /// `nestOpen`: what opens one level of nesting in this format ("<dict>", "[", "<a>").
    Damager(std::string original, std::string nestOpen, uint32_t seed)
        : original_(std::move(original)), nestOpen_(std::move(nestOpen)), rng_(seed) {}

    /// The damaged copy of round `round`: the kind of damage cycles with the round.
    std::string variant(int round) {
        std::string text = original_;
        if (text.empty()) return text;
        const int kind = round % 7;
        if (kind == 6) {
            apply(int(rng_() % 6), text);
            apply(int(rng_() % 6), text);
        } else {
            apply(kind, text);
        }
        return text;
    }

private:
    size_t at(const std::string& text) { return text.empty() ? 0 : rng_() % (text.size() + 1); }

    void apply(int kind, std::string& text) {
        switch (kind) {
            case 0: text.resize(text.empty() ? 0 : rng_() % text.size()); break;
            case 1:
                for (int i = 1 + int(rng_() % 8); i > 0 && !text.empty(); --i) {
                    text[rng_() % text.size()] = char(rng_());
                }
                break;
            case 2: {
                std::string garbage(1 + rng_() % 64, '\0');
                for (char& c : garbage) c = char(rng_());
                text.insert(at(text), garbage);
                break;
            }
            case 3: replaceNumber(text); break;
            case 4: {
                std::string deep;
                for (int i = 1000 + int(rng_() % 20000); i > 0; --i) deep += nestOpen_;
                text.insert(at(text), deep);
                break;
            }
            default: {
                if (text.empty()) break;
                const size_t from = rng_() % text.size();
                text.insert(at(text), text.substr(from, 1 + rng_() % 200));
                break;
            }
        }
    }

    /// Replaces the run of digits around a random position with an extreme number.
    void replaceNumber(std::string& text) {
        auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
        for (int tries = 0; tries < 16 && !text.empty(); ++tries) {
            size_t begin = rng_() % text.size();
            if (!isDigit(text[begin])) continue;
            size_t end = begin;
            while (begin > 0 && (isDigit(text[begin - 1]) || text[begin - 1] == '-' || text[begin - 1] == '.')) --begin;
            while (end < text.size() && (isDigit(text[end]) || text[end] == '.')) ++end;
            const std::vector<std::string>& numbers = extremeNumbers();
            text.replace(begin, end - begin, numbers[rng_() % numbers.size()]);
            return;
        }
        // No digit found where we looked: put a number somewhere anyway.
        text.insert(at(text), extremeNumbers()[rng_() % extremeNumbers().size()]);
    }

    std::string original_;
    std::string nestOpen_;
    std::mt19937 rng_;
};

}  // namespace damage
