// Reading a TMX map (and its .tsx tilesets and .tx templates) into the TmxMap model.
//
// Structural content (map and tile sizes, gids, layer data, tileset files) must be right or the map
// is refused with one error line; descriptive attributes that cannot be read take their defaults.

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>

#include "engine/base/Log.h"
#include "engine/data/Codec.h"
#include "engine/data/ResourceName.h"
#include "engine/data/TextNumbers.h"
#include "engine/data/TmxMap.h"
#include "engine/data/TmxTileData.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {

// ---- Reading attributes and text ----

bool isNamed(const pugi::xml_node& node, const char* name) { return std::strcmp(node.name(), name) == 0; }

std::string textOf(const pugi::xml_node& node) {
    std::string text;
    for (const pugi::xml_node& child : node.children())
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) text += child.value();
    return text;
}

// A null node has no attributes in pugixml, so the result is def for a missing element as well and
// callers can pass node.child(...) unchecked. An attribute that is present but empty gives "", not
// def.
std::string stringAttr(const pugi::xml_node& node, const char* name, const char* def = "") {
    const pugi::xml_attribute attr = node.attribute(name);
    return attr ? attr.value() : def;
}

// Gives def for a missing attribute, for text that is not a whole number and for values outside 32
// bits, so the cast cannot change the value. "12.5" gives def, not 12.
int intAttr(const pugi::xml_node& node, const char* name, int def) {
    int64_t v = 0;
    const pugi::xml_attribute attr = node.attribute(name);
    if (!attr || !parseInt64(attr.value(), v) || v < INT32_MIN || v > INT32_MAX) return def;
    return static_cast<int>(v);
}

// The second test catches values that are finite as a double but not as a float, such as 1e300;
// they give def too.
float floatAttr(const pugi::xml_node& node, const char* name, float def) {
    double v = 0.0;
    const pugi::xml_attribute attr = node.attribute(name);
    if (!attr || !parseFiniteDouble(attr.value(), v)) return def;
    const float f = static_cast<float>(v);
    return std::isfinite(f) ? f : def;
}

/// Tiled writes flags as "0" / "1"; "true" / "false" is accepted too.
bool flagAttr(const pugi::xml_node& node, const char* name, bool def) {
    const pugi::xml_attribute attr = node.attribute(name);
    if (!attr) return def;
    const std::string v = attr.value();
    if (v == "1" || v == "true") return true;
    if (v == "0" || v == "false") return false;
    return def;
}

/// A required whole number: present and readable.
bool requiredIntAttr(const pugi::xml_node& node, const char* name, int64_t& out) {
    const pugi::xml_attribute attr = node.attribute(name);
    return attr && parseInt64(attr.value(), out);
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

/// "#RRGGBB" or "#AARRGGBB", '#' optional.
bool parseTmxColor(std::string text, Color4B& out) {
    if (!text.empty() && text[0] == '#') text.erase(0, 1);
    if (text.size() != 6 && text.size() != 8) return false;
    // Slots are alpha, red, green, blue. Six digits give count 3 and fill slots 1 to 3, leaving
    // alpha at 255; eight fill all four. "#80FF0000" becomes red 255, green 0, blue 0, alpha 128.
    uint8_t bytes[4] = {255, 0, 0, 0};
    const size_t count = text.size() / 2;
    for (size_t i = 0; i < count; ++i) {
        const int hi = hexDigit(text[2 * i]), lo = hexDigit(text[2 * i + 1]);
        if (hi < 0 || lo < 0) return false;
        bytes[4 - count + i] = static_cast<uint8_t>(hi * 16 + lo);
    }
    out = Color4B(bytes[1], bytes[2], bytes[3], bytes[0]);
    return true;
}

// Treats 255 as 1.0; the 127 rounds to the nearest step instead of down. 255 leaves the other
// factor unchanged, and 128 with 128 gives (16384 + 127) / 255 = 64. The product is formed in
// unsigned, since it does not fit in eight bits.
uint8_t multiplyChannel(uint8_t a, uint8_t b) { return static_cast<uint8_t>((unsigned(a) * unsigned(b) + 127) / 255); }

Color4B multiplyColors(Color4B a, Color4B b) {
    return Color4B(multiplyChannel(a.r, b.r), multiplyChannel(a.g, b.g), multiplyChannel(a.b, b.b),
                   multiplyChannel(a.a, b.a));
}

bool parseOrientation(const std::string& text, TmxOrientation& out) {
    if (text == "orthogonal") out = TmxOrientation::Orthogonal;
    else if (text == "isometric") out = TmxOrientation::Isometric;
    else if (text == "staggered") out = TmxOrientation::Staggered;
    else if (text == "hexagonal") out = TmxOrientation::Hexagonal;
    else return false;
    return true;
}

// An unknown word falls back to right-down, while parseOrientation() refuses what it does not know
// and so fails the load.
TmxRenderOrder parseRenderOrder(const std::string& text) {
    if (text == "right-up") return TmxRenderOrder::RightUp;
    if (text == "left-down") return TmxRenderOrder::LeftDown;
    if (text == "left-up") return TmxRenderOrder::LeftUp;
    return TmxRenderOrder::RightDown;
}

/// "x,y x,y ..." of polygons and polylines.
bool parsePoints(const std::string& text, ValueVector& out) {
    // Cuts off one blank-separated pair per round and splits it at its first comma. "0,0 10,-5"
    // gives the points (0, 0) and (10, -5); empty text gives none and succeeds. A blank after a
    // comma breaks a pair, so "1, 2" is refused. On failure out may hold the points read so far,
    // and the caller drops them.
    std::string_view rest = text;
    while (true) {
        rest = trimBlanks(rest);
        if (rest.empty()) return true;
        size_t end = 0;
        while (end < rest.size() && rest[end] != ' ' && rest[end] != '\t' && rest[end] != '\n' && rest[end] != '\r')
            ++end;
        const std::string_view pair = rest.substr(0, end);
        const size_t comma = pair.find(',');
        double x = 0.0, y = 0.0;
        if (comma == std::string_view::npos || !parseFiniteDouble(pair.substr(0, comma), x) ||
            !parseFiniteDouble(pair.substr(comma + 1), y))
            return false;
        ValueMap point;
        point.set("x", Value(x));
        point.set("y", Value(y));
        out.emplace_back(std::move(point));
        rest.remove_prefix(end);
    }
}

// Keys of an object's map that hold its attributes and shape; custom properties never replace them.
bool isReservedObjectKey(const std::string& key) {
    // Includes the keys the loader derives itself, such as the flip flags. Without the test a
    // custom property called "x" would overwrite the object's position.
    static const char* const kReserved[] = {"id",       "name",   "type",  "class",  "x",
                                            "y",        "width",  "height", "rotation", "gid",
                                            "visible",  "template", "flippedHorizontally",
                                            "flippedVertically", "flippedDiagonally", "ellipse",
                                            "point",    "points", "polylinePoints", "text",
                                            "textAttributes"};
    for (const char* reserved : kReserved)
        if (key == reserved) return true;
    return false;
}

/// How gids written in a file map to the map's gids: identity for the map itself; for a template,
/// from the template's own tileset numbering to the map's.
struct GidRemap {
    bool identity = true;
    bool known = true;  // false: the template's tileset is not in the map; its gids are dropped
    uint32_t fromFirstGid = 1;
    uint32_t toFirstGid = 1;

    bool apply(uint32_t gid, uint32_t& out) const {
        if (identity) {
            out = gid;
            return true;
        }
        // An id below the template's first cannot belong to its tileset, and the unsigned
        // subtraction would wrap.
        if (!known || gid < fromFirstGid) return false;
        // With the template's tileset at 1 and the map's copy at 101, gid 5 becomes 5 - 1 + 101 =
        // 105.
        out = gid - fromFirstGid + toFirstGid;
        return out < kTmxRotatedHexagonal120;  // must stay clear of the flip bits
    }
};

struct TemplateObject {
    bool loaded = false;
    // Holds what the template writes, without defaults; empty when it could not be read.
    ValueMap object;
};

/// The given reader, or FileUtils (which gives "" for a missing file).
bool readResourceText(const std::string& name, const TmxFileReader& readFile, std::string& text) {
    if (readFile) return readFile(name, text);
    text = FileUtils::getInstance()->getStringFromFile(name);
    return !text.empty();
}

pugi::xml_node firstElementChild(const pugi::xml_node& node) {
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element) return child;
    return pugi::xml_node();
}

}  // namespace

