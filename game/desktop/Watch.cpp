#include "game/desktop/Watch.h"

namespace {
constexpr const char* kTraceName = "watch";
constexpr const char* kTitleKey = "watch_transfer_title";
}  // namespace

Watch* Watch::create() { return engine::createObject<Watch>(); }

bool Watch::init() { return initStandIn(kTraceName, kTitleKey); }
