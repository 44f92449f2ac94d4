#pragma once
// The map of screens: every switch replaces the running scene behind a fade of a fixed length.
// No scene is ever pushed on a stack.

#include <string>

#include "engine/scene/Scene.h"

namespace scene_flow {

/// Fade lengths of the screen switches, in seconds.
inline constexpr float kFadeNone = 0.f;
inline constexpr float kFadeShort = 0.2f;
inline constexpr float kFadeLong = 1.f;

/// Every switch of the screen map, named by where it goes from and why.
enum class Switch {
    DesktopToJobs,                  // a pack chosen in the pack window
    JobsBackToDesktop,
    JobsContinueToFunctions,
    JobsStartNowToConsoleNmap,
    FunctionsNextToSelectFunctions,
    FunctionsBackToJobs,
    FunctionsCustomizeToCustomize,
    CustomizeAcceptToFunctions,
    SelectFunctionsNextToAvatar,
    SelectFunctionsBackToFunctions,
    AvatarNextToConsoleNmap,
    AvatarBackToSelectFunctions,
    ConsoleNmapDoneToNetwork,
    NetworkLevelToConsoleLoadLevel,
    NetworkBackToAvatar,
    ConsoleLoadLevelDoneToGameplay,
    GameplayRestart,
    GameplayDefeatRestart,
    GameplayPauseStopToNetwork,
    LevelExitToNetwork,
    LevelExitToFunctions,           // the player asked to customize
    MissionExitToConsoleLoadDesktop,
    MissionExitToJobs,
    MissionExitToDesktop,           // the pack is finished
    ConsoleLoadDesktopDoneToEpisode,
    EpisodeDoneToJobs,
    EpisodeDoneToDesktop,
};

/// The fade of a switch.
float fadeFor(Switch s);

/// Replaces the running scene with `next` behind the switch's fade (or at once when it has none).
void switchTo(Switch s, engine::Scene* next);
/// Same, with an explicit fade length.
void replaceWithFade(engine::Scene* next, float seconds);
/// The class name of the screen a scene holds (its first child): "Jobs", "Gameplay"; "Scene" when empty.
std::string screenName(engine::Scene* scene);
/// Writes `scene NAME` to the trace (NAME: the class of the screen the scene holds); every switch does.
void traceScene(engine::Scene* scene);

}  // namespace scene_flow
