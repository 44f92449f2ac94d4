#pragma once
// Plays a parsed input script frame by frame. The script is a queue in its written order: a framed
// line plays when its frame comes, a `turn` line when the game says it is ready for the player, and
// every line waits for the lines before it. The engine knows no level: the game places a framed
// `node` or `swipe` on the screen, and answers for a `turn` line whether it can play now and what
// events (touches, keys) it becomes.
//
// Frames stay absolute. A framed line that a waiting `turn` line has held past its frame plays on
// the frame after the turn line's own events, and the framed lines of its run (up to the next
// `turn` line) keep their distances from it, so that a tap's up still comes a frame after its down.

#include <cstddef>
#include <functional>
#include <vector>

#include "engine/base/Types.h"
#include "engine/input/InputScript.h"

namespace engine {

/// The game's answer for a `turn` line.
enum class TurnAnswer {
    Wait,   // not the player's turn yet: ask again next frame
    Play,   // the line plays now as the events given, and is done
    Again,  // the events given play now, and the line is asked again after them (a game won drag by drag)
    Never,  // the line can never play (the level ended): the script ends here, quietly
};

/// Answers a `turn` line (its frame set to the current one); fills `events` with absolute frames
/// from that frame on.
using ScriptTurnPlayer = std::function<TurnAnswer(const InputEvent& line, std::vector<InputEvent>& events)>;
/// Where a framed `node` (the tile) or `swipe` (the avatar) lies on the screen; false when nowhere.
using ScriptPlacer = std::function<bool(const InputEvent& line, Vec2& screenPoint)>;

class ScriptPlayer {
public:
    void load(std::vector<InputEvent> events);
    void setPlacer(ScriptPlacer placer) { placer_ = std::move(placer); }
    void setTurnPlayer(ScriptTurnPlayer player) { turnPlayer_ = std::move(player); }

    /// The events to dispatch on `frame`, in order. Call once per frame, frames rising.
    std::vector<InputEvent> due(long frame);

    bool empty() const { return events_.empty(); }
    /// Every line has played, or the script has ended early.
    bool finished() const { return next_ >= events_.size(); }
    bool hasTurnLines() const { return hasTurnLines_; }
    /// The last framed line's frame (0 for none): a script of framed lines alone is over after it.
    long lastWrittenFrame() const;
    /// The frame the last event was given out on (-1: none yet).
    long lastPlayedFrame() const { return lastPlayed_; }
    /// A framed node or swipe that could not be placed; the script has stopped there (null: none).
    const InputEvent* unplaced() const { return stop_ == Stop::Unplaced ? &stopLine_ : nullptr; }
    /// The `turn` line the game answered Never; the script has ended there (null: none).
    const InputEvent* ended() const { return stop_ == Stop::Ended ? &stopLine_ : nullptr; }
    /// The `turn` line now waiting for the game (null: none).
    const InputEvent* waiting() const;

private:
    enum class Stop { None, Unplaced, Ended };
    bool playTurnLine(long frame);
    bool placeFramedLine(const InputEvent& line);
    void delayRunFrom(long earliest);
    void insertInRun(const InputEvent& event);
    void stopAt(Stop why, const InputEvent& line);

    std::vector<InputEvent> events_;
    size_t next_ = 0;
    std::vector<InputEvent> out_;
    ScriptPlacer placer_;
    ScriptTurnPlayer turnPlayer_;
    bool hasTurnLines_ = false;
    long lastPlayed_ = -1;
    Stop stop_ = Stop::None;
    InputEvent stopLine_;
};

}  // namespace engine
