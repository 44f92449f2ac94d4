#pragma once
// Timed input events, as replayed from a script (--input) and written by a recording (--record).
//
//   # frame  event   args
//   30      tap     568 320     # down on frame 30, up on frame 31
//   90      down    500 300
//   95      move    560 280
//   100     up      600 250
//   120     key     Escape
//
// Coordinates are design coordinates (origin bottom-left, y up). Comments start with '#'.

#include <string>
#include <vector>

#include "engine/base/Types.h"

namespace engine {

struct InputEvent {
    enum class Kind { Down, Move, Up, Key };
    long frame = 0;
    Kind kind = Kind::Down;
    Vec2 point;       // Down, Move, Up
    std::string key;  // Key: the key's name as SDL_GetKeyName gives it ("Escape", "Left", "A", ...)
};

struct InputScriptResult {
    std::vector<InputEvent> events;  // sorted by frame, stable for equal frames; empty when !ok
    bool ok = true;
    int errorLine = 0;  // 1-based line of the first malformed line
    std::string error;  // one line: "line N: reason"
};

/// Parses a script. A "tap" becomes a Down on its frame and an Up on the next frame.
InputScriptResult parseInputScript(const std::string& text);
/// One line of the script format for an event ("95 move 560 280").
std::string formatInputEvent(const InputEvent& event);

}  // namespace engine