/// One load of one map. Holds what the parts of the map need to share: where names start from,
/// how files are read, the tiles counted so far and the first error.
class TmxLoader {
public:
    // Keeps a reference to map, which has to outlive the loader, and takes its own copies of the
    // names and the reader.
    TmxLoader(TmxMap& map, std::string mapName, std::string baseDir, TmxFileReader readFile)
        : map_(map), mapName_(std::move(mapName)), baseDir_(std::move(baseDir)), readFile_(std::move(readFile)) {}

    bool load(const std::string& text) {
        // The XML nodes passed around during the load point into this document, so the model
        // copies out the strings it keeps.
        pugi::xml_document doc;
        const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
        if (!parsed) return fail(std::string("is not valid XML (") + parsed.description() + ")");
        const pugi::xml_node root = firstElementChild(doc);
        if (!root || !isNamed(root, "map")) return fail("has no <map> root element");
        // The order matters. The attributes come first because layers take their size and the
        // infinite flag from them; the tilesets come before the content because templateGids()
        // looks up the map's tilesets while objects are read. The first step that fails stops the
        // rest and has already recorded the error.
        if (!readMapAttributes(root) || !readTilesets(root) || !readMapContent(root)) return false;
        return true;
    }

    const std::string& error() const { return error_; }

private:
    bool fail(const std::string& problem) {
        // The first problem is kept, since it is the closest to the cause. Returning false lets
        // callers write return fail(...), and outer levels pass that false on without a message of
        // their own.
        if (error_.empty()) error_ = mapName_ + ": " + problem;
        return false;
    }

    bool readFile(const std::string& name, std::string& text) const { return readResourceText(name, readFile_, text); }

    // ---- Map ----

