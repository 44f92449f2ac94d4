/*
 * Runs the hacking game as a state machine driven by frame time, touches and the screen's
 * callbacks. Every state change goes through nextMinigameState, which ignores a step that does not
 * fit, so a late or repeated callback does no harm. During play, update runs the clock and then
 * the scroll, while a drag goes from grab through moveDrag to release, which hands the code to
 * gather if an open slot is under it. The clock and the last slot compete to end the game. Hacked
 * servers are kept apart from the state, in a set that outlives each reset.
 */
#include "game/model/Minigame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

using engine::Vec2;
using namespace minigame_rules;

float minigame_rules::clockSeconds(int pack) {
    return pack <= kLastLongClockPack ? kLongClockSeconds : kShortClockSeconds;
}

Vec2 minigame_rules::gridPosition(int index) {
    // Index 7 is row 2, column 1, so it starts at x = 120 + 245 = 365 and y = 50 + 2 x 95 = 240.
    const int row = index / kColumns, column = index % kColumns;
    return {kFirstColumnX + kColumnStep * float(column), kFirstRowY + kRowStep * float(row)};
}

MinigameState nextMinigameState(MinigameState state, MinigameStep step) {
    using S = MinigameState;
    switch (step) {
        case MinigameStep::Reset:
            // Reset is the one step accepted in every state, so a new game can follow a win, a
            // failure or a game cut short.
            return S::Prepared;
        case MinigameStep::TargetsShown:
            return state == S::Prepared ? S::Appearing : state;
        case MinigameStep::GridShown:
            return state == S::Appearing ? S::Playing : state;
        case MinigameStep::GridShownWithTutorial:
            return state == S::Appearing ? S::Tutorial : state;
        case MinigameStep::TutorialEnded:
            return state == S::Tutorial ? S::Playing : state;
        case MinigameStep::AllGathered:
            // Gathering all and running out of time both need Playing, so whichever comes first
            // settles the game.
            return state == S::Playing ? S::Hacked : state;
        case MinigameStep::TimeUp:
            return state == S::Playing ? S::Failing : state;
        case MinigameStep::FailShown:
            return state == S::Failing ? S::Failed : state;
    }
    return state;
}

const char* minigameEventName(MinigameEventKind kind) {
    switch (kind) {
        case MinigameEventKind::TileWrapped:
            return "TileWrapped";
        case MinigameEventKind::WarningStarted:
            return "WarningStarted";
        case MinigameEventKind::TimeUp:
            return "TimeUp";
        case MinigameEventKind::TileGrabbed:
            return "TileGrabbed";
        case MinigameEventKind::TileReleased:
            return "TileReleased";
        case MinigameEventKind::SlotMatched:
            return "SlotMatched";
        case MinigameEventKind::SlotMismatched:
            return "SlotMismatched";
        case MinigameEventKind::AllGathered:
            return "AllGathered";
        case MinigameEventKind::BypassPaid:
            return "BypassPaid";
        case MinigameEventKind::BypassRefused:
            return "BypassRefused";
    }
    return "?";
}

Minigame::Minigame(CodeDraw draw) : draw_(std::move(draw)) {
    for (int i = 0; i < kGridTiles; ++i) tiles_[size_t(i)] = {gridPosition(i), drawCode()};
    for (int& target : targets_) target = drawCode();
}

// The result is clamped to 1..14 whatever the draw function returns. Without a draw function every
// code is 1.
int Minigame::drawCode() const { return draw_ ? std::clamp(draw_(1, kCodes), 1, kCodes) : 1; }

// ---- the game's course ------------------------------------------------------------------------------

void Minigame::reset(int pack) {
    step(MinigameStep::Reset);
    // Ending the drag here keeps a tile held from the last game from landing in the new one: a
    // later release finds nothing to let go.
    dragging_ = false;
    minutes_ = 0.f;
    seconds_ = clockSeconds(pack);
    gathered_.fill(Slot{});
}

void Minigame::targetsShown() { step(MinigameStep::TargetsShown); }

MinigameState Minigame::gridShown(bool tutorialPending) {
    step(tutorialPending ? MinigameStep::GridShownWithTutorial : MinigameStep::GridShown);
    return state_;
}

void Minigame::tutorialEnded() { step(MinigameStep::TutorialEnded); }

void Minigame::markHacked() {
    // The state is checked so that a callback arriving after a reset cannot mark a server whose
    // game was not won.
    if (state_ == MinigameState::Hacked) hackedServers_.insert(serverId_);
}

void Minigame::failShown() { step(MinigameStep::FailShown); }

// ---- playing ----------------------------------------------------------------------------------------

MinigameEvents Minigame::update(float dt) {
    MinigameEvents events;
    if (state_ != MinigameState::Playing) return events;
    // The clock may end the game here, yet the rest of the frame still runs, so TimeUp can be
    // followed by TileWrapped events in the same list.
    countDown(dt, events);
    if (timerWarning() && !warningShown_) {
        warningShown_ = true;
        events.emplace_back(MinigameEventKind::WarningStarted);
    }
    scroll(dt, events);
    return events;
}

void Minigame::countDown(float dt, MinigameEvents& events) {
    seconds_ -= dt;
    if (minutes_ > 0.f && seconds_ <= 0.f) {
        seconds_ = kSecondsPerMinute;
        minutes_ = std::max(0.f, minutes_ - 1.f);
    }
    // Both parts are set to zero so that a long frame cannot leave a negative clock. The state
    // leaves Playing here, so later updates return early and TimeUp is sent once per game.
    if (minutes_ <= 0.f && seconds_ <= 0.f) {
        minutes_ = 0.f;
        seconds_ = 0.f;
        step(MinigameStep::TimeUp);
        events.emplace_back(MinigameEventKind::TimeUp);
    }
}

