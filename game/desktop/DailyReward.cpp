#include "game/desktop/DailyReward.h"

namespace {
constexpr const char* kTraceName = "daily";
constexpr const char* kTitleKey = "daily_reward_title";
}  // namespace

DailyReward* DailyReward::create() { return engine::createObject<DailyReward>(); }

bool DailyReward::init() { return initStandIn(kTraceName, kTitleKey); }
