#pragma once
// Timed input events, as replayed from a script (--input) and written by a recording (--record).
//
//   # frame  event   args
//   30      tap     568 320     # down on frame 30, up on frame 31
//   90      down    500 300
//   95      move    560 280
//   100     up      600 250
//   120     key     Escape
//   150     node    6,3         # a tap on the tile (6, 3) of the level, wherever the camera is
//   200     swipe   1           # a swipe from the avatar: 0 up-left, 1 down-right, 2 up-right, 3 down-left
//   turn    node    9,6         # as soon as the game is ready for the player, a tap on that tile
//   turn    function 4          # ... the button holding function 4
//   turn    bot     1           # ... a tap on bot 1
//   turn    server  1           # ... a tap on server 1; hub ID taps a hub
//   turn    hack                # ... wins the open hacking screen
//
// Coordinates are design coordinates (origin bottom-left, y up). Comments start with '#'. The engine
// knows no tiles: a node or swipe is turned into touches by whoever can place it on the screen
// (see touchesForNode, touchesForSwipe). A `turn` line has no frame: it is marked as waiting for the
// player's turn, and the game decides when that is and what the line becomes (ScriptPlayer).

#include <string>
#include <vector>

#include "engine/base/Types.h"

namespace engine {

struct InputEvent {
    // Bot, Function, Hub, Server and Hack come only from `turn` lines.
    enum class Kind { Down, Move, Up, Key, Node, Swipe, Bot, Function, Hub, Server, Hack };
    long frame = 0;
    bool waitsForTurn = false;  // a `turn` line: played when the game is ready for the player, not at `frame`
    Kind kind = Kind::Down;
    Vec2 point;       // Down, Move, Up
    std::string key;  // Key: the key's name as SDL_GetKeyName gives it ("Escape", "Left", "A", ...),
                      // spaces written as '_' ("Left_Shift")
    int tileX = 0, tileY = 0;  // Node: the tile, on the avatar's floor
    int direction = 0;         // Swipe: 0 up-left, 1 down-right, 2 up-right, 3 down-left (on screen)
    int id = 0;                // Bot: its place among the level's bots; Function, Hub, Server: its id
    int line = 0;              // the script line the event was read from (0: not from a script)
};

/// The stroke a scripted swipe makes: this long, at these angles (degrees, by direction), which lie
/// inside the sectors the level takes for each direction.
constexpr float kScriptSwipeLength = 80.f;
constexpr int kScriptSwipeDirections = 4;
constexpr float kScriptSwipeDegrees[kScriptSwipeDirections] = {150.f, -30.f, 30.f, -150.f};

/// The latest frame a script line may name. Far past any run (over 500 years at 60 frames a second),
/// and far enough below the largest number that the frames added to it (a swipe's touches, the frames
/// a headless run plays after the script, the delay a `turn` line gives the lines after it) never
/// overflow.
constexpr long kMaxScriptFrame = 1000000000000L;
/// The longest line a script may have, in bytes. Recordings write lines of a few dozen; a longer one is
/// refused with its number before the rest of it is read.
constexpr size_t kMaxScriptLineLength = 4096;

struct InputScriptResult {
    // In the script's order; between two `turn` lines sorted by frame, stable for equal frames. Empty
    // when !ok.
    std::vector<InputEvent> events;
    bool ok = true;
    bool unreadable = false;  // the file could not be read at all (error is then the reason alone)
    int errorLine = 0;  // 1-based line of the first malformed line
    std::string error;  // one line: "line N: reason"
};

/// Parses a script. A "tap" becomes a Down on its frame and an Up on the next frame. Frames are
/// absolute and never go back, `turn` lines or not.
InputScriptResult parseInputScript(const std::string& text);
/// Reads and parses the script file at `path` as parseInputScript does. A path that is not a regular
/// file (a folder, a FIFO, a device) or cannot be read gives `unreadable`.
InputScriptResult readInputScriptFile(const std::string& path);
/// One line of the script format for an event ("95 move 560 280", "turn bot 1").
std::string formatInputEvent(const InputEvent& event);

/// The touches that replay a Node event once its tile is on the screen at `screenPoint`: a tap,
/// down on the event's frame and up on the next.
std::vector<InputEvent> touchesForNode(const InputEvent& node, Vec2 screenPoint);
/// The touches that replay a Swipe event from `start` (the avatar's screen point): down there, a
/// move halfway along the stroke and one to its end on the next two frames, the release on the frame
/// after.
std::vector<InputEvent> touchesForSwipe(const InputEvent& swipe, Vec2 start);

}  // namespace engine
