/*
 * Computes the level's next interaction state from the current state and one event; nothing is
 * stored here, so the caller has to keep the result. The event picks the case, then the current
 * state decides whether it applies, and an event that comes out of turn returns the state it was
 * given. Completing is final: no case leads from it to another state.
 */
#include "game/model/MapStateMachine.h"

MapState nextMapState(MapState state, MapEvent event) {
    switch (event) {
        case MapEvent::AvatarAppeared:
            return state == MapState::Loading ? MapState::Play : state;
        case MapEvent::AvatarAppearedWithHint:
            return state == MapState::Loading ? MapState::MoveTutorial : state;
        case MapEvent::MoveStarted:
            return state == MapState::MoveTutorial ? MapState::Play : state;
        case MapEvent::ServerScreenOpened:
            return state == MapState::Play ? MapState::HackingScreen : state;
        case MapEvent::ServerHacked:
            return state == MapState::HackingScreen ? MapState::ServerAction : state;
        case MapEvent::ServerHackFailed:
            return state == MapState::HackingScreen ? MapState::Play : state;
        case MapEvent::HubTouched:
            return state == MapState::Play ? MapState::HubReady : state;
        case MapEvent::HubActionStarted:
            return state == MapState::HubReady ? MapState::HubAction : state;
        case MapEvent::ActionEnded:
            return state == MapState::HubAction || state == MapState::ServerAction ? MapState::Play : state;
        case MapEvent::FunctionTeleportStarted:
            return state == MapState::Play ? MapState::FunctionTeleport : state;
        case MapEvent::TeleportEnded:
            // Any teleport's arrival hands the level back to play (the pads' too, as the function's).
            return state == MapState::Loading || state == MapState::Debrief || state == MapState::Completing
                       ? state
                       : MapState::Play;
        // Accepted from every state but Completing, Loading included, so a late DebriefShown can't
        // pull a level that is already finishing back to the debrief.
        case MapEvent::DebriefShown:
            return state == MapState::Completing ? state : MapState::Debrief;
        case MapEvent::DebriefFinished:
            return state == MapState::Debrief ? MapState::Completing : state;
    }
    return state;
}
