#pragma once
// One tile layer of a tile map, drawn as batched quads in the order Tiled draws it: orthogonal
// layers in the map's render order (right-down: row by row), isometric layers by screen rows so
// that tiles further down the screen are drawn later. Tiles are aligned as Tiled aligns them: the
// image's bottom-left corner on the bottom-left corner of the cell (orthogonal) or of the
// diamond's bounding box (isometric), moved by the tileset's tile offset; taller tiles grow
// upwards. Flip bits (horizontal, vertical, diagonal) are honoured.
//
// Coordinates: tile coordinates are Tiled's (x = column, y = row, (0, 0) the first tile of the
// data; on isometric maps the top corner). Positions are in the layer's own space, engine style:
// origin at the bottom-left of the map's pixel rectangle, y up. The layer's content size is the
// map's pixel size; its position is the layer offset (Tiled's y flipped).
//
// Single tiles: getTileAt makes a sprite for that tile (on first request) that can be hidden,
// shown, faded, tinted, moved, scaled or given children like any node. The layer draws it in the
// tile's place in the draw order, from the tileset texture, so the batch is kept: its visibility,
// transform, colour and opacity apply, while its image and mirroring always come from the tile's
// gid (the sprite's own flip flags are not used). The layer's opacity and colour cascade to it.
//
// Per frame the layer only walks the cells inside the visible rectangle (the Director's visible
// area) and builds their quads on the stack: nothing is allocated and nothing is kept per tile
// but its gid. Turn culling off to draw a whole map into a render texture larger than the screen.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/data/TmxMap.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/tilemap/TMXTileCatalog.h"

namespace engine {

class Sprite;

/// The rectangle of map tiles a map's pixels cover: the map's size on finite maps; on infinite
/// maps, as Tiled frames them, the bounding box of the 16 x 16-tile chunks that hold tiles (its
/// top-left tile may be negative; the written size when no tile is set).
struct TMXTileFrame {
    int x = 0, y = 0, width = 0, height = 0;
    static TMXTileFrame of(const TmxMap& map);
    /// The pixel size of the frame in the map's orientation.
    Size pixelSize(const TmxMap& map) const;
};

class TMXLayer : public Node {
public:
    /// A layer node for `layer` of `map`, drawn with the catalog's images. Null when the layer's
    /// data does not match its size (the reader refuses such layers; this is a second guard).
    /// `frame` is the map's TMXTileFrame when the caller has it (computed here otherwise).
    static TMXLayer* create(const TmxMap& map, const TmxLayer& layer, std::shared_ptr<TMXTileCatalog> catalog,
                            const TMXTileFrame* frame = nullptr);
    bool init(const TmxMap& map, const TmxLayer& layer, std::shared_ptr<TMXTileCatalog> catalog,
              const TMXTileFrame* frame);
    ~TMXLayer() override;

    // --- description ------------------------------------------------------------------------------
    const std::string& getLayerName() const { return layerName_; }
    /// Size in tiles.
    const Size& getLayerSize() const { return layerSize_; }
    /// The map's tile size in pixels (the grid, not the tileset images).
    const Size& getMapTileSize() const { return mapTileSize_; }
    TmxOrientation getLayerOrientation() const { return orientation_; }
    const ValueMap& getProperties() const { return properties_; }
    /// A layer property, or a null value.
    Value getProperty(const std::string& name) const;
    /// The layer's opacity in the file (0..1); the node's opacity starts as its 255-based value.
    float getLayerOpacity() const { return layerOpacity_; }

    // --- tiles ------------------------------------------------------------------------------------
    /// Whether the tile coordinate (whole numbers) lies on the layer.
    bool containsTile(const Vec2& tile) const;
    /// The gid at a tile without flip bits; 0 for empty cells and tiles outside the layer. When
    /// `flags` is given it receives the flip bits (kTmxFlipped...).
    uint32_t getTileGIDAt(const Vec2& tile, uint32_t* flags = nullptr) const;
    /// Re-gids one tile (flip bits may be passed in `gid` or in `flags`); 0 empties it. A tile
    /// sprite made earlier shows the new tile (and is removed when the gid is 0). Outside the
    /// layer: nothing happens.
    void setTileGID(uint32_t gid, const Vec2& tile);
    void setTileGID(uint32_t gid, const Vec2& tile, uint32_t flags);
    /// Empties one tile (and removes its sprite if one was made).
    void removeTileAt(const Vec2& tile);
    /// The sprite of a tile, made on first request; null for empty cells and tiles outside. It is
    /// anchored at (0, 0) and placed at getPositionAt(tile) moved by the tileset's tile offset. The
    /// sprite is the layer's child: keep a retain if you hold it across a removeTileAt.
    Sprite* getTileAt(const Vec2& tile);
    /// The bottom-left corner, in layer space, of the tile's cell (orthogonal) or of the bounding
    /// box of its diamond (isometric). The cell's centre is this plus half the map tile size.
    /// Isometric maps put the top corner of tile (0, 0) at x = map height x tile width / 2, as
    /// Tiled does; on square maps (the levels) the level geometry's tilePixelCoordinateFromTile
    /// lands one pixel below the centre, a result of its truncations.
    Vec2 getPositionAt(const Vec2& tile) const;
    /// Raw gids (flip bits included), row by row.
    const std::vector<uint32_t>& getTiles() const { return gids_; }

