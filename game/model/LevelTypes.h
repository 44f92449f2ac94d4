#pragma once
// The small vocabulary of a level shared by its rules and its scene: directions, the tags under which
// map actors are kept, exit types and the gids of the map's objects. The numbers are those of the
// level files, the save file and the node tags; in code they are named.

#include <optional>

/// Directions, shared by moves, facing, vision and functions. On screen: Left is up-left (x - 1),
/// Right down-right (x + 1), Up up-right (y - 1), Down down-left (y + 1).
enum class Direction : int { Left = 0, Right = 1, Up = 2, Down = 3 };
constexpr int kDirectionCount = 4;
constexpr Direction kDirections[kDirectionCount] = {Direction::Left, Direction::Right, Direction::Up,
                                                    Direction::Down};

constexpr int directionIndex(Direction direction) { return static_cast<int>(direction); }
/// The direction numbered 0..3, or nothing for any other number.
inline std::optional<Direction> directionFromIndex(int index) {
    if (index < 0 || index >= kDirectionCount) return std::nullopt;
    return static_cast<Direction>(index);
}
/// The step of a direction along x and y, in tiles.
constexpr int directionStepX(Direction d) { return d == Direction::Left ? -1 : d == Direction::Right ? 1 : 0; }
constexpr int directionStepY(Direction d) { return d == Direction::Up ? -1 : d == Direction::Down ? 1 : 0; }

/// The kind under which every map actor is kept (and added to the tile map as its node tag).
namespace ActorTag {
constexpr int kAvatar = 0;
constexpr int kTeleport = 1;
constexpr int kExit = 2;
constexpr int kServer = 5;
constexpr int kServerHub = 6;
constexpr int kFirstLoot = 7;
constexpr int kLastLoot = 10;
constexpr int kFirstServerHubKey = 11;
constexpr int kLastServerHubKey = 15;
constexpr int kAlertSwitch = 16;
constexpr int kTurnSkip = 17;
constexpr int kFunctionTutorial = 18;
constexpr int kBotPatrol = 20;
constexpr int kBotVision = 21;
constexpr int kBotStatic = 22;
constexpr int kBotStaticVision = 23;
constexpr int kAmbientParticles = 25;

constexpr bool isLoot(int tag) { return tag >= kFirstLoot && tag <= kLastLoot; }
constexpr bool isServerHubKey(int tag) { return tag >= kFirstServerHubKey && tag <= kLastServerHubKey; }
constexpr bool isBot(int tag) { return tag >= kBotPatrol && tag <= kBotStaticVision; }
}  // namespace ActorTag

/// Gids of the objects of the "actors" and "cameras" groups.
namespace ObjectGid {
constexpr int kAvatar = 51;
constexpr int kServer = 52;
constexpr int kExitLevel = 53;
constexpr int kTeleport = 55;
constexpr int kExitMission = 56;
constexpr int kLootBitcoin = 57;
constexpr int kLootWallpaper = 58;
constexpr int kCameraLock = 59;  // in "cameras"
constexpr int kFunctionTutorial = 60;
constexpr int kServerHub = 65;
constexpr int kFirstHubKey = 66;  // 66, 67, 68: keys of kind 12, 13, 14
constexpr int kLastHubKey = 68;
constexpr int kAlertSwitchOn = 69;
constexpr int kAlertSwitchOff = 70;
constexpr int kTurnSkip = 71;
constexpr int kExitLevelMirrored = 73;
constexpr int kExitMissionMirrored = 74;
constexpr int kAmbientParticles = 75;
}  // namespace ObjectGid

/// The kinds of loot and of server hub keys, as tags.
constexpr int kLootKindBitcoin = 9;
constexpr int kLootKindWallpaper = 8;
constexpr int kFirstHubKeyKind = 12;
/// A loot shows one timer pip per move it lies on the map, at most this many.
constexpr int kLootMaxPips = 8;

/// What reaching an exit ends: its type is the gid it was made from (53 and 73 end a level, 56 and
/// 74 the mission).
enum class ExitType : int {
    Level = ObjectGid::kExitLevel,
    Mission = ObjectGid::kExitMission,
    LevelMirrored = ObjectGid::kExitLevelMirrored,
    MissionMirrored = ObjectGid::kExitMissionMirrored,
};
/// The exit type of a gid, or nothing when the gid is not an exit's.
inline std::optional<ExitType> exitTypeFromGid(int gid) {
    switch (gid) {
        case ObjectGid::kExitLevel:
        case ObjectGid::kExitMission:
        case ObjectGid::kExitLevelMirrored:
        case ObjectGid::kExitMissionMirrored:
            return static_cast<ExitType>(gid);
        default:
            return std::nullopt;
    }
}
constexpr int exitTypeGid(ExitType type) { return static_cast<int>(type); }
constexpr bool endsMission(ExitType type) { return type == ExitType::Mission || type == ExitType::MissionMirrored; }

/// Floors: each has its own node layer and node graph.
constexpr int kFloorCount = 2;