void Minigame::scroll(float dt, MinigameEvents& events) {
    for (int i = 0; i < kGridTiles; ++i) {
        Tile& tile = tiles_[size_t(i)];
        tile.position.y += dt * kScrollSpeed;
        // A tile at 425 with a frame of 0.1 s rises 10 units to 435, passes 430 and restarts at
        // exactly -40. The excess is dropped, and a tile wraps at most once per frame however long
        // the frame is.
        if (tile.position.y <= kWrapAboveY) continue;
        tile.position.y = kWrapToY;
        tile.code = drawCode();
        events.emplace_back(MinigameEventKind::TileWrapped, i, tile.code);
    }
}

MinigameEvents Minigame::grab(Vec2 point) {
    MinigameEvents events;
    if (state_ != MinigameState::Playing) return events;
    // Index order is the scan order: rows 0..4, and in each row columns 0..2.
    for (int i = 0; i < kGridTiles; ++i) {
        // Tiles move in the container's coordinates but touches come in screen space, so each
        // centre is converted first. Reaches can overlap: with an unscaled transform, y = 97 is
        // within 50 of rows at 50 and 145, and the lower index wins.
        const Vec2 centre = gridToScreen_.apply(tiles_[size_t(i)].position);
        if (std::fabs(centre.x - point.x) > kGrabReachX || std::fabs(centre.y - point.y) > kGrabReachY) continue;
        dragging_ = true;
        draggedCode_ = tiles_[size_t(i)].code;  // the tile may wrap while dragged; this code stays
        dragPoint_ = point;
        events.emplace_back(MinigameEventKind::TileGrabbed, i, draggedCode_);
        break;
    }
    return events;
}

void Minigame::moveDrag(Vec2 point) {
    if (dragging_ && state_ == MinigameState::Playing) dragPoint_ = point;
}

MinigameEvents Minigame::release() {
    MinigameEvents events;
    if (!dragging_) return events;
    dragging_ = false;
    // The release is reported even after time has run out, so the screen can let go of the tile,
    // but no slot is tried then.
    events.emplace_back(MinigameEventKind::TileReleased);
    if (state_ != MinigameState::Playing) return events;
    // A release brings no point of its own, so the last drag point decides, which is the grab
    // point if the finger never moved.
    const int slot = openSlotAt(dragPoint_);
    if (slot >= 0) gather(slot, events);
    return events;
}

int Minigame::openSlotAt(Vec2 point) const {
    for (int k = 0; k < kSlots; ++k) {
        // Locked slots are skipped, so a matched code cannot be overwritten.
        if (gathered_[size_t(k)].locked) continue;
        // A slot at (200, 300) has its centre at (288, 265). A drop at (330, 300) is 42 and 35
        // away and lands; at x = 338 it is exactly 50 away and misses.
        const Vec2 centre = slotPositions_[size_t(k)] + Vec2(kSlotCentreX, kSlotCentreY);
        if (std::fabs(point.x - centre.x) < kDropReach && std::fabs(point.y - centre.y) < kDropReach) return k;
    }
    return -1;
}

void Minigame::gather(int slot, MinigameEvents& events) {
    Slot& gathered = gathered_[size_t(slot)];
    // The code is stored before the comparison, so a wrong one can still be read from the slot,
    // which stays open for another try.
    gathered.code = draggedCode_;
    if (gathered.code != targets_[size_t(slot)]) {
        events.emplace_back(MinigameEventKind::SlotMismatched, slot, gathered.code);
        return;
    }
    gathered.locked = true;
    events.emplace_back(MinigameEventKind::SlotMatched, slot, gathered.code);
    if (!allLocked()) return;
    // The game is won here, but the server counts as hacked only once markHacked is called.
    step(MinigameStep::AllGathered);
    events.emplace_back(MinigameEventKind::AllGathered);
}

bool Minigame::allLocked() const {
    return std::all_of(gathered_.begin(), gathered_.end(), [](const Slot& s) { return s.locked; });
}

MinigameEvents Minigame::bypass(int bitcoins) {
    MinigameEvents events;
    // Both tests are needed: between the last lock and markHacked the state is already Hacked
    // while the server's flag is still unset.
    if (hacked() || state_ == MinigameState::Hacked) return events;
    if (!bypassAffordable(bitcoins)) {
        events.emplace_back(MinigameEventKind::BypassRefused);
        return events;
    }
    // Only the flag is set: the state stays as it was, and the balance is the caller's to reduce,
    // by the price carried in the event.
    hackedServers_.insert(serverId_);
    events.emplace_back(MinigameEventKind::BypassPaid, -1, kBypassPrice);
    return events;
}

// ---- reading ----------------------------------------------------------------------------------------

void Minigame::setSlotPosition(int slot, Vec2 position) {
    // A slot outside 0..3 is ignored, since the index would otherwise write past the array.
    if (slot >= 0 && slot < kSlots) slotPositions_[size_t(slot)] = position;
}

std::string Minigame::timerText() const {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", int(minutes_), int(seconds_));
    return text;
}

// Truncating as timerText does keeps the two in step: at 9.9 s the text reads 00:09 and the
// warning is on, while at 10.0 s it is still off.
bool Minigame::timerWarning() const { return int(minutes_) == 0 && int(seconds_) <= kWarningSeconds; }