    bool readMapAttributes(const pugi::xml_node& root) {
        const std::string orientation = stringAttr(root, "orientation", "orthogonal");
        if (!parseOrientation(orientation, map_.orientation_)) return fail("has unknown orientation '" + orientation + "'");
        map_.renderOrder_ = parseRenderOrder(stringAttr(root, "renderorder", "right-down"));
        int64_t w = 0, h = 0, tw = 0, th = 0;
        if (!requiredIntAttr(root, "width", w) || !requiredIntAttr(root, "height", h))
            return fail("map has no readable width and height");
        if (!requiredIntAttr(root, "tilewidth", tw) || !requiredIntAttr(root, "tileheight", th) || tw <= 0 ||
            th <= 0 || tw > INT32_MAX || th > INT32_MAX)
            return fail("map has no valid tile size");
        if (!checkSide("map", w, h)) return false;
        map_.width_ = int(w);
        map_.height_ = int(h);
        map_.tileWidth_ = int(tw);
        map_.tileHeight_ = int(th);
        map_.infinite_ = flagAttr(root, "infinite", false);
        map_.hexSideLength_ = intAttr(root, "hexsidelength", 0);
        map_.staggerAxis_ = stringAttr(root, "staggeraxis", "y") == std::string("x") ? 'x' : 'y';
        map_.staggerIndex_ = stringAttr(root, "staggerindex", "odd");
        map_.backgroundColor_ = stringAttr(root, "backgroundcolor");
        map_.version_ = stringAttr(root, "version");
        map_.tiledVersion_ = stringAttr(root, "tiledversion");
        map_.className_ = stringAttr(root, "class");
        map_.properties_ = readProperties(root.child("properties"), 0);
        return true;
    }

    /// Map and layer sizes: at least one tile, at most kTmxMaxSide on each side.
    bool checkSide(const std::string& what, int64_t w, int64_t h) {
        if (w > kTmxMaxSide || h > kTmxMaxSide)
            return fail(what + " is " + std::to_string(w) + " x " + std::to_string(h) + " tiles, more than " +
                        std::to_string(kTmxMaxSide) + " x " + std::to_string(kTmxMaxSide));
        if (w <= 0 || h <= 0) return fail(what + " has invalid size " + std::to_string(w) + " x " + std::to_string(h));
        return true;
    }

    bool countTiles(int64_t tiles) {
        // A running sum over the tile layers, so that many layers of allowed size cannot add up
        // past the limit. Callers add to it before they allocate the tiles.
        totalTiles_ += tiles;
        if (totalTiles_ > kTmxMaxTotalTiles)
            return fail("holds more than " + std::to_string(kTmxMaxTotalTiles) + " tiles in all layers");
        return true;
    }

    bool readMapContent(const pugi::xml_node& root) {
        const TmxLayerInfo top;
        return readLayers(root, top, 0);
    }

    /// The layers of the map or of a group, in draw order.
    bool readLayers(const pugi::xml_node& parent, const TmxLayerInfo& inherited, int depth) {
        // Groups are flattened: their layers join the map's lists at the place where the group
        // stands, so draw order is document order. Elements with other names, such as tileset or
        // properties, are passed over here.
        for (const pugi::xml_node& child : parent.children()) {
            if (child.type() != pugi::node_element) continue;
            bool ok = true;
            if (isNamed(child, "layer")) ok = readTileLayer(child, inherited);
            else if (isNamed(child, "objectgroup")) ok = readObjectGroup(child, inherited);
            else if (isNamed(child, "imagelayer")) ok = readImageLayer(child, inherited);
            else if (isNamed(child, "group")) ok = readGroup(child, inherited, depth + 1);
            if (!ok) return false;
        }
        return true;
    }

    bool readGroup(const pugi::xml_node& node, const TmxLayerInfo& inherited, int depth) {
        // readLayers() starts at 0 and a top-level group has depth 1, so kTmxMaxNesting levels are
        // allowed. The limit bounds the recursion between this method and readLayers().
        if (depth > kTmxMaxNesting) return fail("nests groups deeper than " + std::to_string(kTmxMaxNesting));
        TmxLayerInfo group = readLayerInfo(node, inherited);
        // A group "trees" inside "outdoor" gets the path "outdoor/trees", which its layers take
        // over as their groupPath.
        group.groupPath = inherited.groupPath.empty() ? group.name : inherited.groupPath + "/" + group.name;
        group.properties = TmxProperties();
        return readLayers(node, group, depth);
    }

    /// A layer's own attributes combined with those of its groups.
    TmxLayerInfo readLayerInfo(const pugi::xml_node& node, const TmxLayerInfo& inherited) {
        // Visibility needs every level to be visible, while one locked level locks all below it.
        // Opacity, parallax and tint multiply and offsets add: a layer of opacity 0.5 in a group
        // of 0.5 gets 0.25. Since the group passed in is itself a combined result, deeper nesting
        // needs no walk up the tree. The id, name, class and properties are the layer's own.
        TmxLayerInfo info;
        info.id = intAttr(node, "id", 0);
        info.name = stringAttr(node, "name");
        info.className = stringAttr(node, "class");
        info.groupPath = inherited.groupPath;
        info.visible = inherited.visible && flagAttr(node, "visible", true);
        info.opacity = inherited.opacity * std::clamp(floatAttr(node, "opacity", 1.f), 0.f, 1.f);
        info.offsetX = inherited.offsetX + floatAttr(node, "offsetx", 0.f);
        info.offsetY = inherited.offsetY + floatAttr(node, "offsety", 0.f);
        info.parallaxX = inherited.parallaxX * floatAttr(node, "parallaxx", 1.f);
        info.parallaxY = inherited.parallaxY * floatAttr(node, "parallaxy", 1.f);
        Color4B tint;
        // A missing or unreadable tint becomes opaque white, which multiplyChannel() turns into no
        // change: (c * 255 + 127) / 255 = c.
        if (!parseTmxColor(stringAttr(node, "tintcolor"), tint)) tint = Color4B();
        info.tint = multiplyColors(inherited.tint, tint);
        info.locked = inherited.locked || flagAttr(node, "locked", false);
        info.properties = readProperties(node.child("properties"), 0);
        return info;
    }

    // To be called right after the push: index is the position in the list that belongs to kind,
    // not in the draw order.
    void addDrawItem(TmxDrawItem::Kind kind, size_t index) { map_.drawOrder_.push_back({kind, index}); }

