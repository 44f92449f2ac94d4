#pragma once
// The rewarded-video service: the debrief, the defeat screen and the daily reward offer a video that
// pays a bonus once it has been watched to the end. Screens ask the service in use; the default one
// can show nothing and never reports a video watched, so the screens keep their video buttons hidden.
//
// The four operations are those of the platform bridge: whether a video can be shown now, start one,
// whether one was watched to its end since the last reset, and the reset.

class RewardedVideo {
public:
    virtual ~RewardedVideo() = default;
    virtual bool canShow() const = 0;
    virtual void show() = 0;
    /// Whether a video was watched to the end since the last reset.
    virtual bool unityAdFinish() const { return false; }
    /// Clears the report of a watched video.
    virtual void unityAdReset() {}
    /// Whether a video was watched to the end since the last call; the report is cleared.
    virtual bool takeFinishedReport() {
        if (!unityAdFinish()) return false;
        unityAdReset();
        return true;
    }
};

/// The service in use; never null.
RewardedVideo* rewardedVideo();
/// Puts `service` in use (not owned); null puts back the service that shows nothing.
void setRewardedVideo(RewardedVideo* service);
