#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "support/TempDir.h"
#include "engine/audio/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/audio/TrackLength.h"

#include <SDL.h>
#include <SDL_mixer.h>

using engine::AudioEngine;
using engine::FileUtils;

namespace {

constexpr float kFrame = 1.f / 60.f;

/// A mono 16-bit PCM WAV file of `samples` samples of a quiet square wave.
std::string wavBytes(uint32_t samples) {
    // WAV numbers are little-endian, so the lowest byte goes first: 22050 is 0x5622 and becomes 22
    // 56 00 00.
    auto put32 = [](std::string& s, uint32_t v) {
        for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xff);
    };
    auto put16 = [](std::string& s, uint16_t v) {
        s += static_cast<char>(v & 0xff);
        s += static_cast<char>(v >> 8);
    };
    const uint32_t rate = 22050, dataSize = samples * 2;
    std::string s = "RIFF";
    // The RIFF size leaves out the first eight bytes of the file: 36 bytes of remaining header
    // plus the samples. For 2205 samples that is 36 + 4410 = 4446.
    put32(s, 36 + dataSize);
    s += "WAVEfmt ";
    put32(s, 16);
    put16(s, 1);  // PCM
    put16(s, 1);  // mono
    put32(s, rate);
    // Bytes per second, 22050 * 2 = 44100, then 2 bytes per sample frame and 16 bits per sample.
    // The three must agree with the rate and the channel count above.
    put32(s, rate * 2);
    put16(s, 2);
    put16(s, 16);
    s += "data";
    put32(s, dataSize);
    // The sign flips every 50 samples, so one period is 100 samples, about 220 Hz. The cast turns
    // -1000 into 64536, its 16-bit two's complement pattern.
    for (uint32_t i = 0; i < samples; ++i) put16(s, (i / 50) % 2 ? 1000 : static_cast<uint16_t>(-1000));
    return s;
}

/// `frames` MPEG-1 layer III frames at 128 kbit/s and 44.1 kHz, stereo: 417 bytes each, silent.
std::string mpegFrames(int frames) {
    std::string frame(417, '\0');
    frame[0] = '\xFF', frame[1] = '\xFB', frame[2] = '\x90', frame[3] = '\x00';
    std::string s;
    for (int i = 0; i < frames; ++i) s += frame;
    return s;
}

/// `frames` MPEG-2 layer III frames at 64 kbit/s and 22.05 kHz: 576 samples and 208 bytes each.
std::string mpeg2Frames(int frames) {
    std::string frame(208, '\0');
    frame[0] = '\xFF', frame[1] = '\xF3', frame[2] = '\x80', frame[3] = '\x00';
    std::string s;
    for (int i = 0; i < frames; ++i) s += frame;
    return s;
}

/// A first frame holding an Info header that counts `frames` frames, as encoders write it.
std::string infoFrame(uint32_t frames) {
    std::string frame = mpegFrames(1);
    const char count[4] = {char(frames >> 24), char(frames >> 16), char(frames >> 8), char(frames)};
    frame.replace(4 + 32, 12, std::string("Info\0\0\0\x01", 8) + std::string(count, 4));
    return frame;
}

/// An ID3v2 tag of `size` bytes after its header.
std::string id3Tag(uint32_t size) {
    std::string tag = "ID3\x04";
    tag += '\0';
    tag += '\0';
    for (int shift : {21, 14, 7, 0}) tag += char((size >> shift) & 0x7F);
    return tag + std::string(size, '\0');
}

class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir.path().empty());
        dir.write("sounds/soundPing.wav", wavBytes(2205));
        // Five seconds of music, while the silent backend plays a track for kSilentTrackSeconds
        // whatever the file's length.
        dir.write("music/Phishing.wav", wavBytes(22050 * 5));
        FileUtils::getInstance()->setResourceRoot(dir.path());
        FileUtils::getInstance()->setSearchPaths({});
        // An engine left by earlier code goes first, and the pointer is fetched afterwards because
        // an older one would dangle.
        AudioEngine::destroyInstance();
        audio = AudioEngine::getInstance();
    }
    void TearDown() override {
        AudioEngine::destroyInstance();
        FileUtils::destroyInstance();
    }
    // Makes one update per frame instead of a single long one, so rounding errors in dt add up as
    // they do in a running game.
    void advance(int frames, float dt = kFrame) {
        for (int i = 0; i < frames; ++i) audio->update(dt);
    }
    TempDir dir;
    AudioEngine* audio = nullptr;
};

TEST_F(AudioEngineTest, ASilentTrackEndsOnItsLastFrameAtEveryFrameRate) {
    audio->init(true);
    ASSERT_TRUE(audio->isSilent());
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    // 1/50 s rounds down as a float and 1/60 s rounds up: neither may shift the end by a frame.
    for (int rate : {60, 50, 30, 25}) {
        const float dt = 1.f / static_cast<float>(rate);
        const int trackFrames = 5 * rate;  // the file's own length: 5 s
        audio->playBackgroundMusic("music/Phishing.wav");
        EXPECT_TRUE(audio->isBackgroundMusicPlaying());
        advance(trackFrames - 1, dt);
        EXPECT_TRUE(audio->isBackgroundMusicPlaying()) << rate;
        advance(1, dt);
        EXPECT_FALSE(audio->isBackgroundMusicPlaying()) << rate;
        advance(5, dt);
        EXPECT_FALSE(audio->isBackgroundMusicPlaying()) << rate;  // played once, no loop
    }
    // Starting again restarts the full length, even from the middle of a track.
    audio->playBackgroundMusic("music/Phishing.wav");
    advance(150);
    audio->playBackgroundMusic("music/Phishing.wav");
    advance(299);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    advance(1);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
}

