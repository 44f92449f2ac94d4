#pragma once
// The rules of the avatar's own moves that need no map: which joined neighbour a tapped tile
// selects, whether a swipe starts near enough to the avatar, which pad a teleport sends to, how a
// swipe's angle or a key maps to a direction, which way a move faces. The level model applies them
// to its node graphs.

#include <optional>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "game/model/LevelTypes.h"

namespace player_moves {

/// "No tile": what a tap that selects no neighbour returns.
inline const engine::Vec2 kNoTile{-1.f, -1.f};

/// A swipe must start within this many tiles (exclusive) of the avatar on both axes.
constexpr int kSwipeReach = 3;

/// A tile that, when tapped, selects neighbour `neighbour` (an index into the neighbour list).
struct TapCandidate {
    engine::Vec2 tile;
    int neighbour;
};

/// For each neighbour in order its eight surrounding tiles ((x - 1, y), (x + 1, y), (x, y - 1),
/// (x, y + 1), then the four diagonals (-1, -1), (-1, +1), (+1, -1), (+1, +1)); after all of them,
/// each neighbour's own tile. The first candidate equal to the tapped tile decides.
std::vector<TapCandidate> tapCandidates(const std::vector<engine::Vec2>& neighbours);

/// The neighbour a tap on `touched` selects, or kNoTile. Earlier neighbours (in direction order)
/// win where surroundings overlap, even over a later neighbour's own tile.
engine::Vec2 tapTarget(const std::vector<engine::Vec2>& neighbours, engine::Vec2 touched);

/// Whether a swipe starting on tile `start` starts near the avatar's tile.
bool swipeStartsNearAvatar(engine::Vec2 start, engine::Vec2 avatar);

/// Teleports pair in list order: the 1st with the 2nd, the 3rd with the 4th. The partner's index
/// for a pad, or -1 for a pad without partner (a fifth or later pad, or the odd last one).
constexpr int kMaxTeleports = 4;
int teleportPartner(int index, int teleportCount);

/// The angle in degrees (y up) of the line from a to b.
float GetAngleOfLineBetweenTwoPoints(engine::Vec2 a, engine::Vec2 b);

/// The swipe direction of an angle, tested in this order with exclusive bounds:
/// (140, 160) -> Left, (-45, -15) -> Right, (-160, -140) -> Down, (15, 40) -> Up; nothing for any
/// other angle.
std::optional<Direction> swipeDirectionForAngle(float degrees);

/// Keys that move the avatar in the player's turn, matched to the screen directions: Left / A
/// up-left, Right / D down-right, Up / W up-right, Down / S down-left. Nothing for any other key.
std::optional<Direction> directionForKey(const std::string& key);

/// The direction faced by a move from one tile to another: same x, Up towards a smaller y, else
/// Down; otherwise Right towards a larger x, else Left (a diagonal is decided by x alone).
Direction facingForMove(engine::Vec2 from, engine::Vec2 to);

/// A touch that moves less than this (design units) is a tap, never a swipe: fingers and mice
/// wobble a little between press and release.
constexpr float kSwipeSlop = 10.f;
/// Whether a touch from `start` to `end` travelled far enough to be a swipe.
bool beyondSwipeSlop(engine::Vec2 start, engine::Vec2 end);

}  // namespace player_moves