    // ---- Tile layers ----

    bool readTileLayer(const pugi::xml_node& node, const TmxLayerInfo& inherited) {
        TmxLayer layer;
        static_cast<TmxLayerInfo&>(layer) = readLayerInfo(node, inherited);
        const pugi::xml_node data = node.child("data");
        TmxDataFormat format{stringAttr(data, "encoding"), stringAttr(data, "compression")};
        std::string problem;
        // Checked before the tiles are read, so an encoding that is not supported is refused even
        // for an infinite layer without chunks.
        if (!checkTmxDataFormat(format, problem)) return failLayer(layer, problem);
        const bool ok = map_.infinite_ ? readChunkedTiles(node, data, format, layer)
                                       : readFiniteTiles(node, data, format, layer);
        if (!ok) return false;
        map_.layers_.push_back(std::move(layer));
        addDrawItem(TmxDrawItem::Kind::TileLayer, map_.layers_.size() - 1);
        return true;
    }

    bool failLayer(const TmxLayer& layer, const std::string& problem) {
        return fail("layer '" + layer.name + "' " + problem);
    }

    bool readFiniteTiles(const pugi::xml_node& node, const pugi::xml_node& data, const TmxDataFormat& format,
                         TmxLayer& layer) {
        // A layer without its own size takes the map's; a size that is written but unreadable is
        // an error, not a reason to fall back.
        int64_t w = map_.width_, h = map_.height_;
        if (node.attribute("width") && !requiredIntAttr(node, "width", w)) return failLayer(layer, "has no readable width");
        if (node.attribute("height") && !requiredIntAttr(node, "height", h))
            return failLayer(layer, "has no readable height");
        // checkSide() has to come first: it makes both sides positive and bounded before they are
        // multiplied. countTiles() then charges them to the map's total before memory is reserved.
        if (!checkSide("layer '" + layer.name + "'", w, h) || !countTiles(w * h)) return false;
        layer.width = int(w);
        layer.height = int(h);
        const size_t expected = size_t(w) * size_t(h);
        if (!data) {  // nothing written: an empty layer
            layer.tiles.assign(expected, 0);
            return true;
        }
        layer.tiles.reserve(expected);
        std::string problem;
        if (!decodeTmxTiles(data, format, expected, layer.tiles, problem)) return failLayer(layer, problem);
        return true;
    }

    // A chunk's position and size in tiles, kept from the first pass for the second. x and y may
    // be negative.
    struct ChunkArea {
        pugi::xml_node node;
        int64_t x = 0, y = 0, w = 0, h = 0;
    };

    /// Infinite maps: the layer becomes the bounding box of its chunks.
    bool readChunkedTiles(const pugi::xml_node&, const pugi::xml_node& data, const TmxDataFormat& format,
                          TmxLayer& layer) {
        // Works in two passes. The first reads the areas and grows the bounding box; the second
        // decodes the tiles. The size checks stand between them, so no tile memory is taken until
        // the box is known to be within the limits.
        std::vector<ChunkArea> chunks;
        // The start values are the opposite extremes, so the first chunk sets all four bounds.
        // maxX and maxY lie one past the last tile, which makes the size a plain difference.
        int64_t minX = INT64_MAX, minY = INT64_MAX, maxX = INT64_MIN, maxY = INT64_MIN;
        for (const pugi::xml_node& chunk : data.children("chunk")) {
            ChunkArea area{chunk};
            if (!requiredIntAttr(chunk, "x", area.x) || !requiredIntAttr(chunk, "y", area.y) ||
                !requiredIntAttr(chunk, "width", area.w) || !requiredIntAttr(chunk, "height", area.h) ||
                std::abs(area.x) > INT32_MAX || std::abs(area.y) > INT32_MAX)
                return failLayer(layer, "has a chunk without readable position and size");
            if (!checkSide("chunk of layer '" + layer.name + "'", area.w, area.h)) return false;
            minX = std::min(minX, area.x);
            minY = std::min(minY, area.y);
            maxX = std::max(maxX, area.x + area.w);
            maxY = std::max(maxY, area.y + area.h);
            chunks.push_back(area);
        }
        if (chunks.empty()) return true;  // nothing painted yet
        // The whole box is counted, gaps included: two 16 x 16 chunks at x = 0 and x = 32 make a
        // layer of 48 x 16 = 768 tiles, although 512 are written.
        if (!checkSide("layer '" + layer.name + "'", maxX - minX, maxY - minY) || !countTiles((maxX - minX) * (maxY - minY)))
            return false;
        // The origin keeps the map position of the first column and row, so tiles painted at
        // negative coordinates still get array indexes from 0.
        layer.originX = int(minX);
        layer.originY = int(minY);
        layer.width = int(maxX - minX);
        layer.height = int(maxY - minY);
        layer.tiles.assign(size_t(layer.width) * size_t(layer.height), 0);
        std::vector<uint32_t> chunkTiles;
        for (const ChunkArea& area : chunks) {
            chunkTiles.clear();
            std::string problem;
            if (!decodeTmxTiles(area.node, format, size_t(area.w * area.h), chunkTiles, problem))
                return failLayer(layer, "chunk at (" + std::to_string(area.x) + ", " + std::to_string(area.y) + ") " + problem);
            // Chunks go in document order, so where two overlap the later one holds.
            copyChunk(area, chunkTiles, layer);
        }
        return true;
    }

