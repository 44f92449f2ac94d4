#pragma once
// Where an input script's level lines land, and when its `turn` lines play.
//
// `node X,Y` and `swipe DIR` land on the running level's tiles and avatar, wherever the camera has
// moved them; without a running level they land nowhere and the replay stops at that line.
//
// A `turn` line plays once the level is ready for the player: the level scene is in the player's
// turn (or a function waits for its target, or the tactical view is open), nothing of the turn is in
// flight (GameMap::actionInFlight), the level world is in normal play (or shows the movement
// tutorial), and the camera is still (a tile's screen point found then holds while the touch lasts). `turn hack` waits instead for the hacking screen's game to be played, and wins it drag
// by drag: the grid tile showing the code the first open slot wants goes into that slot. A line
// waits while no level runs; it can never play once the level is completed or the avatar has left
// through the exit, once a hacking game is lost, or when no slot holds the function it names, and
// when it names no bot, server or hub of the level.

#include <vector>

#include "engine/input/InputScript.h"
#include "engine/input/ScriptPlayer.h"

class Gameplay;
class ServerInterface;

namespace script_targets {

/// Hands the application the running level's tile and avatar screen points for scripted lines, and
/// the answer for `turn` lines.
void install();

/// The answer for a `turn` line (its frame the current one) on `level` (null: no level runs), with
/// the events it becomes from that frame on.
engine::TurnAnswer answerTurn(const Gameplay* level, const engine::InputEvent& line, std::vector<engine::InputEvent>& events);

/// Where a touch grabs the hacking screen's grid tile `index` (world space, as touches come).
engine::Vec2 gridTilePoint(const ServerInterface& screen, int index);
/// Where a tile dragged into the hacking screen's gathered slot `slot` lands (world space).
engine::Vec2 slotDropPoint(const ServerInterface& screen, int slot);

}  // namespace script_targets
