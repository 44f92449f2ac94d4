/*
 * Stateless rules that turn a tap, a swipe or a key into a move, driven by the fixed tables below.
 * A tap is resolved by building an ordered list of candidates and taking the first match, so the
 * order of the table and of the loops is itself the rule. For swipes, separate functions judge the
 * start, the length and the angle; none calls another.
 */
#include "game/model/PlayerMoves.h"

#include <cmath>

namespace player_moves {

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;

// The eight tiles around a neighbour, in the order the tap test checks them.
constexpr int kAroundCount = 8;
constexpr int kAround[kAroundCount][2] = {
    {-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {-1, 1}, {1, -1}, {1, 1},
};

struct SwipeSector {
    float low, high;  // exclusive
    Direction direction;
};
// The sectors do not overlap, so their order does not affect the result. The gaps between them
// select nothing: 90 degrees has no direction.
constexpr SwipeSector kSwipeSectors[] = {
    {140.f, 160.f, Direction::Left},
    {-45.f, -15.f, Direction::Right},
    {-160.f, -140.f, Direction::Down},
    {15.f, 40.f, Direction::Up},
};

}  // namespace

std::vector<TapCandidate> tapCandidates(const std::vector<engine::Vec2>& neighbours) {
    std::vector<TapCandidate> candidates;
    candidates.reserve(neighbours.size() * (kAroundCount + 1));
    for (size_t i = 0; i < neighbours.size(); ++i)
        for (const auto& step : kAround)
            candidates.push_back(
                {engine::Vec2(neighbours[i].x + float(step[0]), neighbours[i].y + float(step[1])), int(i)});
    // Own tiles come after all surroundings. With neighbours (5,4) and (6,5), a tap on (6,5)
    // already matches the first one's (+1,+1) step and gives (5,4).
    for (size_t i = 0; i < neighbours.size(); ++i) candidates.push_back({neighbours[i], int(i)});
    return candidates;
}

engine::Vec2 tapTarget(const std::vector<engine::Vec2>& neighbours, engine::Vec2 touched) {
    for (const TapCandidate& candidate : tapCandidates(neighbours))
        if (candidate.tile == touched) return neighbours[size_t(candidate.neighbour)];
    return kNoTile;
}

bool swipeStartsNearAvatar(engine::Vec2 start, engine::Vec2 avatar) {
    return std::fabs(start.x - avatar.x) < float(kSwipeReach) && std::fabs(start.y - avatar.y) < float(kSwipeReach);
}

int teleportPartner(int index, int teleportCount) {
    if (index < 0 || index >= kMaxTeleports || index >= teleportCount) return -1;
    // Flipping the lowest bit swaps the two pads of a pair. With three pads, index 2 gives 3,
    // which is not below the count, so the result is -1.
    const int partner = index ^ 1;  // 0 <-> 1, 2 <-> 3
    return partner < teleportCount ? partner : -1;
}

float GetAngleOfLineBetweenTwoPoints(engine::Vec2 a, engine::Vec2 b) {
    // The result lies within -180..180. From (0,0) to (2,1) it is about 26.6, inside the Up
    // sector; two equal points give 0, which is in no sector.
    return float(std::atan2(double(b.y - a.y), double(b.x - a.x)) * kDegreesPerRadian);
}

std::optional<Direction> swipeDirectionForAngle(float degrees) {
    for (const SwipeSector& sector : kSwipeSectors)
        if (degrees > sector.low && degrees < sector.high) return sector.direction;
    return std::nullopt;
}

std::optional<Direction> directionForKey(const std::string& key) {
    if (key == "Left" || key == "A") return Direction::Left;
    if (key == "Right" || key == "D") return Direction::Right;
    if (key == "Up" || key == "W") return Direction::Up;
    if (key == "Down" || key == "S") return Direction::Down;
    return std::nullopt;
}

Direction facingForMove(engine::Vec2 from, engine::Vec2 to) {
    // Two equal tiles also end here and face Down.
    if (to.x == from.x) return from.y > to.y ? Direction::Up : Direction::Down;
    return to.x > from.x ? Direction::Right : Direction::Left;
}

bool beyondSwipeSlop(engine::Vec2 start, engine::Vec2 end) {
    const float dx = end.x - start.x, dy = end.y - start.y;
    // Comparing squares avoids a root. The limit itself counts as a swipe: a travel of (6,8) gives
    // 100 >= 100.
    return dx * dx + dy * dy >= kSwipeSlop * kSwipeSlop;
}

}  // namespace player_moves