    static void copyChunk(const ChunkArea& area, const std::vector<uint32_t>& tiles, TmxLayer& layer) {
        // Copies row by row, since a layer row may be longer than a chunk row. With originX -32,
        // originY 0 and width 48, row 2 of a chunk at (-16, 0) goes to 2 * 48 + 16 = 112. tiles
        // must hold area.w * area.h entries, and the area must lie inside the layer, as the
        // bounding box ensures.
        for (int64_t row = 0; row < area.h; ++row) {
            const size_t to = size_t(area.y - layer.originY + row) * size_t(layer.width) + size_t(area.x - layer.originX);
            std::copy_n(tiles.begin() + row * area.w, area.w, layer.tiles.begin() + to);
        }
    }

    // ---- Image layers ----

    bool readImageLayer(const pugi::xml_node& node, const TmxLayerInfo& inherited) {
        TmxImageLayer layer;
        static_cast<TmxLayerInfo&>(layer) = readLayerInfo(node, inherited);
        layer.x = floatAttr(node, "x", 0.f);
        layer.y = floatAttr(node, "y", 0.f);
        layer.repeatX = flagAttr(node, "repeatx", false);
        layer.repeatY = flagAttr(node, "repeaty", false);
        // Names are resolved from the map's folder. A layer without a usable image is still kept,
        // with its place in the draw order.
        layer.image = readImage(node.child("image"), baseDir_);
        map_.imageLayers_.push_back(std::move(layer));
        addDrawItem(TmxDrawItem::Kind::ImageLayer, map_.imageLayers_.size() - 1);
        return true;
    }

    TmxImage readImage(const pugi::xml_node& node, const std::string& baseDir) {
        TmxImage image;
        if (!node) return image;
        image.sourceAsWritten = stringAttr(node, "source");
        // A refused name does not fail the map: source keeps its initial value, while
        // sourceAsWritten still tells what the file said.
        if (!image.sourceAsWritten.empty() && !resolveResourceName(baseDir, image.sourceAsWritten, image.source))
            logVerbose(mapName_ + ": image '" + image.sourceAsWritten + "' refused: outside the resource root");
        image.width = intAttr(node, "width", 0);
        image.height = intAttr(node, "height", 0);
        image.transparentColor = stringAttr(node, "trans");
        image.format = stringAttr(node, "format");
        const pugi::xml_node data = node.child("data");
        if (data && !base64Decode(textOf(data), image.data)) {
            logVerbose(mapName_ + ": embedded image data is not base64");
            // base64Decode() may have stored the bytes before the bad character; a partial image
            // is dropped.
            image.data.clear();
        }
        return image;
    }

    // ---- Properties ----

    TmxProperties readProperties(const pugi::xml_node& node, int depth) {
        TmxProperties props;
        if (!node) return props;
        for (const pugi::xml_node& property : node.children("property")) {
            const pugi::xml_attribute name = property.attribute("name");
            if (!name) continue;
            props.set(name.value(), readPropertyValue(property, depth));
        }
        return props;
    }

    /// The value attribute, or the element's text for multi-line values.
    Value readPropertyValue(const pugi::xml_node& property, int depth) {
        const std::string type = stringAttr(property, "type", "string");
        const pugi::xml_attribute valueAttr = property.attribute("value");
        // A value attribute that is present wins even if it is empty.
        const std::string text = valueAttr ? valueAttr.value() : textOf(property);
        if (type == "int" || type == "object") {
            int64_t i = 0;
            double d = 0.0;
            // A number written as a float that no 64-bit integer holds stops at the nearest limit.
            constexpr double kLimit = 9223372036854775807.0;  // 2^63, the first double past int64
            // A whole number is tried first to keep all 64 bits, which a double cannot. The
            // fallback cuts the fraction: "2.9" gives 2, "1e20" gives INT64_MAX. Text that is no
            // number leaves 0. The limits are tested before the cast, which is undefined for
            // values out of range.
            if (!parseInt64(text, i) && parseFiniteDouble(text, d))
                i = d >= kLimit ? INT64_MAX : d <= -kLimit ? INT64_MIN : int64_t(d);
            return Value(i);
        }
        if (type == "float") {
            double d = 0.0;
            parseFiniteDouble(text, d);
            return Value(d);
        }
        if (type == "bool") return Value(text == "true" || text == "1");
        if (type == "class") {
            // depth counts the classes around this one. At the limit the value becomes an empty
            // map and the load goes on, unlike groups, where too much nesting fails it.
            if (depth >= kTmxMaxNesting) return Value(ValueMap());
            return Value(readProperties(property.child("properties"), depth + 1));
        }
        return Value(text);  // string, color, file and types of later versions
    }

    // ---- Tilesets ----

    bool readTilesets(const pugi::xml_node& root) {
        for (const pugi::xml_node& node : root.children("tileset")) {
            TmxTileset tileset;
            if (!readMapTileset(node, tileset)) return false;
            map_.tilesets_.push_back(std::move(tileset));
        }
        std::stable_sort(map_.tilesets_.begin(), map_.tilesets_.end(),
                         [](const TmxTileset& a, const TmxTileset& b) { return a.firstGid < b.firstGid; });
        return true;
    }

    bool readMapTileset(const pugi::xml_node& node, TmxTileset& tileset) {
        uint32_t firstGid = 0;
        // gid 0 means no tile, and ids from kTmxRotatedHexagonal120 up would run into the flip
        // bits.
        if (!parseUint32(stringAttr(node, "firstgid"), firstGid) || firstGid == 0 || firstGid >= kTmxRotatedHexagonal120)
            return fail("has a tileset without a valid firstgid");
        tileset.firstGid = firstGid;
        const pugi::xml_attribute source = node.attribute("source");
        // An embedded tileset names its images relative to the map, an external one relative to
        // its own file, hence the different folder in each case.
        if (!source) return readTilesetBody(node, baseDir_, tileset);
        return readExternalTileset(source.value(), tileset);
    }

