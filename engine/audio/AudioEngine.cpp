#include "engine/audio/AudioEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "engine/audio/TrackLength.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {

constexpr int kMixerFrequency = 44100;
constexpr int kMixerChannels = 2;  // stereo
constexpr int kMixerChunkSize = 1024;
constexpr int kPlayOnce = 0;        // Mix_PlayChannel / Mix_PlayMusic: 0 extra loops
constexpr int kAnyFreeChannel = -1;
// The silent clock is fed float frame steps; a track ends once less than this is left, so a
// whole number of frames ends it exactly on its last frame.
constexpr double kSilentClockTolerance = 1e-6;

AudioEngine* g_audioEngine = nullptr;

/// Keeps the sound libraries' own messages off stderr while it lives. Without a device, ALSA prints a
/// dozen lines of its own while SDL looks for one; the engine says it once, in its verbose line.
class StderrMuted {
public:
    StderrMuted() {
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        const int sink = ::open("/dev/null", O_WRONLY);
        if (saved_ < 0 || sink < 0 || ::dup2(sink, STDERR_FILENO) < 0) restore();
        if (sink >= 0) ::close(sink);
    }
    ~StderrMuted() { restore(); }
    StderrMuted(const StderrMuted&) = delete;
    StderrMuted& operator=(const StderrMuted&) = delete;

private:
    void restore() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
        saved_ = -1;
    }
    int saved_ = -1;
};

Mix_Chunk* asChunk(void* chunk) { return static_cast<Mix_Chunk*>(chunk); }
Mix_Music* asMusic(void* music) { return static_cast<Mix_Music*>(music); }

}  // namespace

AudioEngine* AudioEngine::getInstance() {
    if (!g_audioEngine) g_audioEngine = new AudioEngine();
    return g_audioEngine;
}

void AudioEngine::destroyInstance() {
    delete g_audioEngine;
    g_audioEngine = nullptr;
}

AudioEngine::~AudioEngine() { closeMixer(); }

void AudioEngine::init(bool silent) {
    closeMixer();
    silentRemaining_ = 0.0;
    silent_ = silent || !openMixer();
}

bool AudioEngine::openMixer() {
    std::string failure;
    {
        StderrMuted muted;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            failure = std::string("no audio driver: ") + SDL_GetError();
        } else if (Mix_OpenAudio(kMixerFrequency, MIX_DEFAULT_FORMAT, kMixerChannels, kMixerChunkSize) != 0) {
            failure = std::string("no sound device: ") + Mix_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        } else {
            // Decoders load on first use anyway; asking early only makes a missing one show up at start.
            Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
        }
    }
    if (!failure.empty()) {
        logVerbose("AudioEngine: " + failure + "; silent audio");
        return false;
    }
    opened_ = true;
    return true;
}

void AudioEngine::closeMixer() {
    if (!opened_) return;
    Mix_HaltChannel(-1);
    freeMusic();
    for (auto& entry : chunks_) {
        if (entry.second) Mix_FreeChunk(asChunk(entry.second));
    }
    chunks_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    opened_ = false;
    silent_ = true;
}

void AudioEngine::playEffect(const std::string& name) {
    lastEffect_ = name;
    ++effectsPlayed_;
    if (silent_) {
        // Resolving the name still reports a missing sound in verbose headless runs.
        FileUtils::getInstance()->fullPathForFilename(name);
        return;
    }
    if (Mix_Chunk* chunk = asChunk(effectChunk(name))) Mix_PlayChannel(kAnyFreeChannel, chunk, kPlayOnce);
}

void* AudioEngine::effectChunk(const std::string& name) {
    const auto cached = chunks_.find(name);
    if (cached != chunks_.end()) return cached->second;
    // A name that fails is cached as null, so a missing sound is reported once, not on every play.
    Mix_Chunk* chunk = nullptr;
    const std::string path = FileUtils::getInstance()->fullPathForFilename(name);
    if (!path.empty()) {
        chunk = Mix_LoadWAV(path.c_str());
        if (!chunk) logVerbose("AudioEngine: cannot decode " + path + ": " + Mix_GetError());
    }
    chunks_[name] = chunk;
    return chunk;
}

void AudioEngine::playBackgroundMusic(const std::string& name) {
    // A new request always replaces the current track, even when the new one cannot play.
    stopBackgroundMusic();
    const std::string path = FileUtils::getInstance()->fullPathForFilename(name);
    if (path.empty()) return;
    if (silent_) {
        // A file that cannot be read plays for no time, as the mixer plays nothing of a file it cannot decode.
        silentRemaining_ = trackSeconds(path);
        if (silentRemaining_ <= 0.0) logVerbose("AudioEngine: cannot read the length of " + path);
        return;
    }
    playMixerMusic(path);
}

void AudioEngine::playMixerMusic(const std::string& path) {
    freeMusic();
    Mix_Music* music = Mix_LoadMUS(path.c_str());
    if (!music) {
        logVerbose("AudioEngine: cannot decode " + path + ": " + Mix_GetError());
        return;
    }
    music_ = music;
    if (Mix_PlayMusic(music, kPlayOnce) != 0) {
        logVerbose("AudioEngine: cannot play " + path + ": " + Mix_GetError());
    }
}

void AudioEngine::freeMusic() {
    if (!music_) return;
    Mix_HaltMusic();
    Mix_FreeMusic(asMusic(music_));
    music_ = nullptr;
}

void AudioEngine::stopBackgroundMusic() {
    silentRemaining_ = 0.0;
    if (opened_) Mix_HaltMusic();
}

bool AudioEngine::isBackgroundMusicPlaying() const {
    if (silent_) return silentRemaining_ > 0.0;
    return Mix_PlayingMusic() != 0;
}

void AudioEngine::update(float dt) {
    if (!silent_ || silentRemaining_ <= 0.0 || !(dt > 0.f)) return;
    silentRemaining_ -= static_cast<double>(dt);
    if (silentRemaining_ < kSilentClockTolerance) silentRemaining_ = 0.0;
}

}  // namespace engine
