/*
 * Keeps one global pointer to the video service; it starts at a static object that offers nothing,
 * and null returns it there.
 */
#include "game/core/RewardedVideo.h"

namespace {

class NoRewardedVideo : public RewardedVideo {
public:
    bool canShow() const override { return false; }
    void show() override {}
    bool takeFinishedReport() override { return false; }
};

NoRewardedVideo gNoVideo;
RewardedVideo* gService = &gNoVideo;

}  // namespace

RewardedVideo* rewardedVideo() { return gService; }

void setRewardedVideo(RewardedVideo* service) { gService = service ? service : &gNoVideo; }
