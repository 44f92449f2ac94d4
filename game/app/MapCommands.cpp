#include "game/app/MapCommands.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <tuple>

#include "engine/app/Application.h"
#include "engine/data/TmxMap.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/ImageWriter.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/tilemap/TMXLayer.h"
#include "engine/tilemap/TMXTileCatalog.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "game/model/NodeGids.h"
#include "game/model/NodeLayer.h"
#include "game/model/TMXPathfinding.h"

namespace fs = std::filesystem;

namespace mapcommands {

namespace {

// The node layers' gids as the level loads them.
constexpr int kFirstNodeGid = NodeGids::kFirstNode;
constexpr int kLastNodeGid = NodeGids::kLastNode;
constexpr int kLastWalkableGid = NodeGids::kLastWalkable;
// Render-target side used for big maps, drawn piece by piece.
constexpr int kRenderChunk = 2048;
// The map is drawn into render targets: the headless view only has to exist.
constexpr int kHeadlessViewSide = 64;

/// True when `inner` is `outer` or lies below it (both normalised absolute paths).
bool isInside(const fs::path& inner, const fs::path& outer) {
    auto o = outer.begin(), i = inner.begin();
    for (; o != outer.end(); ++o, ++i) {
        if (o->empty()) continue;  // a trailing separator
        if (i == inner.end() || *i != *o) return false;
    }
    return true;
}

/// Straight alpha from the premultiplied colours SDL's blending leaves in a target cleared to 0.
void unpremultiply(std::vector<uint8_t>& rgba) {
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const unsigned a = rgba[i + 3];
        if (a == 0 || a == 255) continue;
        for (int c = 0; c < 3; ++c) rgba[i + c] = uint8_t(std::min(255u, (rgba[i + c] * 255u + a / 2) / a));
    }
}

/// What the map's references may not leave, for messages.
std::string rootLimit(const std::string& mapRoot) { return mapRoot.empty() ? "the map's folder" : mapRoot; }

/// How to let them reach further.
std::string rootCure(const std::string& mapRoot) {
    return mapRoot.empty() ? "pass --map-root DIR to allow it" : "pass a --map-root DIR that holds it";
}

/// The map reader refuses a tileset whose name leaves the resource root with
/// "MAP: tileset 'NAME' is outside the resource root"; this says which limit that was and the cure.
std::string explainTilesetOutsideRoot(const std::string& error, const std::string& mapRoot) {
    static const std::string kBefore = "tileset '", kAfter = "' is outside the resource root";
    const size_t after = error.rfind(kAfter);
    const size_t before = after == std::string::npos ? std::string::npos : error.rfind(kBefore, after);
    if (before == std::string::npos) return error;
    const std::string written = error.substr(before + kBefore.size(), after - before - kBefore.size());
    return error.substr(0, before) + "the tileset " + written + " lies outside " + rootLimit(mapRoot) + "; " +
           rootCure(mapRoot);
}

/// The map's images whose relative names leave the resource root: the reader drops them without a
/// word, so their tiles and layers would silently be missing from the picture.
std::vector<std::string> imagesOutsideRoot(const engine::TmxMap& map) {
    std::vector<std::string> names;
    auto check = [&](const engine::TmxImage& image) {
        if (image.source.empty() && !image.sourceAsWritten.empty() && !fs::path(image.sourceAsWritten).is_absolute() &&
            std::find(names.begin(), names.end(), image.sourceAsWritten) == names.end())
            names.push_back(image.sourceAsWritten);
    };
    for (const engine::TmxTileset& tileset : map.tilesets()) {
        check(tileset.image);
        for (const engine::TmxTile& tile : tileset.tiles) check(tile.image);
    }
    for (const engine::TmxImageLayer& layer : map.imageLayers()) check(layer.image);
    return names;
}

/// The map's premultiplied pixels over the (straight) `background` colour; the result stays premultiplied.
void compositeOver(std::vector<uint8_t>& premultiplied, engine::Color4B background) {
    const unsigned bg[4] = {unsigned(background.r) * background.a / 255u, unsigned(background.g) * background.a / 255u,
                            unsigned(background.b) * background.a / 255u, background.a};
    for (size_t i = 0; i + 3 < premultiplied.size(); i += 4) {
        const unsigned rest = 255u - premultiplied[i + 3];
        for (int c = 0; c < 4; ++c)
            premultiplied[i + c] = uint8_t(std::min(255u, premultiplied[i + c] + (bg[c] * rest + 127u) / 255u));
    }
}

/// Where Tiled puts the alignment point of a tile object, in the map's pixels (x right, y down,
/// from the top-left corner of the map's pixel rectangle). Orthogonal maps use the object's x / y
/// as they are; isometric maps keep objects in a space where both axes count tile heights along
/// the map's axes, projected as the tiles are.
engine::Vec2 objectScreenPoint(const engine::TmxMap& map, const engine::TMXTileFrame& frame, float x, float y) {
    const float tw = float(map.tileWidth()), th = float(map.tileHeight());
    if (map.orientation() != engine::TmxOrientation::Isometric)
        return engine::Vec2(x - float(frame.x) * tw, y - float(frame.y) * th);
    const float tileX = x / th - float(frame.x), tileY = y / th - float(frame.y);
    return engine::Vec2((tileX - tileY) * tw * 0.5f + float(frame.height) * tw * 0.5f, (tileX + tileY) * th * 0.5f);
}

/// The point of the tile image that sits on the object's position, as an anchor (y up). Tiled
/// reads "unspecified" as bottom-left on orthogonal maps and as bottom-centre on isometric ones.
engine::Vec2 objectAnchor(const std::string& alignment, engine::TmxOrientation orientation) {
    static const struct {
        const char* name;
        float x, y;
    } kAnchors[] = {{"topleft", 0.f, 1.f},    {"top", 0.5f, 1.f},    {"topright", 1.f, 1.f},
                    {"left", 0.f, 0.5f},      {"center", 0.5f, 0.5f}, {"right", 1.f, 0.5f},
                    {"bottomleft", 0.f, 0.f}, {"bottom", 0.5f, 0.f}, {"bottomright", 1.f, 0.f}};
    for (const auto& a : kAnchors)
        if (alignment == a.name) return engine::Vec2(a.x, a.y);
    return orientation == engine::TmxOrientation::Isometric ? engine::Vec2(0.5f, 0.f) : engine::Vec2(0.f, 0.f);
}

/// A sprite drawing one tile object of `group` as Tiled shows it; null for objects without a
/// drawable tile and hidden objects.
engine::Sprite* tileObjectSprite(const engine::TmxMap& map, const engine::TMXTileFrame& frame,
                                 const engine::TMXTileCatalog& catalog, const engine::TmxObjectGroup& group,
                                 const engine::ValueMap& object, float mapPixelHeight) {
    const uint32_t gid = uint32_t(object.at("gid").asInt(0));
    engine::TMXTileImage image;
    const engine::TmxTileset* tileset = nullptr;
    int localId = 0;
    if (gid == 0 || !object.at("visible").asBool(true) || !catalog.lookup(gid, image) || !image.texture ||
        !map.tileForGid(gid, tileset, localId))
        return nullptr;
    engine::Sprite* sprite = engine::Sprite::createWithTexture(image.texture, image.rect);
    // An object of no size shows its tile at the tile's size; otherwise the tile is stretched to it.
    const float width = object.at("width").asFloat(0.f), height = object.at("height").asFloat(0.f);
    sprite->setScale(width > 0.f ? width / image.rect.size.width : 1.f,
                     height > 0.f ? height / image.rect.size.height : 1.f);
    sprite->setFlippedX(object.at("flippedHorizontally").asBool(false));
    sprite->setFlippedY(object.at("flippedVertically").asBool(false));
    sprite->setAnchorPoint(objectAnchor(tileset->objectAlignment, map.orientation()));
    const engine::Vec2 at = objectScreenPoint(map, frame, object.at("x").asFloat(0.f), object.at("y").asFloat(0.f));
    sprite->setPosition(engine::Vec2(at.x + group.offsetX + image.offset.x,
                                     mapPixelHeight - (at.y + group.offsetY + image.offset.y)));
    sprite->setRotation(object.at("rotation").asFloat(0.f));  // clockwise about the alignment point, as in Tiled
    sprite->setOpacity(uint8_t(std::lround(std::clamp(group.opacity, 0.f, 1.f) * float(group.tint.a))));
    sprite->setColor(engine::Color3B(group.tint.r, group.tint.g, group.tint.b));
    return sprite;
}

/// Adds the tile objects of the map's visible object groups to `node` in the map's draw order (a
/// group's objects take its place among the layers), each group's objects sorted as Tiled draws
/// them: by y for "topdown", in file order for "index".
void addTileObjects(engine::TMXTiledMap& node, const engine::TmxMap& map) {
    const std::shared_ptr<engine::TMXTileCatalog> catalog = engine::TMXTileCatalog::create(map);
    const engine::TMXTileFrame frame = engine::TMXTileFrame::of(map);
    const float mapPixelHeight = node.getMapPixelSize().height;
    int z = 0;
    for (const engine::TmxDrawItem& item : map.drawOrder()) {
        const int groupZ = z++;
        if (item.kind != engine::TmxDrawItem::Kind::ObjectGroup) continue;
        const engine::TmxObjectGroup& group = map.objectGroups()[item.index];
        if (!group.visible) continue;
        std::vector<const engine::ValueMap*> objects;
        for (const engine::ValueMap& object : group.objects) objects.push_back(&object);
        if (group.drawOrder != "index")
            std::stable_sort(objects.begin(), objects.end(), [](const engine::ValueMap* a, const engine::ValueMap* b) {
                return a->at("y").asFloat(0.f) < b->at("y").asFloat(0.f);
            });
        for (const engine::ValueMap* object : objects)
            if (engine::Sprite* sprite = tileObjectSprite(map, frame, *catalog, group, *object, mapPixelHeight))
                node.addChild(sprite, groupZ);
    }
}

/// A headless renderer for the render command, torn down on leaving the scope.
class OffscreenRenderer {
public:
    OffscreenRenderer() {
        ok_ = engine::Application::getInstance()->startHeadlessRenderer(kHeadlessViewSide, kHeadlessViewSide, error_);
    }
    ~OffscreenRenderer() { engine::Application::getInstance()->shutdown(); }
    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }

private:
    bool ok_ = false;
    std::string error_;
};

}  // namespace

