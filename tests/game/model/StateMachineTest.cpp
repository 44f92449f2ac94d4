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

// The consistency check, with a handler that collects what it reports. Frames are 1/60 s.
class TurnConsistencyCheck : public ::testing::Test {
protected:
    void SetUp() override {
        TurnStateMachine::setFaultHandler([this](const std::string& fault) { faults.push_back(fault); });
    }
    void TearDown() override { TurnStateMachine::setFaultHandler(nullptr); }
    static void runSeconds(TurnStateMachine& machine, float seconds) {
        for (int frame = 0; frame < int(seconds * 60.f); ++frame) machine.tick(1.f / 60.f);
    }
    std::vector<std::string> faults;
};

TEST_F(TurnConsistencyCheck, AStateTheGameLeavesByItselfIsReportedOnceWhenItOutlastsItsBound) {
    struct Case {
        std::vector<E> events;
        float seconds;  // how long the state stays current
        size_t faults;
    };
    const Case cases[] = {
        {{}, 600.f, 0},                                            // the player's turn waits for ever
        {{E::MoveStarted}, turn_bounds::kAnimation - 1.f, 0},      // a long walk
        {{E::MoveStarted}, turn_bounds::kAnimation + 2.f, 1},      // a walk that never arrives
        {{E::MoveStarted, E::PlayerActionEnded}, 0.5f, 0},
        {{E::MoveStarted, E::PlayerActionEnded}, 2.f, 1},          // the bots never start
        {{E::MoveStarted, E::PauseOpened}, 600.f, 0},              // the pause stops the clock of the walk
        {{E::PlayerDied}, turn_bounds::kAnimation + 2.f, 1},       // the defeat never restarts the level
        {{E::MoveStarted, E::PlayerActionEnded, E::LevelCompleted}, 600.f, 0},  // the debrief waits
        {{E::Restart}, turn_bounds::kLeaving + 2.f, 1},            // the next scene never comes
    };
    for (const Case& c : cases) {
        faults.clear();
        TurnStateMachine machine;
        for (E e : c.events) machine.apply(e);
        runSeconds(machine, c.seconds);
        EXPECT_EQ(faults.size(), c.faults) << c.events.size() << " events, " << c.seconds << " s";
    }
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("Leaving"), std::string::npos) << faults[0];
}

TEST_F(TurnConsistencyCheck, TheClockStartsAgainWithEveryChangeOfState) {
    TurnStateMachine machine;
    for (int turn = 0; turn < 5; ++turn) {
        machine.apply(E::MoveStarted);
        runSeconds(machine, turn_bounds::kAnimation - 5.f);
        machine.apply(E::PlayerActionEnded);
        machine.tick(1.f / 60.f);
        machine.apply(E::SecurityStarted);
        runSeconds(machine, turn_bounds::kAnimation - 5.f);
        machine.apply(E::SecurityEnded);
        machine.tick(1.f / 60.f);
    }
    EXPECT_TRUE(faults.empty()) << faults.front();
    // The same machine still reports a walk that hangs.
    machine.apply(E::MoveStarted);
    runSeconds(machine, turn_bounds::kAnimation + 2.f);
    EXPECT_EQ(faults.size(), 1u);
}

TEST(TurnStateMachine, StackFaults) {
    EXPECT_EQ(TurnStateMachine::stackFault({S::PlayerTurn}), "");
    EXPECT_EQ(TurnStateMachine::stackFault({S::SecurityTurn, S::AlertWindow, S::Paused, S::LevelScreen}), "");
    EXPECT_NE(TurnStateMachine::stackFault({}), "");
    EXPECT_NE(TurnStateMachine::stackFault({S::Paused}), "");                             // a window at the bottom
    EXPECT_NE(TurnStateMachine::stackFault({S::PlayerTurn, S::PlayerMoving}), "");       // two turn states
    EXPECT_NE(TurnStateMachine::stackFault({S::PlayerTurn, S::Paused, S::AlertWindow, S::Paused}), "");  // twice
    // Every stack the events can build is well formed.
    const E all[] = {E::MoveStarted, E::PauseOpened, E::AlertWindowOpened, E::InterfaceStarted, E::PauseOpened,
                     E::PlayerActionEnded, E::InterfaceStarted, E::AlertWindowClosed, E::PlayerDied, E::PauseClosed};
    Stack stack{S::PlayerTurn};
    for (E e : all) {
        stack = TurnStateMachine::next(stack, e);
        EXPECT_EQ(TurnStateMachine::stackFault(stack), "") << stackText(stack);
    }
}

}  // namespace
