#pragma once
// Sound effects and background music. Two backends: SDL2_mixer, and a silent one (no sound device, and
// headless runs) in which a background track still "plays" for its own length, read from the file, so
// that the game's music logic runs as it does with sound: one track, then the next when it has ended.

#include <string>
#include <unordered_map>

namespace engine {

class AudioEngine {
public:
    static AudioEngine* getInstance();
    static void destroyInstance();

    /// Opens the mixer; when that fails (or silent is requested) the silent backend is used.
    void init(bool silent);
    bool isSilent() const { return silent_; }

    /// Plays an effect once (name resolved through FileUtils). Missing files are ignored.
    void playEffect(const std::string& name);
    /// Plays a music track once (no loop).
    void playBackgroundMusic(const std::string& name);
    void stopBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    /// Called once per frame by the Director; advances the silent backend's track clock.
    void update(float dt);

    /// What is left of the silent backend's track, in seconds (0 with none, and with the mixer).
    double silentSecondsLeft() const { return silentRemaining_; }
    /// Every effect request is recorded here in both backends, found or not, so tests can follow
    /// which sounds the game asked for.
    const std::string& lastEffect() const { return lastEffect_; }
    int effectsPlayed() const { return effectsPlayed_; }

    ~AudioEngine();

private:
    bool openMixer();
    void closeMixer();
    void* effectChunk(const std::string& name);
    void playMixerMusic(const std::string& path);
    void freeMusic();

    bool silent_ = true;
    bool opened_ = false;
    void* music_ = nullptr;  // Mix_Music*
    std::unordered_map<std::string, void*> chunks_;  // Mix_Chunk* by name; null for a missing file
    double silentRemaining_ = 0.0;  // double: 600 steps of 1/60 s must end on the 600th, not drift past
    std::string lastEffect_;
    int effectsPlayed_ = 0;
};

}  // namespace engine