bool parseTile(const std::string& text, int& x, int& y) {
    const size_t comma = text.find(',');
    if (comma == std::string::npos) return false;
    auto number = [](const std::string& part, int& out) {
        if (part.empty() || std::isspace(static_cast<unsigned char>(part[0]))) return false;
        errno = 0;
        char* end = nullptr;
        const long v = std::strtol(part.c_str(), &end, 10);
        if (errno != 0 || *end != '\0' || v < INT_MIN || v > INT_MAX) return false;
        out = int(v);
        return true;
    };
    return number(text.substr(0, comma), x) && number(text.substr(comma + 1), y);
}

bool resolveMapFile(const std::string& path, const std::string& mapRoot, std::string& name, std::string& error) {
    std::error_code ec;
    const fs::path file = fs::weakly_canonical(fs::absolute(path, ec), ec);
    if (ec || !fs::is_regular_file(file, ec)) {
        error = path + ": no such map file";
        return false;
    }
    fs::path root = file.parent_path();
    if (!mapRoot.empty()) {
        root = fs::weakly_canonical(fs::absolute(mapRoot, ec), ec);
        if (ec || !fs::is_directory(root, ec)) {
            error = mapRoot + ": no such folder";
            return false;
        }
        if (!isInside(file, root)) {
            error = path + ": the map is not inside " + mapRoot;
            return false;
        }
    }
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(root.string());
    files->setSearchPaths({});
    name = file.lexically_relative(root).generic_string();
    return true;
}

