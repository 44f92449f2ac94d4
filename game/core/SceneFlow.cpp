/*
 * Carries out a screen switch: switchTo looks up the fade length and hands over to
 * replaceWithFade, which traces the new scene, lays any notice still showing on it and then gives
 * it to the director. Tracing and notice come first because they work on the scene itself, not on
 * the transition that may wrap it. No state is kept here between switches.
 */
#include "game/core/SceneFlow.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/scene/Director.h"
#include "game/core/PlayerNotice.h"
#include "game/core/Trace.h"

namespace scene_flow {

std::string screenName(engine::Scene* scene) {
    if (!scene || scene->getChildren().empty()) return "Scene";
    // typeid on a reference to a polymorphic object gives its run-time class, so the screen must
    // be dereferenced, not named by pointer.
    const engine::Node& screen = *scene->getChildren().front();
    int status = 0;
    // __cxa_demangle returns a malloc'ed buffer, hence std::free as the deleter; when it fails,
    // the mangled name is returned instead.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(screen).name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? name.get() : typeid(screen).name();
}

void traceScene(engine::Scene* scene) {
    // Asking enabled() first saves the demangling when nobody records.
    if (trace::enabled() && scene) trace::event("scene " + screenName(scene));
}

float fadeFor(Switch s) {
    switch (s) {
        case Switch::DesktopToJobs:
        case Switch::JobsBackToDesktop:
        case Switch::JobsContinueToFunctions:
        case Switch::FunctionsNextToSelectFunctions:
        case Switch::FunctionsBackToJobs:
        case Switch::SelectFunctionsNextToAvatar:
        case Switch::SelectFunctionsBackToFunctions:
        case Switch::AvatarBackToSelectFunctions:
        case Switch::NetworkLevelToConsoleLoadLevel:
        case Switch::NetworkBackToAvatar:
        case Switch::ConsoleLoadLevelDoneToGameplay:
        case Switch::LevelExitToFunctions:
        case Switch::MissionExitToJobs:
        case Switch::EpisodeDoneToJobs:
            return kFadeShort;
        case Switch::JobsStartNowToConsoleNmap:
        case Switch::FunctionsCustomizeToCustomize:
        case Switch::CustomizeAcceptToFunctions:
        case Switch::AvatarNextToConsoleNmap:
        case Switch::ConsoleNmapDoneToNetwork:
        case Switch::GameplayRestart:
        case Switch::GameplayDefeatRestart:
        case Switch::GameplayPauseStopToNetwork:
        case Switch::LevelExitToNetwork:
        case Switch::MissionExitToConsoleLoadDesktop:
        case Switch::MissionExitToDesktop:
        case Switch::ConsoleLoadDesktopDoneToEpisode:
        case Switch::EpisodeDoneToDesktop:
            return kFadeLong;
    }
    // Reached only by a value outside the enumerators; without a default case, compilers can warn
    // about a switch left unlisted.
    return kFadeShort;
}

void replaceWithFade(engine::Scene* next, float seconds) {
    if (!next) return;
    traceScene(next);
    player_notice::showOn(next);  // a notice still showing follows the player to the new screen
    engine::Director* director = engine::Director::getInstance();
    // A fade needs a running scene to start from, so the first screen appears at once even when 1
    // second is asked for.
    if (seconds <= 0.f || !director->getRunningScene()) {
        if (director->getRunningScene())
            director->replaceScene(next);
        else
            director->runWithScene(next);
        return;
    }
    director->replaceScene(engine::TransitionFade::create(seconds, next));
}

void switchTo(Switch s, engine::Scene* next) { replaceWithFade(next, fadeFor(s)); }

}  // namespace scene_flow
