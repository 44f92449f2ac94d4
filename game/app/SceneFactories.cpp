// The top layer's registration of the screens that lower screens open by name (game/core/Scenes.h).
// The build links this file's object into every program that links the game (see game/CMakeLists.txt),
// so the factories are registered before main in the game, the tests and the tools alike.

#include "game/core/Scenes.h"
#include "game/desktop/Network.h"
#include "game/story/Episodes.h"
#include "game/turn/ConsoleLoadLevel.h"

namespace {

engine::Scene* missionEpisode(const scenes::SceneArgs& args) {
    const episodes::Episode* episode = episodes::forMission(args.pack, args.mission);
    return episode ? episode->createScene() : nullptr;
}

bool registerSceneFactories() {
    scenes::registerFactory(scenes::SceneId::LevelLoading,
                            [](const scenes::SceneArgs&) { return ConsoleLoadLevel::createScene(); });
    scenes::registerFactory(scenes::SceneId::NetworkMap,
                            [](const scenes::SceneArgs&) { return Network::createScene(); });
    scenes::registerFactory(scenes::SceneId::MissionEpisode, missionEpisode);
    return true;
}

const bool kRegistered = registerSceneFactories();

}  // namespace
