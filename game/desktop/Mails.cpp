#include "game/desktop/Mails.h"

namespace {
constexpr const char* kTraceName = "mail";
constexpr const char* kTitleKey = "mails_title";
}  // namespace

Mails* Mails::create() { return engine::createObject<Mails>(); }

bool Mails::init() { return initStandIn(kTraceName, kTitleKey); }
