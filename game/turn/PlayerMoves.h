#pragma once
// The rules of the avatar's own moves that need no map: which joined neighbour a tapped tile
// selects, whether a swipe starts near enough to the avatar, which pad a teleport sends to, how a
// swipe's angle or a key maps to a direction. GameMap applies them to its node graph.

#include <string>
#include <vector>

#include "engine/base/Types.h"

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
/// (140, 160) -> 0, (-45, -15) -> 1, (-160, -140) -> 3, (15, 40) -> 2; -1 for any other angle.
int swipeDirectionForAngle(float degrees);

/// Keys that move the avatar in the player's turn, matched to the screen directions: Left / A
/// up-left (0), Right / D down-right (1), Up / W up-right (2), Down / S down-left (3). -1 for any
/// other key.
int directionForKey(const std::string& key);

}  // namespace player_moves
