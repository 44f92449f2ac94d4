// The two state machines of a level: the scene's turn state (with its stack of windows) and the level
// world's interaction state, as tables of (state, event) -> next state.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/model/MapStateMachine.h"
#include "game/model/TurnStateMachine.h"

namespace {

using S = TurnState;
using E = TurnEvent;
using Stack = std::vector<TurnState>;

std::string stackText(const Stack& stack) {
    std::string text;
    for (TurnState s : stack) text += (text.empty() ? "" : " ") + std::to_string(int(s));
    return text;
}

TEST(TurnStateMachine, TableOfTransitions) {
    struct Case {
        Stack before;
        E event;
        Stack after;
    };
    const Case cases[] = {
        // The turn loop.
        {{S::PlayerTurn}, E::MoveStarted, {S::PlayerMoving}},
        {{S::TacticalView}, E::MoveStarted, {S::TacticalView}},
        {{S::PlayerMoving}, E::PlayerActionEnded, {S::PlayerActionEnded}},
        {{S::FunctionSelected}, E::PlayerActionEnded, {S::PlayerActionEnded}},  // the function teleport
        {{S::PlayerActionEnded}, E::SecurityStarted, {S::SecurityTurn}},
        {{S::SecurityTurn}, E::SecurityEnded, {S::PlayerTurn}},
        // Turn progress during the pause changes the turn under the window.
        {{S::PlayerMoving, S::Paused}, E::PlayerActionEnded, {S::PlayerActionEnded, S::Paused}},
        {{S::SecurityTurn, S::Paused}, E::SecurityEnded, {S::PlayerTurn, S::Paused}},
        {{S::PlayerActionEnded, S::Paused}, E::SecurityStarted, {S::PlayerActionEnded, S::Paused}},
        // Death is reported once; nothing moves the turn afterwards.
        {{S::SecurityTurn}, E::PlayerDied, {S::PlayerDead}},
        {{S::PlayerDead}, E::PlayerDied, {S::PlayerDead}},
        {{S::PlayerDead}, E::PlayerActionEnded, {S::PlayerDead}},
        {{S::PlayerDead}, E::SecurityEnded, {S::PlayerDead}},
        {{S::SecurityTurn, S::Paused}, E::PlayerDied, {S::PlayerDead, S::Paused}},
        {{S::PlayerDead}, E::DefeatFinished, {S::Leaving}},
        {{S::PlayerDead, S::Paused}, E::DefeatFinished, {S::PlayerDead, S::Paused}},  // waits for the pause
        // Windows.
        {{S::PlayerTurn}, E::PauseOpened, {S::PlayerTurn, S::Paused}},
        {{S::PlayerTurn, S::Paused}, E::PauseOpened, {S::PlayerTurn, S::Paused}},
        {{S::PlayerDead}, E::PauseOpened, {S::PlayerDead, S::Paused}},
        {{S::PlayerTurn, S::Paused}, E::PauseClosed, {S::PlayerTurn}},
        {{S::PlayerTurn}, E::PauseClosed, {S::PlayerTurn}},
        {{S::TacticalView}, E::AlertWindowOpened, {S::TacticalView, S::AlertWindow}},
        {{S::SecurityTurn}, E::AlertWindowOpened, {S::SecurityTurn}},  // only while the player chooses
        {{S::PlayerTurn}, E::InterfaceStarted, {S::PlayerTurn, S::LevelScreen}},
        {{S::PlayerTurn, S::LevelScreen}, E::InterfaceClosed, {S::PlayerTurn}},
        {{S::PlayerTurn, S::LevelScreen, S::Paused}, E::InterfaceClosed, {S::PlayerTurn, S::Paused}},
        // Functions and the tactical view.
        {{S::PlayerTurn}, E::FunctionSelected, {S::FunctionSelected}},
        {{S::TacticalView}, E::FunctionSelected, {S::FunctionSelected}},
        {{S::FunctionSelected}, E::SelectionCancelled, {S::TacticalView}},
        {{S::PlayerTurn}, E::TacticalOpened, {S::TacticalView}},
        {{S::FunctionSelected}, E::TacticalClosed, {S::PlayerTurn}},
        {{S::FunctionSelected}, E::TargetChosen, {S::PlayerTurn}},
        {{S::PlayerTurn, S::Paused}, E::TacticalOpened, {S::PlayerTurn, S::Paused}},
        // Leaving.
        {{S::PlayerTurn}, E::Restart, {S::Leaving}},
        {{S::SecurityTurn}, E::Restart, {S::SecurityTurn}},
        {{S::PlayerTurn}, E::LevelCompleted, {S::LevelCompleted}},
        {{S::SecurityTurn, S::Paused}, E::LevelCompleted, {S::LevelCompleted, S::Paused}},
        {{S::LevelCompleted}, E::LevelLeft, {S::Leaving}},
        {{S::Leaving}, E::PlayerDied, {S::Leaving}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(stackText(c.before) + " event " + std::to_string(int(c.event)));
        EXPECT_EQ(stackText(TurnStateMachine::next(c.before, c.event)), stackText(c.after));
    }
}

// Windows opened over one another return to the right state whatever order they close in.
TEST(TurnStateMachine, WindowsCloseInAnyOrder) {
    struct Case {
        std::vector<E> events;
        S state;
    };
    const Case cases[] = {
        // Alert window, pause, resume, close the alert window: back to the player's turn.
        {{E::AlertWindowOpened, E::PauseOpened, E::PauseClosed, E::AlertWindowClosed}, S::PlayerTurn},
        // The alert window closed while the pause is still up: the pause stays, then the turn.
        {{E::AlertWindowOpened, E::PauseOpened, E::AlertWindowClosed}, S::Paused},
        {{E::AlertWindowOpened, E::PauseOpened, E::AlertWindowClosed, E::PauseClosed}, S::PlayerTurn},
        {{E::TacticalOpened, E::AlertWindowOpened, E::PauseOpened, E::PauseClosed}, S::AlertWindow},
        {{E::TacticalOpened, E::AlertWindowOpened, E::PauseOpened, E::PauseClosed, E::AlertWindowClosed},
         S::TacticalView},
    };
    for (const Case& c : cases) {
        TurnStateMachine machine;
        for (E e : c.events) machine.apply(e);
        EXPECT_EQ(machine.state(), c.state) << c.events.size() << " events";
    }
    TurnStateMachine machine;
    machine.apply(E::AlertWindowOpened);
    machine.apply(E::PauseOpened);
    EXPECT_EQ(machine.savedState(), S::AlertWindow);
    EXPECT_EQ(machine.turnState(), S::PlayerTurn);
    EXPECT_TRUE(machine.windowOpen(S::AlertWindow));
    EXPECT_FALSE(machine.windowOpen(S::LevelScreen));
}

TEST(MapStateMachine, TableOfTransitions) {
    using M = MapState;
    using ME = MapEvent;
    struct Case {
        M state;
        ME event;
        M next;
    };
    const Case cases[] = {
        {M::Loading, ME::AvatarAppeared, M::Play},
        {M::Loading, ME::AvatarAppearedWithHint, M::MoveTutorial},
        {M::Play, ME::AvatarAppeared, M::Play},
        {M::MoveTutorial, ME::MoveStarted, M::Play},
        {M::Loading, ME::MoveStarted, M::Loading},
        {M::Play, ME::ServerScreenOpened, M::HackingScreen},
        {M::HackingScreen, ME::ServerHacked, M::ServerAction},
        {M::HackingScreen, ME::ServerHackFailed, M::Play},
        {M::Play, ME::HubTouched, M::HubReady},
        {M::HubReady, ME::HubActionStarted, M::HubAction},
        {M::HubAction, ME::ActionEnded, M::Play},
        {M::ServerAction, ME::ActionEnded, M::Play},
        {M::HackingScreen, ME::ActionEnded, M::HackingScreen},
        {M::Play, ME::FunctionTeleportStarted, M::FunctionTeleport},
        {M::FunctionTeleport, ME::TeleportEnded, M::Play},
        {M::Play, ME::TeleportEnded, M::Play},
        {M::Play, ME::DebriefShown, M::Debrief},
        {M::Debrief, ME::DebriefFinished, M::Completing},
        {M::Completing, ME::TeleportEnded, M::Completing},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nextMapState(c.state, c.event), c.next) << int(c.state) << " event " << int(c.event);
}

}  // namespace
