#pragma once
// The tilesets of one tile map with their loaded images: what texture and which pixel rectangle
// draw a gid. Built once per map and shared by its layers, so re-gidding a tile never reloads an
// image. Textures are loaded through the TextureCache (and so through FileUtils); a tileset whose
// image is missing draws nothing for its tiles.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/data/TmxMap.h"

namespace engine {

class Texture2D;

/// How one gid is drawn. Pixel values are Tiled's: y down, from the image's top-left corner.
struct TMXTileImage {
    Texture2D* texture = nullptr;  // owned by the catalog; null when the image could not be loaded
    Rect rect;                     // source rectangle in texture pixels
    Size drawSize;                 // size on screen (the rect's size, or the grid cell for "grid" render size)
    Vec2 offset;                   // the tileset's <tileoffset>, Tiled's pixels (x right, y down)
};

class TMXTileCatalog {
public:
    /// Loads the images of every tileset of the map. Missing images leave their tiles undrawn.
    static std::shared_ptr<TMXTileCatalog> create(const TmxMap& map);

    /// The drawing of a gid; animated tiles give their first frame. With the diagonal flip bit the
    /// image is a transposed copy of the tileset texture (made on first use), so that every flip
    /// becomes a plain horizontal / vertical mirror of it: `rect` and `drawSize` are then
    /// transposed too. False for 0, unknown gids and tiles whose image failed to load.
    bool lookup(uint32_t gid, TMXTileImage& out) const;
    /// The properties of the tile with this gid (flip bits ignored), or null.
    const ValueMap* propertiesForGid(uint32_t gid) const;
    /// The properties of the tileset called `name`, or null.
    const ValueMap* tilesetProperties(const std::string& name) const;

private:
    struct TilesetEntry {
        TmxTileset info;
        RefPtr<Texture2D> atlas;                 // image tilesets
        std::vector<RefPtr<Texture2D>> images;   // image collections, parallel to info.tiles
        RefPtr<Texture2D> transposedAtlas;       // made when a diagonally flipped tile is drawn
        std::vector<RefPtr<Texture2D>> transposedImages;
        int columns = 0;                         // from the file, or from the loaded image's width
    };
    bool tileImage(const TilesetEntry& entry, int localId, TMXTileImage& out) const;
    bool transpose(TilesetEntry& entry, TMXTileImage& image) const;

    int mapTileWidth_ = 0;
    int mapTileHeight_ = 0;
    mutable std::vector<TilesetEntry> tilesets_;  // sorted by first gid; transposed copies are added lazily
};

}  // namespace engine
