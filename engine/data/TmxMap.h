#pragma once
// TMX tile maps as Tiled 1.x saves them, read into plain data. Nothing here draws: the tile-map
// node builds its sprites from this model.
//
// What is kept: map attributes and properties; tilesets (embedded or external .tsx) with image,
// margin, spacing, columns, tile offset, per-tile images, properties, animations and collision
// shapes; tile layers (XML, CSV, base64, base64 + zlib / gzip / zstd; chunks of infinite maps);
// image layers; object groups whose objects are string-keyed value maps; group layers, flattened
// into their children. Object templates (.tx) are merged into the objects that use them. Wang sets,
// terrain types and editor settings are editor aids and are skipped.
//
// What is refused, with one error line and an empty map: text that is not XML or has no <map>
// root; an unknown orientation, encoding or compression; a map or layer of more than
// kTmxMaxSide x kTmxMaxSide tiles; layer data whose tile count differs from width x height;
// corrupt compressed data; a missing or unreadable external tileset; a file name that leaves the
// resource root. Descriptive attributes that cannot be read (opacity, offsets, object coordinates,
// points, property values) take their defaults instead.
//
// Coordinates are Tiled's: tile (0, 0) is the first tile of the data, x to the right (columns),
// y downwards (rows); object x / y are the raw values of the file, in pixels with y down (on
// isometric maps, in Tiled's isometric object space). The engine's y-up conversion is the
// tile-map node's business.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/data/Value.h"

namespace engine {

// ---- Limits ----

/// Largest width and height, in tiles, of a map or a layer.
constexpr int kTmxMaxSide = 1024;
/// Largest number of tiles of all layers of one map together (64 MB of gids), so that many
/// well-compressed layers cannot add up to a memory bomb either.
constexpr int64_t kTmxMaxTotalTiles = int64_t(16) * 1024 * 1024;
/// Deepest nesting of <group> layers and of class-typed properties.
constexpr int kTmxMaxNesting = 64;

// ---- Gids and flip bits ----

/// The high bits of a gid as Tiled stores them in layer data and tile objects.
constexpr uint32_t kTmxFlippedHorizontally = 0x80000000u;
constexpr uint32_t kTmxFlippedVertically = 0x40000000u;
constexpr uint32_t kTmxFlippedDiagonally = 0x20000000u;
constexpr uint32_t kTmxRotatedHexagonal120 = 0x10000000u;
constexpr uint32_t kTmxFlipMask =
    kTmxFlippedHorizontally | kTmxFlippedVertically | kTmxFlippedDiagonally | kTmxRotatedHexagonal120;

/// A gid split into the tile id and its flip bits.
struct TmxGid {
    uint32_t gid = 0;    // 0 is an empty cell
    uint32_t flags = 0;  // a combination of the kTmx... bits above
    bool flippedHorizontally() const { return (flags & kTmxFlippedHorizontally) != 0; }
    bool flippedVertically() const { return (flags & kTmxFlippedVertically) != 0; }
    bool flippedDiagonally() const { return (flags & kTmxFlippedDiagonally) != 0; }
    bool rotatedHexagonal120() const { return (flags & kTmxRotatedHexagonal120) != 0; }
};

inline TmxGid splitGid(uint32_t raw) { return {raw & ~kTmxFlipMask, raw & kTmxFlipMask}; }

// ---- Shared parts ----

enum class TmxOrientation { Orthogonal, Isometric, Staggered, Hexagonal };
enum class TmxRenderOrder { RightDown, RightUp, LeftDown, LeftUp };

/// An image of a tileset, a tile of an image collection, or an image layer.
struct TmxImage {
    /// The name to open through FileUtils: resolved against the folder of the file that names it
    /// and normalised ("maps/tiles/floor.png"); empty when there is no image or the name was
    /// refused (absolute, or leaving the resource root).
    std::string source;
    std::string sourceAsWritten;
    int width = 0;   // as written; 0 when the file does not say
    int height = 0;
    std::string transparentColor;  // "trans", e.g. "ff00ff"; empty when none
    std::string format;            // of embedded image data
    std::vector<uint8_t> data;     // embedded image bytes (base64 decoded), rarely used

