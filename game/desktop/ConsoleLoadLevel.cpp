#include "game/desktop/ConsoleLoadLevel.h"

#include "game/app/SceneFlow.h"
#include "game/desktop/Jobs.h"
#include "game/turn/Gameplay.h"

using namespace engine;

Scene* ConsoleLoadLevel::createScene() {
    Scene* scene = Scene::create();
    if (ConsoleLoadLevel* console = create()) scene->addChild(console);
    return scene;
}

ConsoleLoadLevel* ConsoleLoadLevel::create() { return createObject<ConsoleLoadLevel>(); }

bool ConsoleLoadLevel::init() {
    if (!Console::init()) return false;
    return initConsole(console_screen::kSceneLayout, console_screen::kSceneList, console_screen::kSceneLineX,
                       console_load_level::kScript, true);
}

// A level whose map is not in the asset tree cannot be played: the player is back on the jobs list
// instead of on a console that never ends.
void ConsoleLoadLevel::onScriptEnded() {
    if (Scene* level = Gameplay::createScene()) {
        scene_flow::switchTo(scene_flow::Switch::ConsoleLoadLevelDoneToGameplay, level);
        return;
    }
    scene_flow::switchTo(scene_flow::Switch::ConsoleLoadLevelDoneToGameplay, Jobs::createScene());
}
