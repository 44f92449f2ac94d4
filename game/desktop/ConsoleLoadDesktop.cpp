/*
 * Types a script after a finished mission, then delivers that mission's story mail and switches to
 * its episode or, without one, to the desktop or the jobs list. createScene stores the mission in
 * static fields before it builds the console, and onScriptEnded reads them when the typing is
 * over. A second call before that would therefore change where the first console leads.
 */
#include "game/desktop/ConsoleLoadDesktop.h"

#include "game/core/SceneFlow.h"
#include "game/core/Scenes.h"
#include "game/core/UserProfile.h"
#include "game/desktop/Desktop.h"
#include "game/desktop/Jobs.h"
#include "game/model/Progress.h"

using namespace engine;

// Shared by all consoles of this class and kept after the scene is gone; setFinishedMission
// overwrites them.
int ConsoleLoadDesktop::pack_ = 0;
int ConsoleLoadDesktop::mission_ = 0;
int ConsoleLoadDesktop::packFinished_ = 0;

namespace {

constexpr int kDesktopWithPackWindow = 1;

struct StoryMail {
    int pack, mission, mail;
};
// Pack and mission count from 0. storyMail(1, 1) gives 1 and storyMail(3, 1) gives 2; a pair not
// listed gives 0, so 0 cannot serve as a mail's number here.
constexpr StoryMail kStoryMails[] = {{1, 1, 1}, {3, 1, 2}};

// The mission's episode; a mission without one (the level end opens this console only after those
// that have one) goes where an episode would return: the jobs list while the pack has missions left,
// else the desktop with its pack window.
Scene* screenAfter(int pack, int mission, bool packFinished) {
    // A null scene means that the mission has no episode, and the progress rules decide instead.
    if (Scene* episode = scenes::create(scenes::SceneId::MissionEpisode, {pack, mission})) return episode;
    if (progress::screenAfterMission(packFinished) == progress::NextScreen::DesktopWithPacks)
        return Desktop::createScene(kDesktopWithPackWindow);
    return Jobs::createScene();
}

}  // namespace

void ConsoleLoadDesktop::setFinishedMission(int pack, int mission, int packFinished) {
    pack_ = pack;
    mission_ = mission;
    packFinished_ = packFinished;
}

Scene* ConsoleLoadDesktop::createScene(int pack, int mission, int packFinished) {
    setFinishedMission(pack, mission, packFinished);
    Scene* scene = Scene::create();
    if (ConsoleLoadDesktop* console = create()) scene->addChild(console);
    return scene;
}

ConsoleLoadDesktop* ConsoleLoadDesktop::create() { return createObject<ConsoleLoadDesktop>(); }

bool ConsoleLoadDesktop::init() {
    if (!Console::init()) return false;
    return initConsole(console_screen::kSceneLayout, console_screen::kSceneList, console_screen::kSceneLineX,
                       console_load_desktop::kScript, true);
}

int ConsoleLoadDesktop::storyMail(int pack, int mission) {
    for (const StoryMail& entry : kStoryMails)
        if (entry.pack == pack && entry.mission == mission) return entry.mail;
    return 0;
}

void ConsoleLoadDesktop::loadDesktop(int pack, int mission, bool packFinished) {
    scene_flow::switchTo(scene_flow::Switch::ConsoleLoadDesktopDoneToEpisode, screenAfter(pack, mission, packFinished));
}

void ConsoleLoadDesktop::onScriptEnded() {
    // Mail 0 skips both the delivery and the save. Otherwise the profile is saved before the scene
    // changes.
    if (const int mail = storyMail(pack_, mission_)) {
        UserProfile::getInstance()->addMail(mail);
        UserProfile::getInstance()->save();
    }
    loadDesktop(pack_, mission_, packFinished_ != 0);
}
