#pragma once
// The level scene's turn state and the one place where it changes.
//
// The turn loop runs PlayerTurn -> (move) PlayerMoving -> (avatar arrived) PlayerActionEnded ->
// (next frame) SecurityTurn -> (bots done) PlayerTurn. Windows that are shown over the turn — the
// pause window, the alert window and a level-world screen (server hacking, hub action) — are kept on
// a stack above the turn's own state: each opens over whatever is current and, when it closes, the
// state below it comes back, in whatever order the windows are closed. Turn progress that arrives
// while a window is open (a walk that ends during the pause) changes the turn's own state under the
// windows, so that closing them resumes the turn where it stands.
//
// The numbers are fixed (the level's windows and tests read them), so each state carries its value.

#include <vector>

enum class TurnState {
    PlayerTurn = 0,         // waiting for a touch, a swipe, a key or a button
    PlayerActionEnded = 1,  // the security turn starts on the next frame
    SecurityTurn = 2,       // the bots are acting
    PlayerMoving = 3,       // the avatar is walking (or teleporting)
    Paused = 4,             // the pause window is shown
    PlayerDead = 5,         // the defeat window is coming
    FunctionSelected = 6,   // a function waits for its target
    TacticalView = 7,       // tactical mode without a selected function
    LevelScreen = 8,        // a level-world screen is open (server hacking, hub action)
    Leaving = 10,           // the scene is being replaced
    LevelCompleted = 11,    // the debrief runs
    AlertWindow = 12,       // the alert window is shown
};

enum class TurnEvent {
    MoveStarted,           // the avatar starts a move
    PlayerActionEnded,     // the player's action is over (the avatar arrived)
    SecurityStarted,       // the bots' turn starts
    SecurityEnded,         // the bots' turn is over and the avatar lives
    PlayerDied,            // the avatar was caught or the alert filled up
    DefeatFinished,        // the defeat window has played: the level restarts
    Restart,               // the restart button: the level restarts
    PauseOpened,
    PauseClosed,
    AlertWindowOpened,
    AlertWindowClosed,
    InterfaceStarted,      // a level-world screen opened
    InterfaceClosed,       // ... and closed
    FunctionSelected,      // a function was selected and waits for its target
    SelectionCancelled,    // the selected function was tapped again: tactical mode stays
    TacticalOpened,
    TacticalClosed,        // the tactical view's close button
    TargetChosen,          // a function that does not end the turn found its target
    LevelCompleted,        // the debrief is about to be shown
    LevelLeft,             // the scene is being replaced after the debrief
    LoadLevelEnd,          // reserved by the level world's delegate
};

class TurnStateMachine {
public:
    /// The state shown to the player: the topmost open window's, else the turn's own.
    TurnState state() const { return stack_.back(); }
    /// The state that comes back when the topmost window closes (the turn's own when no window is
    /// open).
    TurnState savedState() const { return stack_.size() > 1 ? stack_[stack_.size() - 2] : stack_.front(); }
    /// The turn's own state, under every open window.
    TurnState turnState() const { return stack_.front(); }
    bool windowOpen(TurnState window) const;

    /// Applies an event and returns the new current state. Events that do not apply in the current
    /// state change nothing.
    TurnState apply(TurnEvent event);

    /// A pure form of the same transition, for tables: the states of a stack, bottom first.
    static std::vector<TurnState> next(std::vector<TurnState> stack, TurnEvent event);

private:
    std::vector<TurnState> stack_{TurnState::PlayerTurn};
};

/// The states in which the player chooses an action (HUD buttons act; other states only pause).
bool choosingAction(TurnState state);
