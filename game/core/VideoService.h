#pragma once
// The rewarded video on this platform: there is no ad network, so a stand-in plays the part. show()
// covers the running scene with a full-screen "video" panel that counts down kVideoSeconds and cannot
// be skipped (it claims every touch); when the count reaches zero the panel goes and the video counts
// as watched to its end until the next reset. "--no-video" makes canShow() false, as when the network
// has no video to offer.

#include "engine/scene/Scene.h"
#include "game/core/RewardedVideo.h"

namespace engine::ui {
class Text;
}

namespace video_service {
inline constexpr int kVideoSeconds = 5;
/// Above every screen, its overlays and its windows.
inline constexpr int kPanelZ = 5000;
inline constexpr const char* kPanelName = "videoPanel";
inline constexpr const char* kCountdownName = "labelVideoCountdown";
}  // namespace video_service

/// The full-screen panel of the stand-in video: black, a title and the seconds left.
class VideoPanel : public engine::Layer {
public:
    /// `onFinished` runs once the countdown has reached zero, just before the panel removes itself.
    static VideoPanel* create(std::function<void()> onFinished);
    bool init(std::function<void()> onFinished);
    int secondsLeft() const { return secondsLeft_; }

private:
    void claimAllTouches();
    void addTexts();
    void showSecondsLeft();
    void tick();

    std::function<void()> onFinished_;
    engine::ui::Text* countdown_ = nullptr;  // a child
    int secondsLeft_ = video_service::kVideoSeconds;
};

class VideoService : public RewardedVideo {
public:
    explicit VideoService(bool available) : available_(available) {}

    /// False with "--no-video", and while a video is already playing.
    bool canShow() const override { return available_ && !playing(); }
    /// Opens the panel over the running scene ("video start" in the trace).
    void show() override;
    bool unityAdFinish() const override { return finished_; }
    void unityAdReset() override { finished_ = false; }

    /// Whether the running scene holds the video panel (a scene switch takes an unfinished one away).
    bool playing() const;

private:
    void onPanelFinished();

    bool available_;
    bool finished_ = false;
};
