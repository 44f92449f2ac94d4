/*
 * Drives the audio engine through its singleton, with the silent backend and with the SDL mixer on
 * the dummy driver. Each test starts from a new engine whose resource root is a temporary folder
 * holding two generated WAV files, and calls init before it plays anything. In silence the tests
 * move time themselves: advance calls update once per frame, and the playing flag shows when a
 * track has ended.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "support/TempDir.h"
#include "engine/audio/AudioEngine.h"
#include "engine/platform/FileUtils.h"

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
        const int trackFrames = static_cast<int>(AudioEngine::kSilentTrackSeconds) * rate;
        audio->playBackgroundMusic("music/Phishing.wav");
        EXPECT_TRUE(audio->isBackgroundMusicPlaying());
        // One frame short of the end the track still plays, and the next frame ends it. With a ten
        // second track at 60 frames per second that is 599 frames and then 1.
        advance(trackFrames - 1, dt);
        EXPECT_TRUE(audio->isBackgroundMusicPlaying()) << rate;
        advance(1, dt);
        EXPECT_FALSE(audio->isBackgroundMusicPlaying()) << rate;
        advance(5, dt);
        EXPECT_FALSE(audio->isBackgroundMusicPlaying()) << rate;  // played once, no loop
    }
    // Starting again restarts the full length, even from the middle of a track.
    audio->playBackgroundMusic("music/Phishing.wav");
    advance(300);
    audio->playBackgroundMusic("music/Phishing.wav");
    // 300 + 599 frames are more than one track of 600, so this holds only if the second start
    // reset the clock.
    advance(599);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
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

}  // namespace
