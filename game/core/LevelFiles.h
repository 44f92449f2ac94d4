#pragma once
// Where a level's files are: its maps, bots, loot, servers and hubs, and its mission's network file.
// The level world reads them; the network map, the challenges and the level checks name them too.

#include <string>

namespace level_map {
// Files of a level (pack, mission, level, sector, each + 1).
inline constexpr const char* kTileMapFormat = "maps/pack%i/mission%i/level%i/sector%i.tmx";
inline constexpr const char* kBotsFileFormat = "maps/pack%i/mission%i/level%i/sector%i.json";
inline constexpr const char* kLootFileFormat = "maps/pack%i/mission%i/level%i/loot%i.xml";
inline constexpr const char* kNetworkFileFormat = "networks/pack%i/mission%i/network.xml";
// Server and hub files: the level's address as above, then the server's or hub's id.
inline constexpr const char* kServerFileFormat = "maps/pack%i/mission%i/level%i/server%i_%i.xml";
inline constexpr const char* kHubFileFormat = "maps/pack%i/mission%i/level%i/serverhub%i_%i.xml";
/// A level file's name from one of the formats above and the 0-based address.
std::string levelFileName(const char* format, int pack, int mission, int level, int sector);
}  // namespace level_map