    bool empty() const { return sourceAsWritten.empty() && data.empty(); }
};

/// Properties as typed values: int and object as Integer, float as Real, bool as Bool, string,
/// color ("#AARRGGBB" as written) and file (as written, relative to its file) as String, class as
/// a Dict of its members.
using TmxProperties = ValueMap;

/// Attributes every kind of layer has. For a layer inside groups they are already combined with
/// those of its groups: offsets and parallax factors add up / multiply, opacity and tint multiply,
/// and the layer is visible only when every group is.
struct TmxLayerInfo {
    int id = 0;
    std::string name;
    std::string className;
    /// Names of the enclosing groups, outermost first, joined by '/'; empty at top level.
    std::string groupPath;
    bool visible = true;
    float opacity = 1.f;
    float offsetX = 0.f;
    float offsetY = 0.f;
    float parallaxX = 1.f;
    float parallaxY = 1.f;
    Color4B tint;  // white when none
    bool locked = false;
    TmxProperties properties;  // the layer's own; groups' properties are not inherited
};

// ---- Tilesets ----

struct TmxAnimationFrame {
    int tileId = 0;      // local id in the same tileset
    int durationMs = 0;
};

/// A tile that the tileset describes individually (only those; others have no entry).
struct TmxTile {
    int id = 0;  // local id
    std::string type;  // "type" or, from Tiled 1.9 on, "class"
    float probability = 1.f;
    TmxImage image;  // image-collection tilesets
    /// Sub-rectangle of the image (Tiled 1.9+); width / height 0 means the whole image.
    int x = 0, y = 0, width = 0, height = 0;
    TmxProperties properties;
    std::vector<TmxAnimationFrame> animation;
    std::vector<ValueMap> collisionObjects;  // objects of the tile's <objectgroup>, as in object groups
};

struct TmxTileset {
    uint32_t firstGid = 1;
    /// Name of the external .tsx the tileset came from (resolved like images); empty when embedded.
    std::string source;
    std::string name;
    std::string className;
    int tileWidth = 0;
    int tileHeight = 0;
    int spacing = 0;
    int margin = 0;
    int tileCount = 0;  // as written; computed from the image size when absent and known
    int columns = 0;    // as written; computed from the image width when absent and known; 0 for collections
    int tileOffsetX = 0;  // <tileoffset>: pixels added when drawing each tile
    int tileOffsetY = 0;
    std::string objectAlignment;  // "unspecified" when absent
    std::string tileRenderSize;   // "tile" or "grid"
    std::string fillMode;         // "stretch" or "preserve-aspect-fit"
    std::string gridOrientation;  // <grid>: "orthogonal" or "isometric"
    int gridWidth = 0;
    int gridHeight = 0;
    TmxImage image;  // empty for image collections
    TmxProperties properties;
    std::vector<TmxTile> tiles;  // sorted by id

    bool isImageCollection() const { return image.empty(); }
    /// The tile's own description, or null.
    const TmxTile* findTile(int localId) const;
    /// The image of a local tile: the tileset image, or the tile's own image in a collection.
    const TmxImage* imageForTile(int localId) const;
    /// The pixel rectangle (y down, from the image's top-left) of a local tile in the tileset image.
    /// Uses `columns`, or, when the file gave none, `imageWidth` (for example the loaded texture's).
    /// False for collections and ids beyond the tileset.
    bool tileRect(int localId, Rect& out, int imageWidth = 0) const;
    /// Number of tile columns an image of this width holds with this margin and spacing.
    int columnsForImageWidth(int imageWidth) const;
};

// ---- Layers ----

/// A tile layer. On infinite maps the layer covers the bounding box of its chunks, whose top-left
/// tile is (originX, originY) in map tile coordinates; on finite maps the origin is (0, 0).
struct TmxLayer : TmxLayerInfo {
    int width = 0;
    int height = 0;
    int originX = 0;
    int originY = 0;
    /// Raw gids, row by row, flip bits included.
    std::vector<uint32_t> tiles;

    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    /// The raw gid at a layer tile (flip bits included); 0 outside the layer.
    uint32_t rawGid(int x, int y) const { return contains(x, y) ? tiles[size_t(y) * size_t(width) + size_t(x)] : 0; }
    /// The gid without flip bits; 0 outside the layer and on empty cells.
    uint32_t gid(int x, int y) const { return rawGid(x, y) & ~kTmxFlipMask; }
    /// The flip bits at a layer tile.
    uint32_t flipFlags(int x, int y) const { return rawGid(x, y) & kTmxFlipMask; }
    TmxGid gidAndFlags(int x, int y) const { return splitGid(rawGid(x, y)); }
};

struct TmxImageLayer : TmxLayerInfo {
    float x = 0.f;
    float y = 0.f;
    bool repeatX = false;
    bool repeatY = false;
    TmxImage image;
};

/// An object group. Each object is a value map holding:
///   "id" (Integer), "name", "type", "class" (String; "type" and "class" both hold whichever of the
///   two attributes the file wrote), "x", "y", "width", "height", "rotation" (Real, raw file values),
///   "visible" (Bool) — always present, with Tiled's defaults when not written;
///   "gid" (Integer, without flip bits) and "flippedHorizontally" / "flippedVertically" /
///   "flippedDiagonally" (Bool, only when set) — tile objects only;
///   "template" (String, as written) — objects made from a template;
///   "ellipse" / "point" (Bool true) — those shapes only;
///   "points" (polygon) / "polylinePoints" (polyline) — Array of Dicts {"x", "y"} (Real), relative
///   to the object's position;
///   "text" (String) and "textAttributes" (Dict of the <text> attributes as written) — text objects;
///   every custom property under its own name, except that a property named like one of the keys
///   above never replaces it.
struct TmxObjectGroup : TmxLayerInfo {
    std::string color;      // as written, e.g. "#a0a0a4"
    std::string drawOrder;  // "topdown" (default) or "index"
    std::vector<ValueMap> objects;  // in file order

    /// The first object with this "name", or null.
    const ValueMap* findObject(const std::string& name) const;
};

/// One entry of the map's draw order: which list and which index in it.
struct TmxDrawItem {
    enum class Kind { TileLayer, ImageLayer, ObjectGroup };
    Kind kind = Kind::TileLayer;
    size_t index = 0;
};

// ---- Map ----

/// Reads a file of the map's resources (external tilesets, templates) by its resolved name.
/// Returns false when the file is missing. The default goes through FileUtils.
using TmxFileReader = std::function<bool(const std::string& name, std::string& text)>;

struct TmxLoadResult {
    bool ok = false;
    std::string error;  // one line naming the file and the fault; empty on success
    explicit operator bool() const { return ok; }
};

class TmxMap {
public:
    /// Loads a map through FileUtils; tilesets and templates are resolved relative to its folder.
    /// On failure the map is left empty and the error is also logged as a verbose line.
    TmxLoadResult loadFromFile(const std::string& name, const TmxFileReader& readFile = {});
    /// Loads a map from its text; `baseDir` is the folder (under the resource root, "" for the root
    /// itself) that relative names in it start from.
    TmxLoadResult loadFromString(const std::string& text, const std::string& baseDir,
                                 const TmxFileReader& readFile = {});

    TmxOrientation orientation() const { return orientation_; }
    TmxRenderOrder renderOrder() const { return renderOrder_; }
    /// Size in tiles as written (for infinite maps, the size Tiled last showed).
    int width() const { return width_; }
    int height() const { return height_; }
    int tileWidth() const { return tileWidth_; }
    int tileHeight() const { return tileHeight_; }
    bool infinite() const { return infinite_; }
    // Staggered and hexagonal maps (kept as data; the game draws orthogonal and isometric maps).
    int hexSideLength() const { return hexSideLength_; }
    char staggerAxis() const { return staggerAxis_; }               // 'x' or 'y'
    const std::string& staggerIndex() const { return staggerIndex_; }  // "odd" or "even"
    const std::string& backgroundColor() const { return backgroundColor_; }
    const std::string& version() const { return version_; }
    const std::string& tiledVersion() const { return tiledVersion_; }
    const std::string& className() const { return className_; }
    const TmxProperties& properties() const { return properties_; }

    /// Sorted by firstGid.
    const std::vector<TmxTileset>& tilesets() const { return tilesets_; }
    /// The tileset holding a gid (flip bits are ignored) and the tile's local id in it. False for
    /// 0, for gids below every tileset and for ids beyond an image tileset's tile count.
    bool tileForGid(uint32_t gid, const TmxTileset*& tileset, int& localId) const;

    /// Tile layers, image layers and object groups, each in draw order (groups flattened).
    const std::vector<TmxLayer>& layers() const { return layers_; }
    const std::vector<TmxImageLayer>& imageLayers() const { return imageLayers_; }
    const std::vector<TmxObjectGroup>& objectGroups() const { return objectGroups_; }
    /// The order in which all of them are drawn, bottom first.
    const std::vector<TmxDrawItem>& drawOrder() const { return drawOrder_; }
    /// The first tile layer / object group / image layer of that name, or null.
    const TmxLayer* layer(const std::string& name) const;
    TmxLayer* layer(const std::string& name);
    const TmxObjectGroup* objectGroup(const std::string& name) const;
    const TmxImageLayer* imageLayer(const std::string& name) const;

private:
    friend class TmxLoader;
    void clear();

    TmxOrientation orientation_ = TmxOrientation::Orthogonal;
    TmxRenderOrder renderOrder_ = TmxRenderOrder::RightDown;
    int width_ = 0;
    int height_ = 0;
    int tileWidth_ = 0;
    int tileHeight_ = 0;
    bool infinite_ = false;
    int hexSideLength_ = 0;
    char staggerAxis_ = 'y';
    std::string staggerIndex_ = "odd";
    std::string backgroundColor_;
    std::string version_;
    std::string tiledVersion_;
    std::string className_;
    TmxProperties properties_;
    std::vector<TmxTileset> tilesets_;
    std::vector<TmxLayer> layers_;
    std::vector<TmxImageLayer> imageLayers_;
    std::vector<TmxObjectGroup> objectGroups_;
    std::vector<TmxDrawItem> drawOrder_;
};

}  // namespace engine
