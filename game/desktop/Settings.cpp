#include "game/desktop/Settings.h"

namespace {
constexpr const char* kTraceName = "settings";
constexpr const char* kTitleKey = "settings";
}  // namespace

Settings* Settings::create() { return engine::createObject<Settings>(); }

bool Settings::init() { return initStandIn(kTraceName, kTitleKey); }