// The silent backend plays each track for its own length, so that "Now playing" comes once a track.
TEST_F(AudioEngineTest, ASilentTrackPlaysForTheLengthItsFileHolds) {
    audio->init(true);
    const struct {
        const char* name;
        std::string bytes;
        double seconds;
    } cases[] = {
        {"music/plain.mp3", mpegFrames(100), 100 * 1152 / 44100.0},
        {"music/tagged.mp3", id3Tag(300) + mpegFrames(40), 40 * 1152 / 44100.0},
        {"music/info.mp3", infoFrame(5000) + mpegFrames(3), 5000 * 1152 / 44100.0},
        {"music/mpeg2.mp3", mpeg2Frames(50), 50 * 576 / 22050.0},
        {"music/cut.mp3", mpegFrames(20) + std::string(100, 'x'), 20 * 1152 / 44100.0},
        {"music/short.wav", wavBytes(22050 * 3), 3.0},
        {"music/overlong.wav", wavBytes(22050).substr(0, 44 + 22050), 0.5},  // says 1 s, holds half of it
        {"music/noise.mp3", std::string(5000, '\x5a'), 0.0},
        {"music/empty.mp3", "", 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dir.write(c.name, c.bytes);
        audio->playBackgroundMusic(c.name);
        EXPECT_NEAR(audio->silentSecondsLeft(), c.seconds, 1e-6);
        EXPECT_EQ(audio->isBackgroundMusicPlaying(), c.seconds > 0.0);
    }
}

TEST_F(AudioEngineTest, SilentMusicStopsAndMissingTracksDoNotPlay) {
    audio->init(true);
    audio->playBackgroundMusic("music/Phishing.wav");
    advance(10);
    audio->stopBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());

    audio->playBackgroundMusic("music/Phishing.wav");
    audio->playBackgroundMusic("music/Missing.mp3");  // replaces the current track with nothing
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->playBackgroundMusic("../music/Phishing.wav");
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
}

TEST_F(AudioEngineTest, EffectRequestsAreRecordedInBothBackends) {
    // The second pass initialises the same engine again with the other backend. The 0 passed to
    // setenv keeps a driver that the environment already names.
    for (bool silent : {true, false}) {
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        audio->init(silent);
        // The count may carry over from the first pass, so only the difference is checked.
        const int before = audio->effectsPlayed();
        audio->playEffect("sounds/soundPing.wav");
        audio->playEffect("sounds/soundPing.wav");  // second play comes from the cache
        audio->playEffect("sounds/none.wav");
        // The missing file counts as a request too, and its name becomes the last effect.
        EXPECT_EQ(audio->effectsPlayed(), before + 3) << "silent " << silent;
        EXPECT_EQ(audio->lastEffect(), "sounds/none.wav");
    }
}

TEST_F(AudioEngineTest, TheMixerPlaysMusicOnTheDummyDriver) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    audio->init(false);
    ASSERT_FALSE(audio->isSilent()) << "the dummy audio driver should open";
    audio->playBackgroundMusic("music/Phishing.wav");
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->stopBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->playBackgroundMusic("music/Missing.mp3");
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
}

TEST_F(AudioEngineTest, AnUnavailableDeviceFallsBackToSilence) {
    const char* old = std::getenv("SDL_AUDIODRIVER");
    // Copied because a later setenv may invalidate the pointer from getenv. After that, old only
    // tells whether the variable was set.
    const std::string saved = old ? old : "";
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    audio->init(false);
    // Put back before the first check, so the unusable driver name cannot reach later tests.
    if (old) ::setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else ::unsetenv("SDL_AUDIODRIVER");

    EXPECT_TRUE(audio->isSilent());
    audio->playBackgroundMusic("music/Phishing.wav");
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    // 600 frames of 1/60 s are the ten seconds of a silent track, so the fallback keeps the same
    // clock as a silent engine asked for directly.
    advance(600);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
}

// The shipped tracks: the length read from the headers is the one the mixer decodes.
TEST(TrackLength, EveryShippedTrackLastsAsLongAsTheMixerPlaysIt) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    Mix_Init(MIX_INIT_MP3);
    ASSERT_EQ(Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024), 0) << Mix_GetError();
    int tracks = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(ZEMBRAK_ASSETS) + "/music")) {
        const std::string path = entry.path().string();
        Mix_Music* music = Mix_LoadMUS(path.c_str());
        ASSERT_NE(music, nullptr) << path;
        EXPECT_NEAR(engine::trackSeconds(path), Mix_MusicDuration(music), 0.05) << path;
        EXPECT_GT(engine::trackSeconds(path), 10.0) << path;
        Mix_FreeMusic(music);
        ++tracks;
    }
    EXPECT_EQ(tracks, 7);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace
