#pragma once
// The level's bots data file read into plain records. The file is one JSON object: four totals,
// then for each bot of each kind its route (an array of [x, y] node tiles), its floor ("ground" or
// anything else for the upper floor) and its clockwise flag ("yes" or anything else). The reader
// never trusts the file: a bot whose keys are missing or mistyped, whose floor has no node graph,
// whose route leaves the graph's nodes or holds fewer than two tiles is dropped, and every drop is
// described in one line so that a level maker can see why a bot did not appear.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "game/model/LevelTypes.h"
#include "game/model/MapGeometry.h"

class NodeGraph;

/// A route: node tiles and, in the same order, the map position of each tile's centre.
struct PATH_INFO {
    std::vector<engine::Vec2> tiles;
    std::vector<engine::Vec2> positions;
};

/// One bot as the bots file describes it. For the static kinds route element 0 is the post and
/// element 1 the guarded node; the walking kinds go on with element 0 after the last one.
struct BOT_INFO {
    PATH_INFO route;
    int32_t floor = 0;  // 0 ground, 1 upper floor
    int32_t type = 0;   // a BotType
    bool clockwise = false;  // kept with the bot; nothing depends on it
    int32_t number = 0;      // its number among the file's bots of its kind ("botPatrol2": 2)
};

/// The four kinds of bot, numbered as in the records and in the order the file is read.
enum class BotType : int { Patrol = 0, Vision = 1, Idle = 2, VisionIdle = 3 };
constexpr int kBotTypeCount = 4;
constexpr BotType kBotTypes[kBotTypeCount] = {BotType::Patrol, BotType::Vision, BotType::Idle,
                                              BotType::VisionIdle};

/// The start of every per-bot key of a kind: "botPatrol", "botVision", "botIdle", "botVisionIdle".
const char* botTypePrefix(BotType type);
/// The key holding the number of bots of a kind: "totalBotsPatrol" and so on.
const char* botTypeTotalKey(BotType type);
/// The tag a bot of the kind is kept under on the map (20 to 23).
constexpr int botTypeTag(BotType type) { return ActorTag::kBotPatrol + static_cast<int>(type); }

/// No level needs more bots of one kind than this; a larger total is cut here, so a damaged
/// total cannot make the reader loop for ever.
constexpr std::size_t kMaxBotsPerType = 256;

/// The bots of a bots file, in the order patrol 1..n, vision 1..n, static 1..n, static vision 1..n.
/// `floors` holds the node graph of each floor (null for a floor the level does not have). Every bot
/// dropped and every fault of the file as a whole adds one line to `problems` (when not null).
std::vector<BOT_INFO> readBotsFile(const std::string& jsonText, const MapGeometry& geometry,
                                   const std::array<const NodeGraph*, kFloorCount>& floors,
                                   std::vector<std::string>* problems);
