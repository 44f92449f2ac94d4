#pragma once
// Whole turns of a level, played on the level model alone in the order the level scene plays their
// phases: the player's action (a move, a function, the teleport, a server's hack, a hub's keys), and
// for a move or the teleport the security turn after it. What a driver without a scene (a test, a
// benchmark, a level checker, a solver) calls; each returns every event of the turn, in order.
//
// A hacking game tests the player's skill, not the level: a driver gives its outcome, won or lost.

#include "engine/base/Types.h"
#include "game/model/LevelModel.h"

namespace level_turns {

/// A move to the joined neighbour `tile` (as a tap on it chooses), a pad's jump when it lands on one,
/// and the security turn. Empty when the move is not legal now.
LevelEvents move(LevelModel& model, engine::Vec2 tile);
/// Function `function` (not the teleport) used on the target at `tile`: a node for the block, a
/// bot's node for the others. Its targets are found as the scene's targeting finds them; no turn
/// passes. Empty when the function may not be used or nothing it can reach is there.
LevelEvents useFunction(LevelModel& model, int function, engine::Vec2 tile);
/// The teleport function to `tile`, and the security turn: the teleport is the turn's move. Empty
/// when the teleport may not be used or `tile` is no destination.
LevelEvents teleport(LevelModel& model, engine::Vec2 tile);
/// The hacking game of server `actor`, beside the avatar, `won` or lost: won, the server is taken
/// and its script played, each step's rule at once (a cable repaired, a loot shown); lost, the alert
/// rises. Empty when the server is not offered now.
LevelEvents hackServer(LevelModel& model, int actor, bool won);
/// A touch of hub `actor` beside the avatar: its shape lights, and the keys waiting are delivered,
/// each opening the next stage, whose script is played at once. Empty when the hub is not offered.
LevelEvents touchHub(LevelModel& model, int actor);
/// One security turn: the detection look, the bots' steps, the after-move look.
LevelEvents securityTurn(LevelModel& model);

}  // namespace level_turns