    bool readExternalTileset(const std::string& written, TmxTileset& tileset) {
        std::string name;
        if (!resolveResourceName(baseDir_, written, name))
            return fail("tileset '" + written + "' is outside the resource root");
        std::string text;
        if (!readFile(name, text)) return fail("tileset '" + name + "' not found");
        pugi::xml_document doc;
        const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
        if (!parsed) return fail("tileset '" + name + "' is not valid XML (" + parsed.description() + ")");
        const pugi::xml_node root = firstElementChild(doc);
        if (!root || !isNamed(root, "tileset")) return fail("tileset '" + name + "' has no <tileset> root element");
        // The resolved name is what templateGids() compares with, so it has to be stored in this
        // form, not as written.
        tileset.source = name;
        // The firstGid set by the caller stays, as readTilesetBody() does not touch it; a firstgid
        // inside the .tsx has no effect.
        return readTilesetBody(root, folderOfName(name), tileset);
    }

    /// The attributes and children of a <tileset>, embedded or from a .tsx; names inside start from `dir`.
    bool readTilesetBody(const pugi::xml_node& node, const std::string& dir, TmxTileset& tileset) {
        tileset.name = stringAttr(node, "name");
        tileset.className = stringAttr(node, "class");
        tileset.tileWidth = intAttr(node, "tilewidth", 0);
        tileset.tileHeight = intAttr(node, "tileheight", 0);
        tileset.spacing = intAttr(node, "spacing", 0);
        tileset.margin = intAttr(node, "margin", 0);
        tileset.tileCount = intAttr(node, "tilecount", 0);
        tileset.columns = intAttr(node, "columns", 0);
        tileset.objectAlignment = stringAttr(node, "objectalignment", "unspecified");
        tileset.tileRenderSize = stringAttr(node, "tilerendersize", "tile");
        tileset.fillMode = stringAttr(node, "fillmode", "stretch");
        const pugi::xml_node offset = node.child("tileoffset");
        tileset.tileOffsetX = intAttr(offset, "x", 0);
        tileset.tileOffsetY = intAttr(offset, "y", 0);
        const pugi::xml_node grid = node.child("grid");
        tileset.gridOrientation = stringAttr(grid, "orientation", "orthogonal");
        tileset.gridWidth = intAttr(grid, "width", 0);
        tileset.gridHeight = intAttr(grid, "height", 0);
        tileset.image = readImage(node.child("image"), dir);
        tileset.properties = readProperties(node.child("properties"), 0);
        for (const pugi::xml_node& tileNode : node.children("tile")) {
            TmxTile tile;
            if (!readTile(tileNode, dir, tileset, tile)) return false;
            tileset.tiles.push_back(std::move(tile));
        }
        // These steps come last: the tiles must all be read before sorting, and the grid is worked
        // out from the image size, margin and spacing.
        sortTiles(tileset.tiles);
        completeImageGrid(tileset);
        return true;
    }

    /// Sorted by id; of two descriptions of one id the later holds.
    static void sortTiles(std::vector<TmxTile>& tiles) {
        std::stable_sort(tiles.begin(), tiles.end(), [](const TmxTile& a, const TmxTile& b) { return a.id < b.id; });
        std::vector<TmxTile> unique;
        unique.reserve(tiles.size());
        for (TmxTile& tile : tiles) {
            // The stable sort leaves equal ids next to each other in file order, so replacing the
            // last entry keeps the later description.
            if (!unique.empty() && unique.back().id == tile.id) unique.back() = std::move(tile);
            else unique.push_back(std::move(tile));
        }
        tiles.swap(unique);
    }

    /// Older files leave out columns and tile count; derive them from the image size when written.
    static void completeImageGrid(TmxTileset& tileset) {
        if (tileset.isImageCollection()) return;
        if (tileset.columns <= 0) tileset.columns = tileset.columnsForImageWidth(tileset.image.width);
        if (tileset.tileCount > 0 || tileset.columns <= 0 || tileset.tileHeight <= 0 || tileset.image.height <= 0) return;
        // Worked out wide: margin, spacing and columns are any int a file writes.
        const int64_t usable = int64_t(tileset.image.height) - 2 * int64_t(tileset.margin) + tileset.spacing;
        // One row takes a tile and the gap after it; the spacing added to usable makes up for the
        // gap the last row lacks. Image height 102, margin 1, spacing 2 and tile height 32 give
        // usable = 102 - 2 + 2 = 102 and step = 34, so 3 rows.
        const int64_t step = int64_t(tileset.tileHeight) + tileset.spacing;
        const int64_t rows = usable > 0 && step > 0 ? usable / step : 0;
        tileset.tileCount = int(std::min<int64_t>(rows * tileset.columns, std::numeric_limits<int>::max()));
    }

