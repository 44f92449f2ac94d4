// The generated sounds, music and fonts in the built asset tree: every sound effect of the game's
// list is a short mono 16-bit WAV that neither clips nor clicks at its ends, the sweeps go the way
// their names say, every music title loads in SDL_mixer as an MP3 of a minute or so, both fonts
// open, and the generator writes the same audio bytes again on a second run.

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/TempDir.h"
#include "game/core/Constants.h"

namespace {

namespace fs = std::filesystem;

const std::string kAssets = ZEMBRAK_ASSETS;

constexpr float kShortestSound = 0.05f;
constexpr float kLongestSound = 1.5f;
constexpr int kClipLevel = 32767 * 95 / 100;  // the generator leaves headroom: nothing this loud
constexpr int kAudibleLevel = 3000;
constexpr int kQuietEnd = 330;                 // 1 % of full scale: an end this quiet does not click
constexpr double kShortestTrack = 45.0;
constexpr double kLongestTrack = 90.0;

struct Pcm {
    SDL_AudioSpec spec{};
    std::vector<int16_t> samples;
};

bool loadWav(const std::string& path, Pcm& out, std::string& why) {
    Uint8* data = nullptr;
    Uint32 bytes = 0;
    if (!SDL_LoadWAV(path.c_str(), &out.spec, &data, &bytes)) {
        why = SDL_GetError();
        return false;
    }
    out.samples.resize(bytes / sizeof(int16_t));
    std::memcpy(out.samples.data(), data, out.samples.size() * sizeof(int16_t));
    SDL_FreeWAV(data);
    return true;
}

/// Sign changes per sample over [from, to) of the sound, as fractions of its length: a rough pitch.
double crossingRate(const std::vector<int16_t>& s, double from, double to) {
    const size_t a = static_cast<size_t>(s.size() * from), b = static_cast<size_t>(s.size() * to);
    int crossings = 0;
    for (size_t i = a + 1; i < b; ++i) crossings += (s[i - 1] < 0) != (s[i] < 0);
    return b > a ? static_cast<double>(crossings) / (b - a) : 0.0;
}

std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(GeneratedSounds, EveryEffectIsShortMonoPcmWithoutClippingOrClicks) {
    std::vector<std::string> faults;
    for (const char* name : constants::kSoundEffects) {
        Pcm pcm;
        std::string why;
        if (!loadWav(kAssets + "/" + name, pcm, why)) {
            faults.push_back(std::string(name) + ": " + why);
            continue;
        }
        if (pcm.spec.format != AUDIO_S16LSB || pcm.spec.channels != 1 ||
            (pcm.spec.freq != 44100 && pcm.spec.freq != 22050)) {
            faults.push_back(std::string(name) + ": not 16-bit mono at 44.1 or 22.05 kHz");
            continue;
        }
        const float seconds = static_cast<float>(pcm.samples.size()) / pcm.spec.freq;
        int peak = 0;
        for (int16_t v : pcm.samples) peak = std::max(peak, std::abs(static_cast<int>(v)));
        if (seconds < kShortestSound || seconds > kLongestSound)
            faults.push_back(std::string(name) + ": lasts " + std::to_string(seconds) + " s");
        if (peak >= kClipLevel) faults.push_back(std::string(name) + ": peak " + std::to_string(peak) + " clips");
        if (peak < kAudibleLevel) faults.push_back(std::string(name) + ": nearly silent (peak " + std::to_string(peak) + ")");
        if (!pcm.samples.empty() &&
            (std::abs(pcm.samples.front()) > kQuietEnd || std::abs(pcm.samples.back()) > kQuietEnd))
            faults.push_back(std::string(name) + ": starts or ends on a step (click)");
    }
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
}

TEST(GeneratedSounds, SweepsGoTheWayTheirNamesSay) {
    struct Case {
        const char* sound;
        bool rising;
    };
    const Case cases[] = {
        {constants::kSoundTeleportIn, true},
        {constants::kSoundTeleportOut, false},
        {constants::kSoundSystemShutdown, false},
        {constants::kSoundPlayerDeath, false},
    };
    for (const Case& c : cases) {
        Pcm pcm;
        std::string why;
        ASSERT_TRUE(loadWav(kAssets + "/" + c.sound, pcm, why)) << c.sound << ": " << why;
        // Away from the fades: the first and the last quarter of the body of the sound.
        const double early = crossingRate(pcm.samples, 0.1, 0.35);
        const double late = crossingRate(pcm.samples, 0.65, 0.9);
        if (c.rising) {
            EXPECT_GT(late, early * 1.5) << c.sound << " should rise in pitch";
        } else {
            EXPECT_LT(late * 1.5, early) << c.sound << " should fall in pitch";
        }
    }
}

class GeneratedMusic : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        Mix_Init(MIX_INIT_MP3);
        ASSERT_EQ(Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024), 0) << Mix_GetError();
    }
    void TearDown() override {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_Quit();
    }
};

TEST_F(GeneratedMusic, EveryTitleLoadsAsAnMp3OfAboutAMinute) {
    for (const char* title : constants::kMusicTitles) {
        const std::string path = kAssets + "/music/" + title + ".mp3";
        Mix_Music* music = Mix_LoadMUS(path.c_str());
        ASSERT_NE(music, nullptr) << path << ": " << Mix_GetError();
        EXPECT_EQ(Mix_GetMusicType(music), MUS_MP3) << path;
        const double seconds = Mix_MusicDuration(music);
        EXPECT_GE(seconds, kShortestTrack) << path;
        EXPECT_LE(seconds, kLongestTrack) << path;
        Mix_FreeMusic(music);
    }
}

TEST(GeneratedFonts, BothFacesOpenAndAreMonospaced) {
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    for (const char* face : {constants::kFontCode, constants::kFontCommodore}) {
        const std::string path = kAssets + "/fonts/" + face;
        TTF_Font* font = TTF_OpenFont(path.c_str(), 22);
        ASSERT_NE(font, nullptr) << path << ": " << TTF_GetError();
        // Console columns and the minigame's code line up only with fixed-width faces.
        EXPECT_TRUE(TTF_FontFaceIsFixedWidth(font)) << path;
        for (char c : std::string("AZaz09>_#")) EXPECT_TRUE(TTF_GlyphIsProvided(font, static_cast<Uint16>(c))) << path << " '" << c << "'";
        TTF_CloseFont(font);
    }
    TTF_Quit();
}

TEST(GeneratedAudio, GeneratorWritesTheSameBytesAgain) {
    const std::string generator = kAssets + "/../tools/assetgen/assetgen";
    if (!fs::exists(generator)) GTEST_SKIP() << "no generator at " << generator;
    TempDir out;
    ASSERT_FALSE(out.path().empty());
    // One worker thread here, all of the machine's for the built tree.
    const std::string command = "'" + generator + "' --only audio --jobs 1 --out '" + out.path() + "'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    std::vector<std::string> names;
    for (const char* sound : constants::kSoundEffects) names.push_back(sound);
    for (const char* title : constants::kMusicTitles) names.push_back(std::string("music/") + title + ".mp3");
    for (const std::string& name : names) {
        const std::string again = readWhole(out.path() + name);
        EXPECT_FALSE(again.empty()) << name;
        EXPECT_TRUE(again == readWhole(kAssets + "/" + name)) << name << " differs from the built tree";
    }
}

}  // namespace
