#pragma once
// Device services: language, URL opening, and the one seedable source of random numbers.

#include <cstdint>
#include <random>
#include <string>

namespace engine {

/// Two-letter ISO 639-1 code of the device language, lower case ("en", "es", ...). Taken from the
/// environment (LANGUAGE, LC_ALL, LC_MESSAGES, LANG) unless overridden; "en" when nothing is set.
std::string deviceLanguageCode();
void setDeviceLanguageOverride(const std::string& code);

/// Opens a URL with the desktop's opener. Only http(s) URLs are accepted; the URL is passed as a
/// single argument, never through a shell. Returns false when refused or when nothing could start.
bool openURL(const std::string& url);

class Random {
public:
    static Random& instance();
    void seed(uint64_t seed);
    /// Uniform integer in [low, high] (inclusive); low when high < low.
    int uniformInt(int low, int high);
    /// Uniform float in [0, 1).
    float uniform01();
    /// Number of raw draws from the engine since the last seed (for replay checks).
    uint64_t draws() const { return draws_; }

private:
    std::mt19937_64 engine_{0};
    uint64_t draws_ = 0;
};

}  // namespace engine