    bool readTile(const pugi::xml_node& node, const std::string& dir, const TmxTileset& tileset, TmxTile& tile) {
        int64_t id = 0;
        if (!requiredIntAttr(node, "id", id) || id < 0 || id >= int64_t(kTmxRotatedHexagonal120))
            return fail("tileset '" + tileset.name + "' has a tile with bad id '" + stringAttr(node, "id") + "'");
        tile.id = int(id);
        // A class attribute wins over type when both are written, even if it is empty.
        tile.type = node.attribute("class") ? stringAttr(node, "class") : stringAttr(node, "type");
        tile.probability = floatAttr(node, "probability", 1.f);
        tile.x = intAttr(node, "x", 0);
        tile.y = intAttr(node, "y", 0);
        tile.width = intAttr(node, "width", 0);
        tile.height = intAttr(node, "height", 0);
        tile.image = readImage(node.child("image"), dir);
        tile.properties = readProperties(node.child("properties"), 0);
        for (const pugi::xml_node& frame : node.child("animation").children("frame"))
            tile.animation.push_back({intAttr(frame, "tileid", 0), intAttr(frame, "duration", 0)});
        const GidRemap noGids{false, false};  // shapes of a tile are not tiles
        for (const pugi::xml_node& object : node.child("objectgroup").children("object")) {
            ValueMap shape;
            readObjectInto(object, noGids, shape);
            fillObjectDefaults(shape);
            tile.collisionObjects.push_back(std::move(shape));
        }
        return true;
    }

    // ---- Object groups and objects ----

    bool readObjectGroup(const pugi::xml_node& node, const TmxLayerInfo& inherited) {
        TmxObjectGroup group;
        static_cast<TmxLayerInfo&>(group) = readLayerInfo(node, inherited);
        group.color = stringAttr(node, "color");
        group.drawOrder = stringAttr(node, "draworder", "topdown");
        const GidRemap mapGids;
        for (const pugi::xml_node& objectNode : node.children("object")) {
            ValueMap object;
            const pugi::xml_attribute templateAttr = objectNode.attribute("template");
            // The template's values go in first and the object's own are laid over them. If the
            // template sets width 32 and the object writes x alone, width stays 32.
            if (templateAttr) object = templateObject(templateAttr.value());
            readObjectInto(objectNode, mapGids, object);
            fillObjectDefaults(object);
            group.objects.push_back(std::move(object));
        }
        map_.objectGroups_.push_back(std::move(group));
        addDrawItem(TmxDrawItem::Kind::ObjectGroup, map_.objectGroups_.size() - 1);
        return true;
    }

    /// Sets what the element writes, over what `object` already holds (a template's values).
    void readObjectInto(const pugi::xml_node& node, const GidRemap& gids, ValueMap& object) {
        // Attributes come first because readObjectPoints() quotes the id in its message.
        readObjectAttributes(node, gids, object);
        readObjectShape(node, object);
        const TmxProperties props = readProperties(node.child("properties"), 0);
        // A custom property with a reserved name is dropped even when the object lacks that
        // attribute.
        for (const auto& [key, value] : props.entries())
            if (!isReservedObjectKey(key)) object.set(key, value);
    }

    void readObjectAttributes(const pugi::xml_node& node, const GidRemap& gids, ValueMap& object) {
        // Goes over the attributes that are written, so absent ones leave the template's values in
        // place. A number that cannot be read is passed over in the same way, and attributes with
        // other names are ignored.
        for (const pugi::xml_attribute& attr : node.attributes()) {
            const std::string key = attr.name();
            const std::string text = attr.value();
            double d = 0.0;
            int64_t i = 0;
            if (key == "id") {
                if (parseInt64(text, i)) object.set(key, Value(i));
            } else if (key == "name") {
                object.set(key, Value(text));
            } else if (key == "type" || key == "class") {
                // Readers of the map can use either key, whichever the file wrote; if it has both,
                // the later attribute holds.
                object.set("type", Value(text));  // Tiled 1.9 says "class", other versions "type"
                object.set("class", Value(text));
            } else if (key == "x" || key == "y" || key == "width" || key == "height" || key == "rotation") {
                if (parseFiniteDouble(text, d)) object.set(key, Value(d));
            } else if (key == "gid") {
                readObjectGid(text, gids, object);
            } else if (key == "visible") {
                object.set(key, Value(text != "0" && text != "false"));
            } else if (key == "template") {
                object.set(key, Value(text));
            }
        }
    }

    void readObjectGid(const std::string& text, const GidRemap& gids, ValueMap& object) {
        uint32_t raw = 0, mapped = 0;
        if (!parseUint32(text, raw)) return;
        // The flip bits are split off before the remapping, which works on the bare id. The gid
        // and its flags are set together or not at all, so an unreadable gid leaves those of a
        // template in place.
        const TmxGid split = splitGid(raw);
        if (!gids.apply(split.gid, mapped)) return;
        object.set("gid", Value(int64_t(mapped)));
        object.set("flippedHorizontally", Value(split.flippedHorizontally()));
        object.set("flippedVertically", Value(split.flippedVertically()));
        object.set("flippedDiagonally", Value(split.flippedDiagonally()));
    }

    void readObjectShape(const pugi::xml_node& node, ValueMap& object) {
        // An object that gets no shape key here is a plain rectangle given by x, y, width and
        // height, or a tile if it has a gid.
        if (node.child("ellipse")) object.set("ellipse", Value(true));
        if (node.child("point")) object.set("point", Value(true));
        readObjectPoints(node.child("polygon"), "points", object);
        readObjectPoints(node.child("polyline"), "polylinePoints", object);
        const pugi::xml_node text = node.child("text");
        if (text) {
            object.set("text", Value(textOf(text)));
            ValueMap attributes;
            for (const pugi::xml_attribute& attr : text.attributes()) attributes.set(attr.name(), Value(attr.value()));
            object.set("textAttributes", Value(std::move(attributes)));
        }
    }