bool parseColor(const std::string& text, engine::Color4B& color) {
    const std::string digits = !text.empty() && text[0] == '#' ? text.substr(1) : text;
    if ((digits.size() != 6 && digits.size() != 8) ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
        return false;
    uint8_t bytes[4] = {255, 0, 0, 0};  // alpha, red, green, blue
    const size_t count = digits.size() / 2;
    for (size_t i = 0; i < count; ++i)
        bytes[4 - count + i] = uint8_t(std::stoi(digits.substr(2 * i, 2), nullptr, 16));
    color = engine::Color4B(bytes[1], bytes[2], bytes[3], bytes[0]);
    return true;
}

bool renderMapPixels(const std::string& name, std::vector<uint8_t>& rgba, int& width, int& height,
                     std::string& error, const RenderOptions& options) {
    engine::TMXTiledMap* map = engine::TMXTiledMap::create(name, &error);
    if (!map) return false;
    engine::RefPtr<engine::TMXTiledMap> keep(map);
    const engine::Size size = map->getMapPixelSize();
    width = int(size.width);
    height = int(size.height);
    if (width <= 0 || height <= 0 || int64_t(width) * int64_t(height) > kMaxRenderPixels) {
        error = name + ": " + std::to_string(width) + " x " + std::to_string(height) +
                " pixels is too large to render at scale 1 (at most " + std::to_string(kMaxRenderPixels) +
                " pixels, " + std::to_string(kMaxRenderPixels * 4 / (1024 * 1024)) + " MiB)";
        return false;
    }
    if (!engine::Renderer::current()) {
        error = "no renderer";
        return false;
    }
    if (options.objects) {
        engine::TmxMap data;
        const engine::TmxLoadResult loaded = data.loadFromFile(name);
        if (!loaded) {
            error = loaded.error;
            return false;
        }
        addTileObjects(*map, data);
    }
    map->setCullingEnabled(false);
    rgba.assign(size_t(width) * size_t(height) * 4, 0);
    const int chunkW = std::min(width, kRenderChunk), chunkH = std::min(height, kRenderChunk);
    engine::RefPtr<engine::RenderTexture> target(engine::RenderTexture::create(chunkW, chunkH));
    if (!target || target->readPixels().empty()) {
        error = "cannot create a render target of " + std::to_string(chunkW) + " x " + std::to_string(chunkH);
        return false;
    }
    // Piece (left, top) of the image, counted in pixels from the top-left corner.
    for (int top = 0; top < height; top += chunkH) {
        for (int left = 0; left < width; left += chunkW) {
            target->clear(engine::Color4B(0, 0, 0, 0));
            map->setPosition(float(-left), float(-(height - top - chunkH)));
            target->drawNode(map);
            std::vector<uint8_t> piece = target->readPixels();
            const int rows = std::min(chunkH, height - top), cols = std::min(chunkW, width - left);
            for (int r = 0; r < rows; ++r)
                std::copy_n(piece.begin() + size_t(r) * chunkW * 4, size_t(cols) * 4,
                            rgba.begin() + (size_t(top + r) * width + left) * 4);
        }
    }
    if (options.background.a > 0) compositeOver(rgba, options.background);
    unpremultiply(rgba);
    return true;
}

int runRenderMap(const std::string& path, const std::string& outFile, const std::string& mapRoot,
                 const std::string& background, bool objects, std::ostream& err) {
    RenderOptions options;
    options.objects = objects;
    if (!background.empty() && !parseColor(background, options.background)) {
        err << "zembrak: --background needs a colour #RRGGBB or #AARRGGBB, not '" << background << "'\n";
        return kExitRefused;
    }
    std::string name, error;
    if (!resolveMapFile(path, mapRoot, name, error)) {
        err << "zembrak: " << error << '\n';
        return kExitRefused;
    }
    // Read once before any renderer starts, so that a refused map is reported with the cure.
    engine::TmxMap map;
    const engine::TmxLoadResult loaded = map.loadFromFile(name);
    if (!loaded) {
        err << "zembrak: " << explainTilesetOutsideRoot(loaded.error, mapRoot) << '\n';
        return kExitRefused;
    }
    for (const std::string& image : imagesOutsideRoot(map))
        err << "zembrak: warning: " << name << ": the image " << image << " lies outside " << rootLimit(mapRoot)
            << " and is not drawn; " << rootCure(mapRoot) << '\n';
    OffscreenRenderer offscreen;
    if (!offscreen.ok()) {
        err << "zembrak: no offscreen renderer (" << offscreen.error() << ")\n";
        return kExitFailed;
    }
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    if (!renderMapPixels(name, rgba, width, height, error, options)) {
        err << "zembrak: " << error << '\n';
        return kExitRefused;
    }
    if (std::string why; !engine::writePng(outFile, rgba.data(), width, height, &why)) {
        err << "zembrak: cannot write " << outFile << " (" << why << ")\n";
        return kExitFailed;
    }
    return kExitOk;
}

int runRoute(const std::vector<std::string>& args, const std::string& mapRoot, std::ostream& out,
             std::ostream& err) {
    if (args.size() != 4) {
        err << "zembrak: --route needs FILE.tmx LAYER X1,Y1 X2,Y2\n";
        return kExitRefused;
    }
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (!parseTile(args[2], x1, y1) || !parseTile(args[3], x2, y2)) {
        err << "zembrak: tiles are written X,Y in whole numbers\n";
        return kExitRefused;
    }
    std::string name, error;
    if (!resolveMapFile(args[0], mapRoot, name, error)) {
        err << "zembrak: " << error << '\n';
        return kExitRefused;
    }
    engine::TmxMap map;
    engine::TmxLoadResult loaded = map.loadFromFile(name);
    if (!loaded) {
        err << "zembrak: " << explainTilesetOutsideRoot(loaded.error, mapRoot) << '\n';
        return kExitRefused;
    }
    const engine::TmxLayer* layer = map.layer(args[1]);
    if (!layer) {
        err << "zembrak: " << args[0] << " has no tile layer '" << args[1] << "'\n";
        return kExitRefused;
    }
    GridNodeLayer grid(layer->width, layer->height);
    for (int y = 0; y < layer->height; ++y)
        for (int x = 0; x < layer->width; ++x) grid.setGid(x, y, int(layer->gid(x, y)));
    for (const auto& [x, y] : {std::pair<int, int>{x1, y1}, {x2, y2}}) {
        if (!grid.contains(x, y)) {
            err << "zembrak: tile " << x << ',' << y << " is outside layer '" << args[1] << "' (" << layer->width
                << " x " << layer->height << ")\n";
            return kExitRefused;
        }
    }
    // The search only runs between nodes; from or to anything else it would just find nothing.
    for (const auto& [end, x, y] : {std::tuple<const char*, int, int>{"start", x1, y1}, {"end", x2, y2}}) {
        const uint32_t gid = layer->gid(x, y);
        if (gid < uint32_t(kFirstNodeGid) || gid > uint32_t(kLastNodeGid)) {
            err << "zembrak: the " << end << " tile " << x << ',' << y << " of layer '" << args[1] << "' is not a node (gid "
                << gid << "; nodes are gids " << kFirstNodeGid << " to " << kLastNodeGid << ")\n";
            return kExitRefused;
        }
    }
    TMXPathfinding search(grid, kLastNodeGid, kLastWalkableGid);
    const engine::Vec2 from{float(x1), float(y1)}, to{float(x2), float(y2)};
    const std::vector<engine::Vec2> route = search.path(from, to);
    if (route.empty() || route.back() != to) {
        err << "zembrak: no route from " << x1 << ',' << y1 << " to " << x2 << ',' << y2 << '\n';
        return kExitNoRoute;
    }
    for (const engine::Vec2& tile : route) out << int(tile.x) << ',' << int(tile.y) << '\n';
    return kExitOk;
}

}  // namespace mapcommands
