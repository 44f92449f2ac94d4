#pragma once
// The screens a lower screen opens without knowing their class: the network map's device opens the
// level's loading console, the pause window's stop button the network map, the console after a
// mission its story episode. Those screens live in folders above the one that opens them, so the top
// layer registers one factory per screen at start-up (game/app/SceneFactories.cpp) and the opener asks
// for the screen by name.

#include <functional>

namespace engine {
class Scene;
}

namespace scenes {

enum class SceneId {
    LevelLoading,    // the loading console of the profile's current level
    NetworkMap,      // the network map of the profile's current mission
    MissionEpisode,  // the story episode after mission (pack, mission); null when it has none
};

/// Which pack and mission a screen is for (from 0), where its factory needs them.
struct SceneArgs {
    int pack = 0;
    int mission = 0;
};

using Factory = std::function<engine::Scene*(const SceneArgs&)>;

/// Makes `factory` the one that creates `id` (a later call replaces it).
void registerFactory(SceneId id, Factory factory);
/// The screen `id` from its factory; null when none is registered or the factory makes none.
engine::Scene* create(SceneId id, const SceneArgs& args = {});

}  // namespace scenes