    void readObjectPoints(const pugi::xml_node& shape, const char* key, ValueMap& object) {
        if (!shape) return;
        ValueVector points;
        // One bad pair discards the whole list; the key stays as it was and the object is kept.
        if (!parsePoints(stringAttr(shape, "points"), points)) {
            logVerbose(mapName_ + ": object " + object.at("id").asString() + " has unreadable points");
            return;
        }
        object.set(key, Value(std::move(points)));
    }

    static void fillObjectDefaults(ValueMap& object) {
        // Tests for the key instead of its value, so a written 0 or empty name is left alone.
        // Afterwards these keys are all present; gid and the shape keys are not filled in, as
        // their presence has a meaning.
        if (!object.has("id")) object.set("id", Value(int64_t(0)));
        for (const char* key : {"name", "type", "class"})
            if (!object.has(key)) object.set(key, Value(std::string()));
        for (const char* key : {"x", "y", "width", "height", "rotation"})
            if (!object.has(key)) object.set(key, Value(0.0));
        if (!object.has("visible")) object.set("visible", Value(true));
    }

    // ---- Templates ----

    /// The values a template gives its objects; empty (with a verbose line) when it cannot be read.
    ValueMap templateObject(const std::string& written) {
        std::string name;
        if (!resolveResourceName(baseDir_, written, name)) {
            logVerbose(mapName_ + ": template '" + written + "' refused: outside the resource root");
            return ValueMap();
        }
        auto cached = templates_.find(name);
        // Templates are cached under the resolved name, so different spellings of one path share
        // an entry. Failures are cached as well, which keeps a bad template from being read and
        // logged again for each object.
        if (cached == templates_.end()) cached = templates_.emplace(name, loadTemplate(name)).first;
        // Returns a copy, so an object can write its values over it without changing the cache.
        return cached->second.object;
    }

    TemplateObject loadTemplate(const std::string& name) {
        TemplateObject result;
        std::string text;
        pugi::xml_document doc;
        if (!readFile(name, text) || !doc.load_buffer(text.data(), text.size())) {
            logVerbose(mapName_ + ": template '" + name + "' missing or not valid XML");
            return result;
        }
        const pugi::xml_node root = firstElementChild(doc);
        const pugi::xml_node object = root.child("object");
        if (!isNamed(root, "template") || !object) {
            logVerbose(mapName_ + ": template '" + name + "' has no <template> with an <object>");
            return result;
        }
        // The template's tileset path starts from the template's folder, not from the map's. No
        // defaults are filled in here; readObjectGroup() does that once the object's own values
        // are in.
        readObjectInto(object, templateGids(root.child("tileset"), folderOfName(name)), result.object);
        result.loaded = true;
        return result;
    }

    /// A template numbers its tiles by its own tileset entry; the map holds the same .tsx at its own firstgid.
    GidRemap templateGids(const pugi::xml_node& tilesetNode, const std::string& dir) const {
        GidRemap remap;
        // Starts out as not known, so an early exit makes apply() refuse the gids; the template's
        // other values are still used.
        remap.identity = false;
        remap.known = false;
        std::string source;
        if (!tilesetNode || !parseUint32(stringAttr(tilesetNode, "firstgid"), remap.fromFirstGid) ||
            !resolveResourceName(dir, stringAttr(tilesetNode, "source"), source))
            return remap;
        for (const TmxTileset& tileset : map_.tilesets_) {
            // Both names are resolved, so different relative paths to one .tsx compare equal. The
            // first match in firstGid order is taken if the map holds it twice.
            if (tileset.source != source) continue;
            remap.toFirstGid = tileset.firstGid;
            remap.known = true;
            break;
        }
        return remap;
    }

    TmxMap& map_;
    const std::string mapName_;
    const std::string baseDir_;
    const TmxFileReader readFile_;
    std::string error_;
    int64_t totalTiles_ = 0;
    std::map<std::string, TemplateObject> templates_;
};

// ---- TmxMap loading ----

namespace {
TmxLoadResult failedLoad(std::string error) {
    // Messages quote bits of the file, which may hold line breaks or control bytes: the error stays one line.
    for (char& c : error) {
        // The cast is needed where char is signed: bytes of UTF-8 text would be negative there,
        // pass for control bytes and be replaced.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    }
    logVerbose(error);
    return TmxLoadResult{false, error};
}
}  // namespace

TmxLoadResult TmxMap::loadFromFile(const std::string& name, const TmxFileReader& readFile) {
    // Cleared up front, so a refused name or a missing file leaves an empty map and not the
    // previous one.
    clear();
    std::string resolved;
    if (!resolveResourceName("", name, resolved))
        return failedLoad(name + ": map name refused (absolute or outside the resource root)");
    std::string text;
    if (!readResourceText(resolved, readFile, text)) return failedLoad(name + ": map not found");
    // Messages use the name as the caller gave it, while relative names in the map start from the
    // resolved folder.
    TmxLoader loader(*this, name, folderOfName(resolved), readFile);
    if (loader.load(text)) return TmxLoadResult{true, ""};
    // The loader writes straight into this map, so a failed load leaves parts behind that have to
    // go.
    clear();
    return failedLoad(loader.error());
}

TmxLoadResult TmxMap::loadFromString(const std::string& text, const std::string& baseDir,
                                     const TmxFileReader& readFile) {
    clear();
    // Tilesets, images and templates are resolved from baseDir; the text has no file name of its
    // own, so messages begin with "map".
    TmxLoader loader(*this, "map", baseDir, readFile);
    if (loader.load(text)) return TmxLoadResult{true, ""};
    clear();
    return failedLoad(loader.error());
}

}  // namespace engine
