/*
 * Moves the turn between states on a stack whose bottom entry is the turn's own state and whose
 * other entries are windows. apply hands the member stack to the static next, which makes the
 * transition and returns the stack to keep. Some events test the bottom entry and so take effect
 * under a window, while others test the top and are dropped while a window covers the turn.
 * Separately, tick checks the stack's shape with stackFault and times the current state against
 * followUpBound, reporting through a fault handler that all machines share.
 */
#include "game/model/TurnStateMachine.h"

#include <algorithm>
#include <cstdio>

namespace {

// The handler lives in a function-local static, built on first use, so setFaultHandler and every
// machine's tick reach the same object.
TurnStateMachine::FaultHandler& faultHandler() {
    static TurnStateMachine::FaultHandler handler;
    return handler;
}

using Stack = std::vector<TurnState>;

bool isWindow(TurnState state) {
    return state == TurnState::Paused || state == TurnState::AlertWindow || state == TurnState::LevelScreen;
}

/// The attempt is over: turn progress no longer changes anything. A completed level stays completed:
/// neither the end of the exit move's security turn nor a defeat it raises takes it back.
bool attemptOver(TurnState turn) {
    return turn == TurnState::PlayerDead || turn == TurnState::Leaving || turn == TurnState::LevelCompleted;
}

/// There is one window of each kind: one that is open already, even under another, stays where it is.
void openWindow(Stack& stack, TurnState window) {
    // The search starts above the bottom entry, so the stack must not be empty here; next sees to
    // that before any case runs.
    if (std::find(stack.begin() + 1, stack.end(), window) == stack.end()) stack.push_back(window);
}

/// Closes the topmost instance of a window, wherever it is on the stack.
void closeWindow(Stack& stack, TurnState window) {
    // Stops before the bottom entry, so closing a window that is not open changes nothing and the
    // stack cannot become empty.
    for (auto it = stack.rbegin(); it + 1 != stack.rend(); ++it) {
        if (*it != window) continue;
        // A reverse iterator's base lies one past the element it names, so the extra step aims
        // erase at the window itself: with PlayerTurn, Paused, AlertWindow, closing Paused erases
        // index 1 and AlertWindow stays on top.
        stack.erase(std::next(it).base());
        return;
    }
}

/// Changes the current state when it is one of `from` (only the turn's own states are listed, so a
/// window on top keeps the change from happening).
void replaceCurrent(Stack& stack, std::initializer_list<TurnState> from, TurnState to) {
    if (std::find(from.begin(), from.end(), stack.back()) != from.end()) stack.back() = to;
}

}  // namespace

const char* turnStateName(TurnState state) {
    switch (state) {
        case TurnState::PlayerTurn: return "PlayerTurn";
        case TurnState::PlayerActionEnded: return "PlayerActionEnded";
        case TurnState::SecurityTurn: return "SecurityTurn";
        case TurnState::PlayerMoving: return "PlayerMoving";
        case TurnState::Paused: return "Paused";
        case TurnState::PlayerDead: return "PlayerDead";
        case TurnState::FunctionSelected: return "FunctionSelected";
        case TurnState::TacticalView: return "TacticalView";
        case TurnState::LevelScreen: return "LevelScreen";
        case TurnState::Leaving: return "Leaving";
        case TurnState::LevelCompleted: return "LevelCompleted";
        case TurnState::AlertWindow: return "AlertWindow";
    }
    // Reached only by a value without an enumerator, such as 9.
    return "unknown";
}

bool choosingAction(TurnState state) {
    return state == TurnState::PlayerTurn || state == TurnState::FunctionSelected ||
           state == TurnState::TacticalView;
}

bool TurnStateMachine::windowOpen(TurnState window) const {
    // Without the isWindow test, asking about the turn's own state would find it at the bottom and
    // answer true.
    return isWindow(window) && std::find(stack_.begin(), stack_.end(), window) != stack_.end();
}

TurnState TurnStateMachine::apply(TurnEvent event) {
    // The stack is moved out and the result moved back in; next returns at least one entry, which
    // state() relies on.
    stack_ = next(std::move(stack_), event);
    return state();
}

