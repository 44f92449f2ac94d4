#include "game/desktop/Wallpapers.h"

namespace {
constexpr const char* kTraceName = "wallpapers";
constexpr const char* kTitleKey = "wallpapers_title";
}  // namespace

Wallpapers* Wallpapers::create() { return engine::createObject<Wallpapers>(); }

bool Wallpapers::init() { return initStandIn(kTraceName, kTitleKey); }
