#include "game/core/Scenes.h"

#include <map>
#include <utility>

namespace {

// Built on first use: the factories register from static initialisers of other files.
std::map<scenes::SceneId, scenes::Factory>& factories() {
    static std::map<scenes::SceneId, scenes::Factory> registered;
    return registered;
}

}  // namespace

void scenes::registerFactory(SceneId id, Factory factory) { factories()[id] = std::move(factory); }

engine::Scene* scenes::create(SceneId id, const SceneArgs& args) {
    const auto found = factories().find(id);
    if (found == factories().end() || !found->second) return nullptr;
    return found->second(args);
}
