#pragma once
// A level's files, read into a level model without a scene: the tile map, the bots file, the loot
// file and each server's and hub's file, under the file layer's search paths. What a driver of the
// model alone (a test, a benchmark, a level checker, a solver) builds a shipped level with, and the
// set-up a player's record gives a level.

#include <functional>
#include <string>
#include <vector>

#include "game/model/LevelModel.h"
#include "game/model/ProfileRecord.h"

namespace level_files {

// The files of a level: pack, mission, level and sector, each + 1; a server's or hub's file adds its id.
inline constexpr const char* kTileMapFormat = "maps/pack%i/mission%i/level%i/sector%i.tmx";
inline constexpr const char* kBotsFileFormat = "maps/pack%i/mission%i/level%i/sector%i.json";
inline constexpr const char* kLootFileFormat = "maps/pack%i/mission%i/level%i/loot%i.xml";
inline constexpr const char* kServerFileFormat = "maps/pack%i/mission%i/level%i/server%i_%i.xml";
inline constexpr const char* kHubFileFormat = "maps/pack%i/mission%i/level%i/serverhub%i_%i.xml";
/// A mission's network file (pack and mission + 1).
inline constexpr const char* kNetworkFileFormat = "networks/pack%i/mission%i/network.xml";

/// A level file's name from one of the formats above and the 0-based address.
std::string fileName(const char* format, const LevelSetup& setup);
/// A server's or hub's file name (`id` counts 1, 2, 3 ... per kind).
std::string scriptFileName(const char* format, const LevelSetup& setup, int id);

/// The name read, through the file layer, for a shipped level's file name (a designer's level keeps
/// its files elsewhere). Null: the shipped names themselves.
using Locate = std::function<std::string(const std::string& shippedName)>;

/// Reads the bots, loot, server and hub files of the level `model` was built for. A missing bots or
/// loot file is a level without bots or loot; what a file holds that cannot be used goes to `notes`.
void readLevelFiles(LevelModel& model, std::vector<std::string>* notes = nullptr, const Locate& locate = {});

/// Builds `model` for `setup` from its tile map and reads its other files; the avatar has appeared
/// and the level's first look has been taken (its events are dropped). False, with the reason in
/// `error`, when the map cannot be read or has no node layer.
bool load(LevelModel& model, const LevelSetup& setup, std::string* error = nullptr,
          std::vector<std::string>* notes = nullptr, const Locate& locate = {});

/// The same level as `load` builds it, without its bots: what a designer's plain route to the exit is
/// measured on (the paths, pads, loot and servers as the map has them, nobody watching).
bool loadWithoutBots(LevelModel& model, const LevelSetup& setup, std::string* error = nullptr,
                     const Locate& locate = {});

/// The set-up of the record's current level: its address, the loot taken on earlier runs and the
/// functions carried (slots, charges and the upgrade values in force).
LevelSetup setupFromRecord(const ProfileRecord& record);

}  // namespace level_files

/// The same names as the screens that read level files use them.
namespace level_map {
inline constexpr const char* kTileMapFormat = level_files::kTileMapFormat;
inline constexpr const char* kBotsFileFormat = level_files::kBotsFileFormat;
inline constexpr const char* kLootFileFormat = level_files::kLootFileFormat;
inline constexpr const char* kNetworkFileFormat = level_files::kNetworkFileFormat;
inline constexpr const char* kServerFileFormat = level_files::kServerFileFormat;
inline constexpr const char* kHubFileFormat = level_files::kHubFileFormat;
/// A level file's name from one of the formats above and the 0-based address.
std::string levelFileName(const char* format, int pack, int mission, int level, int sector);
}  // namespace level_map
