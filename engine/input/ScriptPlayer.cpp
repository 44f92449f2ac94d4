#include "engine/input/ScriptPlayer.h"

#include <algorithm>

namespace engine {

namespace {

bool isTurnLine(const InputEvent& event) { return event.waitsForTurn; }

}  // namespace

void ScriptPlayer::load(std::vector<InputEvent> events) {
    events_ = std::move(events);
    next_ = 0;
    hasTurnLines_ = std::any_of(events_.begin(), events_.end(), isTurnLine);
    lastPlayed_ = -1;
    stop_ = Stop::None;
}

long ScriptPlayer::lastWrittenFrame() const {
    for (auto it = events_.rbegin(); it != events_.rend(); ++it)
        if (!it->waitsForTurn) return it->frame;
    return 0;
}

const InputEvent* ScriptPlayer::waiting() const {
    return next_ < events_.size() && events_[next_].waitsForTurn ? &events_[next_] : nullptr;
}

std::vector<InputEvent> ScriptPlayer::due(long frame) {
    out_.clear();
    while (next_ < events_.size()) {
        if (events_[next_].waitsForTurn) {
            if (!playTurnLine(frame)) break;
            continue;
        }
        if (events_[next_].frame > frame) break;
        InputEvent event = events_[next_++];
        event.frame = frame;
        if (event.kind == InputEvent::Kind::Node || event.kind == InputEvent::Kind::Swipe) {
            if (!placeFramedLine(event)) break;
            continue;
        }
        out_.push_back(event);
        lastPlayed_ = frame;
    }
    return out_;
}

// A turn line is asked no sooner than the frame after the last event given out, so that the game
// has taken that event before it says whether the player's turn has come again.
bool ScriptPlayer::playTurnLine(long frame) {
    if (frame <= lastPlayed_) return false;
    InputEvent line = events_[next_];
    line.frame = frame;
    std::vector<InputEvent> produced;
    const TurnAnswer answer = turnPlayer_ ? turnPlayer_(line, produced) : TurnAnswer::Never;
    if (answer == TurnAnswer::Wait) return false;
    if (answer == TurnAnswer::Never) {
        stopAt(Stop::Ended, line);
        return false;
    }
    // Ahead of everything still queued (the line itself, when it is asked again), in frame order.
    std::stable_sort(produced.begin(), produced.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.frame < b.frame; });
    if (answer == TurnAnswer::Play) {
        ++next_;
        delayRunFrom(produced.empty() ? frame : produced.back().frame + 1);
    }
    for (InputEvent& event : produced) event.line = line.line;
    events_.insert(events_.begin() + long(next_), produced.begin(), produced.end());
    return true;
}

// The framed lines after a turn line that played, when the first of them would come before `earliest`
// (the frame after the turn line's own events), move as late as it is, up to the next turn line.
void ScriptPlayer::delayRunFrom(long earliest) {
    if (next_ >= events_.size() || events_[next_].waitsForTurn) return;
    const long late = earliest - events_[next_].frame;
    if (late <= 0) return;
    for (size_t i = next_; i < events_.size() && !events_[i].waitsForTurn; ++i) events_[i].frame += late;
}

bool ScriptPlayer::placeFramedLine(const InputEvent& line) {
    Vec2 point;
    if (!placer_ || !placer_(line, point)) {
        stopAt(Stop::Unplaced, line);
        return false;
    }
    const std::vector<InputEvent> touches =
        line.kind == InputEvent::Kind::Node ? touchesForNode(line, point) : touchesForSwipe(line, point);
    for (const InputEvent& touch : touches) insertInRun(touch);
    return true;
}

// Each touch goes ahead of the run's events of its frame, as a tap's up does, and never past the
// next turn line.
void ScriptPlayer::insertInRun(const InputEvent& event) {
    const auto begin = events_.begin() + long(next_);
    const auto runEnd = std::find_if(begin, events_.end(), isTurnLine);
    const auto at = std::lower_bound(begin, runEnd, event.frame,
                                     [](const InputEvent& e, long frame) { return e.frame < frame; });
    events_.insert(at, event);
}

void ScriptPlayer::stopAt(Stop why, const InputEvent& line) {
    stop_ = why;
    stopLine_ = line;
    next_ = events_.size();
}

}  // namespace engine
