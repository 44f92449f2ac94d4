#pragma once
// Timelines of layouts: key frames per node and property on a clock of 60 frames per second, and named
// animations that are frame ranges of it.
//
// Timing (the platform's rule of engine/actions/Action.h, in frames). play / gotoFrameAndPlay called
// during frame f shows the start frame s at once (on the node the timeline runs on); frame s + k shows on
// frame f + k. An animation from s to e thus lasts (e - s) / 60 s: its last frame shows, and the last-frame
// callback runs, on frame f + (e - s). Played once it then stays on e; looping, the next frame shows s
// again (a loop is e - s + 1 frames long) and the callback runs again at every arrival on e.
//
// Between two key frames a value is interpolated with the ease of the earlier key; before the first key
// the first key's value holds, after the last the last one's. Visibility and sprite frames switch at
// their keys. A track names its node by name (the first match below the node the timeline runs on), by a
// path "group/child", or "" for that node itself.
//
// One timeline animates one node tree: take a fresh timeline (CSLoader::createTimeline or clone) for
// each instance of a layout. A timeline never finishes by itself; it stops when it is removed from its
// node (stopAllActions) and resumes where it stood when run again.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Types.h"

namespace engine {

class Node;

enum class TweenType { Linear, SineIn, SineOut, SineInOut, QuadIn, QuadOut, QuadInOut, CubicIn, CubicOut, CubicInOut, Hold };

/// The eased fraction of a segment at linear fraction t in [0, 1].
float applyTween(TweenType type, float t);
/// Reads an ease name ("linear", "sineIn", "sineOut", "sineInOut", "easeIn", "easeOut", "easeInOut",
/// "quadIn", ..., "cubicInOut", "hold"); false when unknown.
bool parseTweenType(const std::string& name, TweenType& out);

enum class TimelineProperty { Position, Scale, Rotation, Opacity, Color, Visible, SpriteFrame, Skew };

struct KeyFrame {
    int frame = 0;
    float a = 0.f, b = 0.f, c = 0.f;  // the value: (x, y), (sx, sy), degrees, opacity, (r, g, b), visible
    std::string text;                 // sprite frame name
    TweenType tween = TweenType::Linear;
};

struct TimelineTrack {
    std::string target;  // node name or path; "" is the node the timeline runs on
    TimelineProperty property = TimelineProperty::Position;
    std::vector<KeyFrame> keys;  // by frame, ascending
};

struct AnimationInfo {
    std::string name;
    int startIndex = 0;
    int endIndex = 0;
};

class ActionTimeline : public Action {
public:
    static constexpr int kFramesPerSecond = 60;

    static ActionTimeline* create();
    bool init() { return true; }
    ~ActionTimeline() override;

    /// A copy with the same tracks, animations and duration, not playing, without callbacks.
    ActionTimeline* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }

    // --- content ----------------------------------------------------------------------------------
    /// Keys are sorted by frame; the duration grows to hold the last key.
    void addTrack(TimelineTrack track);
    const std::vector<TimelineTrack>& getTracks() const { return tracks_; }
    void addAnimationInfo(const AnimationInfo& info);
    void removeAnimationInfo(const std::string& name);
    bool IsAnimationInfoExists(const std::string& name) const { return animations_.count(name) != 0; }
    bool isAnimationInfoExists(const std::string& name) const { return IsAnimationInfoExists(name); }
    /// An empty record (frames 0..0) when unknown.
    AnimationInfo getAnimationInfo(const std::string& name) const;
    /// Frames on the timeline (the last frame is duration - 1).
    void setDuration(int frames) { duration_ = frames < 1 ? 1 : frames; }
    int getDuration() const { return duration_; }

    // --- playing ----------------------------------------------------------------------------------
    /// Plays the named animation once or looping. An unknown name played once shows nothing and ends at
    /// the next frame (the last-frame callback runs, so flows waiting for it go on); looping it does
    /// nothing.
    void play(const std::string& animationName, bool loop);
    void gotoFrameAndPlay(int startIndex) { gotoFrameAndPlay(startIndex, true); }
    void gotoFrameAndPlay(int startIndex, bool loop) { gotoFrameAndPlay(startIndex, duration_ - 1, loop); }
    void gotoFrameAndPlay(int startIndex, int endIndex, bool loop) {
        gotoFrameAndPlay(startIndex, endIndex, startIndex, loop);
    }
    void gotoFrameAndPlay(int startIndex, int endIndex, int currentFrameIndex, bool loop);
    /// Shows the frame and stops there.
    void gotoFrameAndPause(int startIndex);
    void pause() { playing_ = false; }
    /// Goes on from the current frame, one frame per step from the next frame.
    void resume();
    bool isPlaying() const { return playing_; }
    bool isLooping() const { return loop_; }
    /// Shows the frame (within the range being played) without changing whether it plays.
    void setCurrentFrame(int frameIndex);
    int getCurrentFrame() const { return current_; }
    int getStartFrame() const { return start_; }
    int getEndFrame() const { return end_; }
    void setTimeSpeed(float speed) { speed_ = speed < 0.f ? 0.f : speed; }
    float getTimeSpeed() const { return speed_; }

    /// Runs each time the range being played reaches its last frame. The callback may clear or replace
    /// itself and play another animation.
    void setLastFrameCallFunc(std::function<void()> callback) { lastFrameCallback_ = std::move(callback); }
    void clearLastFrameCallFunc() { lastFrameCallback_ = nullptr; }

    /// The state of every track at `frame`, applied to the bound nodes (no effect before running).
    void applyFrame(int frame);

private:
    struct Binding {
        Node* node;    // retained while bound
        size_t track;  // index into tracks_
        int lastKey;   // key last applied, for properties that switch (sprite frames)
    };
    void bind(Node* root);
    void unbind();
    void arriveAtEnd();

    std::vector<TimelineTrack> tracks_;
    std::map<std::string, AnimationInfo> animations_;
    std::vector<Binding> bindings_;
    int duration_ = 1;
    int start_ = 0, end_ = 0, current_ = 0;
    double position_ = 0.0;  // frames, fractional between steps when the speed is not 1
    float speed_ = 1.f;
    bool playing_ = false;
    bool loop_ = false;
    bool endReached_ = false;  // the last-frame callback ran in this pass
    bool positioned_ = false;  // a frame was chosen (play / goto), so running shows it
    bool silent_ = false;      // playing an unknown animation: nothing is applied
    unsigned pass_ = 0;        // counts (re)starts, so a callback that starts another pass is noticed
    long lastStepFrame_ = -1;  // one step per frame even if the timeline was run twice
    long playFrame_ = -1;      // the frame in which playing (re)started: its first step is the next frame
    std::function<void()> lastFrameCallback_;
};

}  // namespace engine
