/*
 * Runs a console's timing as a state machine that takes one transition per update() call. It holds
 * only delays and counts, so the caller looks up the text or device itself, using printed() after
 * each printing step.
 */
#include "game/model/ConsoleSequence.h"

#include <utility>

ConsoleSequence::ConsoleSequence(std::vector<int> delays, int scanDevices)
    : delays_(std::move(delays)), scanDevices_(scanDevices) {
    // printLine indexes delays_ unchecked, so an empty script must never reach State::Print.
    if (delays_.empty()) state_ = State::Finished;  // nothing to show: straight to the end action
}

ConsoleSequence ConsoleSequence::forScript(const std::vector<CONSOLE_INFO>& lines, int scanDevices) {
    std::vector<int> delays;
    delays.reserve(lines.size());
    for (const CONSOLE_INFO& line : lines) delays.push_back(line.delay);
    return ConsoleSequence(std::move(delays), scanDevices);
}

ConsoleSequence::Step ConsoleSequence::update() {
    switch (state_) {
        case State::Print: return printLine();
        case State::Wait: return wait(State::Print);
        case State::ScanEntry: return printScanEntry();
        case State::ScanWait: return wait(State::ScanEntry);
        case State::Finished:
            if (ended_) return Step::None;
            ended_ = true;
            return Step::End;
    }
    return Step::None;
}

ConsoleSequence::Step ConsoleSequence::printLine() {
    printed_ = index_;
    // The last line's delay goes unused, since the state set below then skips State::Wait.
    countdown_ = delays_[size_t(index_)];
    ++index_;
    if (size_t(index_) >= delays_.size()) {
        index_ = 0;
        state_ = scanDevices_ > 0 ? State::ScanEntry : State::Finished;
    } else {
        state_ = State::Wait;
    }
    return Step::PrintLine;
}

ConsoleSequence::Step ConsoleSequence::printScanEntry() {
    printed_ = device_;
    countdown_ = kScanPause;
    ++device_;
    state_ = device_ >= scanDevices_ ? State::Finished : State::ScanWait;
    return Step::PrintScanEntry;
}

// The value taken before the decrease decides: 1 or less ends the wait.
ConsoleSequence::Step ConsoleSequence::wait(State next) {
    // With delay 3, the waits take 3, 2 and 1; the third switches the state, and the next line
    // prints on the following update.
    const int taken = countdown_--;
    if (taken <= 1 || hurried_) state_ = next;
    return Step::None;
}
