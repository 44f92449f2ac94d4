#pragma once
// A tile map node built from a TMX file (as Tiled saves it): one TMXLayer child per tile layer, in
// the map's draw order (local z = 0, 1, 2 ... bottom first; layers inside groups are flattened),
// and the object groups as value maps. Image layers are drawn as sprites in their place in the
// draw order. Orthogonal and isometric maps are drawn; staggered and hexagonal maps are refused.
//
// The node's content size is the map's pixel size as Tiled computes it (orthogonal: width x tile
// width by height x tile height; isometric: (width + height) / 2 tiles of each size; infinite maps:
// the same for the bounding box of their chunks). Its anchor is (0, 0); children added by the
// game (actors, overlays) draw among the layers by their z order.
//
// Refused maps (unreadable, not TMX, too large, wrong data sizes, unknown encodings, names leaving
// the resource root, unsupported orientations) give null from create() and one verbose line
// naming the file and the fault.

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/data/TmxMap.h"
#include "engine/data/Value.h"
#include "engine/scene/Node.h"
#include "engine/tilemap/TMXLayer.h"
#include "engine/tilemap/TMXObjectGroup.h"
#include "engine/tilemap/TMXTileCatalog.h"

namespace engine {

class TMXTiledMap : public Node {
public:
    /// Loads `tmxFile` through FileUtils (tilesets and images relative to its folder). Null when the
    /// map is refused; `error`, when given, receives the one-line reason.
    static TMXTiledMap* create(const std::string& tmxFile, std::string* error = nullptr);
    /// From TMX text; `resourcePath` is the folder (under the resource root) that relative names
    /// in it start from.
    static TMXTiledMap* createWithXML(const std::string& tmxString, const std::string& resourcePath,
                                      std::string* error = nullptr);
    /// From a map already read.
    static TMXTiledMap* createWithMap(const TmxMap& map, std::string* error = nullptr);
    bool init(const TmxMap& map, std::string* error);
    ~TMXTiledMap() override;

    // --- the map ----------------------------------------------------------------------------------
    /// Size in tiles.
    const Size& getMapSize() const { return mapSize_; }
    /// The grid's tile size in pixels.
    const Size& getTileSize() const { return tileSize_; }
    TmxOrientation getMapOrientation() const { return orientation_; }
    TmxRenderOrder getRenderOrder() const { return renderOrder_; }
    /// The map's pixel size (also the content size).
    Size getMapPixelSize() const { return getContentSize(); }
    /// "backgroundcolor" as written ("#rrggbb" / "#aarrggbb"), empty when none.
    const std::string& getBackgroundColor() const { return backgroundColor_; }
    const ValueMap& getProperties() const { return properties_; }
    /// A map property, or a null value.
    Value getProperty(const std::string& name) const;
    /// The properties of the tile with this gid, or null.
    const ValueMap* getPropertiesForGID(uint32_t gid) const;
    /// The properties of the tileset called `name`, or null.
    const ValueMap* getTilesetProperties(const std::string& name) const;

    // --- layers and object groups -----------------------------------------------------------------
    /// The first tile layer of that name, or null.
    TMXLayer* getLayer(const std::string& layerName) const;
    /// Every tile layer, bottom first.
    const std::vector<TMXLayer*>& getLayers() const { return layers_; }
    /// The first object group of that name, or null.
    TMXObjectGroup* getObjectGroup(const std::string& groupName) const;
    const std::vector<TMXObjectGroup*>& getObjectGroups() const { return objectGroups_; }

    /// Culling of every layer to the visible rectangle (on by default); off to draw the whole map
    /// into a render texture.
    void setCullingEnabled(bool on);

    TMXTiledMap() = default;

private:
    void addImageLayer(const TmxImageLayer& layer, int z);

    Size mapSize_;
    Size tileSize_;
    TmxOrientation orientation_ = TmxOrientation::Orthogonal;
    TmxRenderOrder renderOrder_ = TmxRenderOrder::RightDown;
    std::string backgroundColor_;
    ValueMap properties_;
    std::shared_ptr<TMXTileCatalog> catalog_;
    std::vector<TMXLayer*> layers_;               // children, also retained here
    std::vector<TMXObjectGroup*> objectGroups_;   // retained
};

}  // namespace engine