std::vector<TurnState> TurnStateMachine::next(std::vector<TurnState> stack, TurnEvent event) {
    if (stack.empty()) stack.push_back(TurnState::PlayerTurn);
    // Opening a window or reassigning the stack can invalidate this reference, so a case may read
    // it before such a call but not after.
    TurnState& turn = stack.front();  // the turn's own state, under every window
    switch (event) {
        case TurnEvent::MoveStarted:
            replaceCurrent(stack, {TurnState::PlayerTurn}, TurnState::PlayerMoving);
            break;
        case TurnEvent::PlayerActionEnded:
            if (!attemptOver(turn)) turn = TurnState::PlayerActionEnded;
            break;
        case TurnEvent::SecurityStarted:
            // Needs PlayerActionEnded on top: with PlayerActionEnded, Paused the event is dropped,
            // and the bots' turn starts only if it is sent again after the window closes.
            replaceCurrent(stack, {TurnState::PlayerActionEnded}, TurnState::SecurityTurn);
            break;
        case TurnEvent::SecurityEnded:
            if (!attemptOver(turn)) turn = TurnState::PlayerTurn;
            break;
        case TurnEvent::PlayerDied:
            // Reported once; an open pause window stays over the defeat until it is closed.
            if (!attemptOver(turn)) turn = TurnState::PlayerDead;
            break;
        case TurnEvent::DefeatFinished:
            // Tests the top, so a defeat still covered by a window does not move on to Leaving.
            if (stack.back() == TurnState::PlayerDead) stack.assign(1, TurnState::Leaving);
            break;
        case TurnEvent::Restart:
            if (choosingAction(stack.back())) stack.assign(1, TurnState::Leaving);
            break;
        case TurnEvent::PauseOpened:
            openWindow(stack, TurnState::Paused);
            break;
        case TurnEvent::PauseClosed:
            closeWindow(stack, TurnState::Paused);
            break;
        case TurnEvent::AlertWindowOpened:
            // Opens only where the player is choosing, hence not over another window, whereas the
            // pause window may open over any state.
            if (choosingAction(stack.back())) openWindow(stack, TurnState::AlertWindow);
            break;
        case TurnEvent::AlertWindowClosed:
            closeWindow(stack, TurnState::AlertWindow);
            break;
        case TurnEvent::InterfaceStarted:
            // Looks at the bottom entry rather than the top, so this screen can open over a pause
            // window, but not once the attempt is over.
            if (!attemptOver(turn)) openWindow(stack, TurnState::LevelScreen);
            break;
        case TurnEvent::InterfaceClosed:
            closeWindow(stack, TurnState::LevelScreen);
            break;
        case TurnEvent::FunctionSelected:
            replaceCurrent(stack, {TurnState::PlayerTurn, TurnState::TacticalView}, TurnState::FunctionSelected);
            break;
        case TurnEvent::SelectionCancelled:
            replaceCurrent(stack, {TurnState::FunctionSelected}, TurnState::TacticalView);
            break;
        case TurnEvent::TacticalOpened:
            replaceCurrent(stack, {TurnState::PlayerTurn, TurnState::FunctionSelected, TurnState::TacticalView},
                           TurnState::TacticalView);
            break;
        case TurnEvent::TacticalClosed:
            replaceCurrent(stack, {TurnState::PlayerTurn, TurnState::FunctionSelected, TurnState::TacticalView},
                           TurnState::PlayerTurn);
            break;
        case TurnEvent::TargetChosen:
            replaceCurrent(stack, {TurnState::FunctionSelected, TurnState::TacticalView}, TurnState::PlayerTurn);
            break;
        case TurnEvent::LevelCompleted:
            // Whichever of completion and defeat arrives first stands, because both count as
            // attemptOver.
            if (!attemptOver(turn)) turn = TurnState::LevelCompleted;
            break;
        case TurnEvent::LevelLeft:
            // Drops open windows as well. Leaving is final: no event moves the bottom entry on
            // from it.
            stack.assign(1, TurnState::Leaving);
            break;
        case TurnEvent::LoadLevelEnd:
            if (!attemptOver(turn)) turn = TurnState::PlayerTurn;
            break;
    }
    return stack;
}

// ---- the consistency check ------------------------------------------------------------------------

void TurnStateMachine::setFaultHandler(FaultHandler handler) { faultHandler() = std::move(handler); }

// Zero means no bound, and tick relies on that to skip the comparison.
float TurnStateMachine::followUpBound(TurnState state) {
    switch (state) {
        case TurnState::PlayerActionEnded: return turn_bounds::kFollowingFrame;
        case TurnState::PlayerMoving:
        case TurnState::SecurityTurn:
        case TurnState::PlayerDead: return turn_bounds::kAnimation;
        case TurnState::Leaving: return turn_bounds::kLeaving;
        default: return 0.f;  // the player's move, a window or the debrief: as long as the player likes
    }
}

std::string TurnStateMachine::stackFault(const std::vector<TurnState>& stack) {
    if (stack.empty()) return "the turn stack is empty";
    if (isWindow(stack.front()))
        return std::string("the turn stack has the window ") + turnStateName(stack.front()) + " at the bottom";
    for (size_t i = 1; i < stack.size(); ++i) {
        if (!isWindow(stack[i]))
            return std::string("the turn state ") + turnStateName(stack[i]) + " lies above the turn's own state";
        // Searches only the windows below index i: for PlayerTurn, Paused, AlertWindow, Paused,
        // the check at i = 3 finds index 1 and reports Paused.
        if (std::find(stack.begin() + 1, stack.begin() + long(i), stack[i]) != stack.begin() + long(i))
            return std::string("the window ") + turnStateName(stack[i]) + " is open twice";
    }
    return {};
}

void TurnStateMachine::tick(float seconds) {
    const FaultHandler& handler = faultHandler();
    // Without a handler nothing is timed: the watched state and its seconds stand still until one
    // is set.
    if (!handler) return;
    // After a report the check rests until the current state differs from the watched one, so a
    // lasting fault is not reported on every frame.
    if (reported_) {
        if (state() == watched_) return;
    } else if (std::string fault = stackFault(stack_); !fault.empty()) {
        reported_ = true;
        handler(fault);
        return;
    }
    // The frame that notices a change only restarts the clock; its own seconds are not counted.
    if (state() != watched_) {
        watched_ = state();
        watchedFor_ = 0.f;
        reported_ = false;
        return;
    }
    watchedFor_ += seconds;
    const float bound = followUpBound(watched_);
    // Reaching the bound exactly is still allowed: a walk is reported on the first frame whose
    // total exceeds 60.
    if (bound <= 0.f || watchedFor_ <= bound) return;
    reported_ = true;
    char line[160];
    std::snprintf(line, sizeof line, "the turn state %s has lasted %.0f s, longer than its bound of %.0f s",
                  turnStateName(watched_), double(watchedFor_), double(bound));
    handler(line);
}
