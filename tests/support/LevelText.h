#pragma once
// Small levels written in the test: node layers drawn as text (see NodeLayerText.h) and the map
// objects by gid and tile, turned into the TMX text a level file holds (isometric, 128 x 64 tiles,
// objects on tile corners as the level loader reads them).
//
//   const std::string tmx = levelTmx({"N--N", "|..."}, {}, {{ObjectGid::kAvatar, 0, 0}});
//   LevelModel model;
//   model.buildFromString(tmx, LevelSetup{});

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "game/model/BotsFile.h"
#include "game/model/MapGeometry.h"
#include "support/NodeLayerText.h"

namespace level_text {

constexpr int kTileWidth = 128;
constexpr int kTileHeight = 64;

/// A map object: its gid and the tile it stands on.
struct Object {
    int gid;
    int x, y;
};

inline std::string csvLayer(const std::string& name, const std::vector<std::string>& rows, int width, int height) {
    std::string text = "<layer name=\"" + name + "\" width=\"" + std::to_string(width) + "\" height=\"" +
                       std::to_string(height) + "\"><data encoding=\"csv\">\n";
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const char c = y < int(rows.size()) && x < int(rows[size_t(y)].size()) ? rows[size_t(y)][size_t(x)] : '.';
            text += std::to_string(fixtureGid(c));
            if (x + 1 < width || y + 1 < height) text += ',';
        }
        text += '\n';
    }
    return text + "</data></layer>\n";
}

inline std::string objectGroup(const std::string& name, const std::vector<Object>& objects) {
    std::string text = "<objectgroup name=\"" + name + "\">\n";
    int id = 1;
    for (const Object& o : objects) {
        // Objects sit on tile corners: tile (x, y) is the corner ((x + 1) * TH, (y + 1) * TH).
        text += "<object id=\"" + std::to_string(id++) + "\" gid=\"" + std::to_string(o.gid) + "\" x=\"" +
                std::to_string((o.x + 1) * kTileHeight) + "\" y=\"" + std::to_string((o.y + 1) * kTileHeight) +
                "\" width=\"128\" height=\"64\"/>\n";
    }
    return text + "</objectgroup>\n";
}

/// A level's TMX text. `floor1` empty: the level has one floor.
inline std::string levelTmx(const std::vector<std::string>& floor0, const std::vector<std::string>& floor1,
                            const std::vector<Object>& actors, const std::vector<Object>& cameras = {}) {
    int width = 0;
    for (const auto* rows : {&floor0, &floor1})
        for (const std::string& row : *rows) width = std::max(width, int(row.size()));
    const int height = int(std::max(floor0.size(), floor1.size()));
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.10\" orientation=\"isometric\" "
                       "renderorder=\"right-down\" width=\"" + std::to_string(width) + "\" height=\"" +
                       std::to_string(height) + "\" tilewidth=\"128\" tileheight=\"64\" infinite=\"0\">\n";
    text += csvLayer("nodes0", floor0, width, height);
    if (!floor1.empty()) text += csvLayer("nodes1", floor1, width, height);
    text += objectGroup("actors", actors);
    text += objectGroup("cameras", cameras);
    return text + "</map>\n";
}

/// A bot of the given kind walking the route (tiles), as a bots file would give it.
using BotRoute = std::pair<BotType, std::vector<engine::Vec2>>;

/// The bots' records for a level of `geometry`: each route's tiles and the pixel points of their centres.
inline std::vector<BOT_INFO> botInfos(const MapGeometry& geometry, const std::vector<BotRoute>& bots) {
    std::vector<BOT_INFO> infos;
    for (const auto& [type, route] : bots) {
        BOT_INFO info;
        info.type = int(type);
        info.route.tiles = route;
        for (const engine::Vec2& tile : route) info.route.positions.push_back(geometry.tilePixelCoordinateFromTile(tile));
        infos.push_back(info);
    }
    return infos;
}

}  // namespace level_text
