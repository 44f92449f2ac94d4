#pragma once
// The rewarded-video service: the debrief, the defeat screen and the daily reward offer a video that
// pays a bonus once it has been watched to the end. Screens ask the service in use; until this
// platform has one, the service in use can show nothing and never reports a video watched, so the
// screens keep their video buttons hidden.

class RewardedVideo {
public:
    virtual ~RewardedVideo() = default;
    virtual bool canShow() const = 0;
    virtual void show() = 0;
    /// Whether a video was watched to the end since the last call; the report is cleared.
    virtual bool takeFinishedReport() = 0;
};

/// The service in use; never null.
RewardedVideo* rewardedVideo();
/// Puts `service` in use (not owned); null puts back the service that shows nothing.
void setRewardedVideo(RewardedVideo* service);