    // --- drawing ----------------------------------------------------------------------------------
    void visit(Renderer& renderer, const AffineTransform& parentTransform) override;
    void draw(Renderer& renderer, const AffineTransform& transform) override;
    /// Tiles drawn by the last draw (after culling); for measurements and tests.
    int getTilesDrawnLastFrame() const { return tilesDrawn_; }
    /// Culling to the Director's visible rectangle; on by default. Off: every tile is drawn (for
    /// rendering a whole map into an image larger than the window). A tile sprite moved far from
    /// its cell is drawn only while its cell is in view.
    void setCullingEnabled(bool on) { culling_ = on; }

    TMXLayer() = default;

    /// Removing a tile sprite from outside (removeFromParent) forgets it; the tile keeps drawing
    /// from the batch.
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildren(bool cleanup = true) override;

private:
    /// Pixels by which any tile of the layer may reach beyond its grid cell (tall tiles, tile
    /// offsets), so that culling keeps every tile that can touch the visible rectangle.
    struct Overhang {
        float left = 0.f, right = 0.f, top = 0.f, bottom = 0.f;
    };
    /// A range of cells in draw order: rows (orthogonal) or screen rows (isometric).
    struct CellRange {
        int firstRow = 0, lastRow = -1;  // inclusive
        float left = 0.f, right = 0.f;   // the rectangle's x span in Tiled pixels (for isometric rows)
        int firstColumn = 0, lastColumn = -1;  // orthogonal columns, inclusive
        bool all = true;
    };

    size_t cellIndex(int x, int y) const { return size_t(y) * size_t(width_) + size_t(x); }
    bool cellOf(const Vec2& tile, int& x, int& y) const;
    /// The grid cell's box in Tiled pixels (y down): left and bottom edges.
    void cellBox(int x, int y, float& left, float& bottom) const;
    /// The tile's quad in layer space (y up), before the node transform.
    bool tileQuad(uint32_t raw, int x, int y, Rect& box, TMXTileImage& image) const;
    void growOverhang(uint32_t raw);
    CellRange visibleCells(const AffineTransform& transform) const;
    void drawCell(Renderer& renderer, const AffineTransform& transform, int x, int y, const Color4B& color);
    void drawTileSprite(Renderer& renderer, const AffineTransform& transform, Sprite* sprite, uint32_t raw);
    void addTileQuad(Renderer& renderer, const AffineTransform& transform, const TMXTileImage& image, uint32_t flags,
                     const Rect& box, const Color4B& color);
    void configureTileSprite(Sprite* sprite, int x, int y);
    Sprite* tileSpriteAt(size_t cell) const { return tileSprites_.empty() ? nullptr : tileSprites_[cell]; }

    std::string layerName_;
    Size layerSize_;
    Size mapTileSize_;
    TmxOrientation orientation_ = TmxOrientation::Orthogonal;
    TmxRenderOrder renderOrder_ = TmxRenderOrder::RightDown;
    int width_ = 0, height_ = 0;
    int mapHeightTiles_ = 0;        // isometric placement starts from the map's written height
    float mapPixelHeight_ = 0.f;   // flips Tiled's y-down pixels into layer space
    int originX_ = 0, originY_ = 0;  // the layer's first tile, counted from the frame's first tile
    float layerOpacity_ = 1.f;
    ValueMap properties_;
    std::shared_ptr<TMXTileCatalog> catalog_;

    std::vector<uint32_t> gids_;        // raw, row by row
    std::vector<Sprite*> tileSprites_;  // per cell, made on demand (empty until the first one)
    size_t tileSpriteCount_ = 0;
    Overhang overhang_;
    bool culling_ = true;
    int tilesDrawn_ = 0;
};

}  // namespace engine
