#pragma once
// When the level starts its next background track. Each frame of the player's turn (and of the
// frame that hands over to security) the rule counts one frame; a track starts when none was
// started, more than 100 frames were counted and nothing plays. In that same frame the rule sees
// that nothing was playing when the frame began, so it moves on to the next track at once and
// sets the counter to -150: the following start waits at least 251 more frames.

class MusicRule {
public:
    static constexpr int kFramesBeforeStart = 100;  // exclusive
    static constexpr int kCounterAfterTrack = -150;

    struct Step {
        bool startTrack = false;  // play the profile's current track now (before moving on)
        bool nextTrack = false;   // move the profile's track index on
    };

    /// One frame; `playingNow` tells whether background music is playing at the frame's start.
    Step update(bool playingNow) {
        Step step;
        ++counter_;
        if (!musicPlaying_ && counter_ > kFramesBeforeStart && !playingNow) {
            counter_ = 0;
            musicPlaying_ = true;
            step.startTrack = true;
        }
        if (musicPlaying_ && !playingNow) {
            musicPlaying_ = false;
            counter_ = kCounterAfterTrack;
            step.nextTrack = true;
        }
        return step;
    }

    int counter() const { return counter_; }
    bool musicPlaying() const { return musicPlaying_; }

private:
    int counter_ = 0;
    bool musicPlaying_ = false;
};
