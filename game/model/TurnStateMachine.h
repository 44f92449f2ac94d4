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
//
// A consistency check, off unless a caller installs a fault handler (the monkey run does), watches two
// things once per frame: that the stack holds the turn's own state at the bottom and each window at
// most once above it, and that a state the game leaves by itself (a walk, the bots' turn, the defeat)
// does not stay current longer than its bound. States that wait for the player have no bound.

#include <functional>
#include <string>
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

/// Seconds of game time a state that the game leaves by itself may stay current.
namespace turn_bounds {
inline constexpr float kFollowingFrame = 1.f;  // PlayerActionEnded: the bots start on the next frame
inline constexpr float kAnimation = 60.f;      // a walk or teleport, the bots' turn, the defeat window
inline constexpr float kLeaving = 30.f;        // the fade to the next scene
}  // namespace turn_bounds

class TurnStateMachine {
public:
    /// Called with one line when the consistency check finds a fault; an empty handler turns the check
    /// off (the default). One handler serves every machine.
    using FaultHandler = std::function<void(const std::string& fault)>;
    static void setFaultHandler(FaultHandler handler);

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

    /// One frame of `seconds` for the consistency check (nothing without a fault handler). A fault is
    /// reported once per stay in a state.
    void tick(float seconds);
    /// How long `state` may stay current (seconds of game time); 0 when it waits for the player.
    static float followUpBound(TurnState state);
    /// What is wrong with a stack (bottom first), or empty when it is well formed.
    static std::string stackFault(const std::vector<TurnState>& stack);

private:
    std::vector<TurnState> stack_{TurnState::PlayerTurn};
    TurnState watched_ = TurnState::PlayerTurn;  // the current state the check is timing
    float watchedFor_ = 0.f;
    bool reported_ = false;
};

/// The state's name ("PlayerMoving").
const char* turnStateName(TurnState state);

/// The states in which the player chooses an action (HUD buttons act; other states only pause).
bool choosingAction(TurnState state);
