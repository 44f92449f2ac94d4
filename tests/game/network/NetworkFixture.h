#pragma once
// Small network maps written in the test: rows of characters for the "path" layer ('.' empty, 'D' a
// device pad, '-' a cable along x, '|' a cable along y, '+' a corner piece) and the devices' tiles in
// level order, turned into the TMX text a network map is read from, and read back into the rules'
// pieces: the geometry, the path layer's graph, the devices and their cables.

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/data/TmxMap.h"
#include "game/model/MapGeometry.h"
#include "game/model/NetworkRules.h"
#include "game/model/NodeGraph.h"
#include "game/model/NodeLayer.h"

namespace network_test {

inline int gidFor(char c) {
    switch (c) {
        case 'D': return 1;
        case '-': return 33;
        case '|': return 42;
        case '+': return 37;
        default: return 0;
    }
}

/// The TMX text of a network map: 128 x 64 tiles, the rows as layer "path", one object per device
/// placed on its tile (x = (tile x + 1) * 64, y = (tile y + 1) * 64) with icon gid `level + 1`.
inline std::string networkTmx(const std::vector<std::string>& rows, const std::vector<engine::Vec2>& devices) {
    const size_t width = rows.empty() ? 0 : rows[0].size();
    std::ostringstream t;
    t << "<?xml version=\"1.0\"?>\n<map version=\"1.10\" orientation=\"isometric\" width=\"" << width
      << "\" height=\"" << rows.size() << "\" tilewidth=\"128\" tileheight=\"64\">\n"
      << " <layer name=\"path\" width=\"" << width << "\" height=\"" << rows.size() << "\"><data encoding=\"csv\">\n";
    for (size_t y = 0; y < rows.size(); ++y) {
        for (size_t x = 0; x < width; ++x) t << gidFor(rows[y][x]) << (y + 1 == rows.size() && x + 1 == width ? "" : ",");
        t << "\n";
    }
    t << "</data></layer>\n <objectgroup name=\"devices\">\n";
    for (size_t i = 0; i < devices.size(); ++i)
        t << "  <object id=\"" << i + 1 << "\" gid=\"" << i + 1 << "\" x=\"" << (devices[i].x + 1.f) * 64.f << "\" y=\""
          << (devices[i].y + 1.f) * 64.f << "\" width=\"128\" height=\"128\"/>\n";
    t << " </objectgroup>\n</map>\n";
    return t.str();
}

/// A network map read the way the screen reads it, without the screen.
struct NetworkOnMap {
    engine::TmxMap map;
    MapGeometry geometry;
    std::unique_ptr<GridNodeLayer> layer;
    std::unique_ptr<NodeGraph> graph;
    std::vector<NETWORK_SPOT> spots;
    std::vector<NET_PATH_INFO> cables;
    bool loaded = false;

    /// `folder`: where the map's relative names (its tileset) start, under the resource root.
    explicit NetworkOnMap(const std::string& tmxText, const std::string& folder = "") {
        loaded = bool(map.loadFromString(tmxText, folder));
        geometry = MapGeometry::fromSizes(map.width(), map.height(), float(map.tileWidth()), float(map.tileHeight()));
        const engine::TmxLayer* path = map.layer(network_rules::kPathLayer);
        layer = std::make_unique<GridNodeLayer>(path ? path->width : 0, path ? path->height : 0);
        for (int y = 0; path && y < path->height; ++y)
            for (int x = 0; x < path->width; ++x) layer->setGid(x, y, int(path->gid(x, y)));
        graph = std::make_unique<NodeGraph>(*layer, network_rules::kFirstNodeGid, network_rules::kLastNodeGid,
                                            network_rules::kLastWalkableGid);
        const engine::TmxObjectGroup* group = map.objectGroup(network_rules::kDevicesGroup);
        spots = network_rules::deviceSpots(group ? group->objects : std::vector<engine::ValueMap>{}, geometry);
        cables = network_rules::networkCables(*graph, geometry, spots);
    }
};

}  // namespace network_test
