// The tile-map nodes: placement (the isometric worked example), draw order, flip bits, single
// tiles, layer and tileset attributes, refused maps, object groups and culling. Maps are written
// in the tests; tilesets are flat-coloured images written into a scratch resource root, so that a
// pixel of the drawn map tells which tile (and which corner of it) is there.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "TilemapTestSupport.h"
#include "engine/actions/Action.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "support/TestApp.h"

using engine::TMXLayer;
using engine::TMXTiledMap;
using engine::Vec2;
using tilemaptest::Image;

namespace {

constexpr uint32_t kH = engine::kTmxFlippedHorizontally;
constexpr uint32_t kV = engine::kTmxFlippedVertically;
constexpr uint32_t kD = engine::kTmxFlippedDiagonally;

std::string mapXml(const std::string& orientation, int w, int h, int tw, int th, const std::string& body,
                   const std::string& renderOrder = "right-down") {
    return "<?xml version=\"1.0\"?>\n<map version=\"1.10\" orientation=\"" + orientation + "\" renderorder=\"" +
           renderOrder + "\" width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) + "\" tilewidth=\"" +
           std::to_string(tw) + "\" tileheight=\"" + std::to_string(th) + "\">\n" + body + "</map>\n";
}

std::string tilesetXml(const std::string& image, int tw, int th, int columns, int count, int firstGid = 1,
                       const std::string& extra = "", int spacing = 0, int margin = 0) {
    return "<tileset firstgid=\"" + std::to_string(firstGid) + "\" name=\"" + image + "\" tilewidth=\"" +
           std::to_string(tw) + "\" tileheight=\"" + std::to_string(th) + "\" spacing=\"" + std::to_string(spacing) +
           "\" margin=\"" + std::to_string(margin) + "\" tilecount=\"" + std::to_string(count) + "\" columns=\"" +
           std::to_string(columns) + "\">" + extra + "<image source=\"" + image + "\"/></tileset>\n";
}

std::string layerXml(const std::string& name, int w, int h, const std::vector<uint32_t>& gids,
                     const std::string& attributes = "") {
    std::string csv;
    for (size_t i = 0; i < gids.size(); ++i) csv += (i ? "," : "") + std::to_string(gids[i]);
    return "<layer name=\"" + name + "\" width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) + "\" " +
           attributes + "><data encoding=\"csv\">" + csv + "</data></layer>\n";
}

/// Colour of tile `i` of tilemaptest::tilesetImage.
std::array<uint8_t, 3> tileColor(int i) {
    return {tilemaptest::channel(i, 0), tilemaptest::channel(i, 1), tilemaptest::channel(i, 2)};
}

/// A tile map test with an offscreen renderer and a scratch resource root.
class TilemapTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(app_.startRenderer(1136, 640)) << app_.error(); }

    void writeImage(const std::string& name, const Image& image) {
        app_.writeResource(name, "");
        ASSERT_TRUE(tilemaptest::savePng(app_.resourcePath(name), image));
    }

    TMXTiledMap* load(const std::string& xml) {
        std::string error;
        TMXTiledMap* map = TMXTiledMap::createWithXML(xml, "", &error);
        EXPECT_NE(map, nullptr) << error;
        return map;
    }

    /// The whole map drawn into an image of its pixel size (premultiplied colours).
    Image render(TMXTiledMap* map) {
        Image out;
        const engine::Size size = map->getMapPixelSize();
        out.width = int(size.width);
        out.height = int(size.height);
        engine::RenderTexture* target = engine::RenderTexture::create(out.width, out.height);
        map->setCullingEnabled(false);
        target->drawNode(map);
        out.rgba = target->readPixels();
        return out;
    }

    static bool hasColor(const Image& image, int x, int y, std::array<uint8_t, 3> rgb) {
        const uint8_t* p = image.at(x, y);
        return p[3] == 255 && p[0] == rgb[0] && p[1] == rgb[1] && p[2] == rgb[2];
    }
    static std::string describe(const Image& image, int x, int y) {
        const uint8_t* p = image.at(x, y);
        return "(" + std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]) + "," +
               std::to_string(p[3]) + ") at " + std::to_string(x) + "," + std::to_string(y);
    }

    engine_test::TestApp app_;
};

/// Tiles drawn as diamonds filling their w x h box (transparent outside), as isometric art is.
Image diamondTileset(int columns, int rows, int w, int h) {
    Image image = tilemaptest::tilesetImage(columns, rows, w, h);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const float dx = std::fabs(float(x % w) + 0.5f - w * 0.5f) / (w * 0.5f);
            const float dy = std::fabs(float(y % h) + 0.5f - h * 0.5f) / (h * 0.5f);
            if (dx + dy > 1.f) image.rgba[(size_t(y) * size_t(image.width) + size_t(x)) * 4 + 3] = 0;
        }
    return image;
}

}  // namespace

// --- placement -------------------------------------------------------------------------------------

TEST_F(TilemapTest, IsometricTilesAreDrawnWhereTheLevelGeometryPutsTheirCentres) {
    // The worked example: TW 128, TH 64, a 20 x 20 map, scale 1. The centres are the level
    // geometry's for these tiles (tests/game/level/MapGeometryTest.cpp holds it to the same pixels).
    writeImage("iso.png", diamondTileset(4, 2, 128, 64));
    std::vector<uint32_t> gids(400, 8);
    const struct {
        int x, y;
        float px, py;
        uint32_t gid;
    } cases[] = {{0, 0, 1280, 1247, 1}, {1, 0, 1344, 1215, 2}, {0, 1, 1216, 1215, 3}, {5, 7, 1152, 863, 4}};
    for (const auto& c : cases) gids[size_t(c.y) * 20 + size_t(c.x)] = c.gid;
    TMXTiledMap* map = load(mapXml("isometric", 20, 20, 128, 64,
                                   tilesetXml("iso.png", 128, 64, 4, 8) + layerXml("nodes0", 20, 20, gids)));
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getContentSize(), engine::Size(2560, 1280));
    TMXLayer* layer = map->getLayer("nodes0");
    ASSERT_NE(layer, nullptr);
    const Image image = render(map);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        const Vec2 centre(c.px, c.py);
        // The level's truncations put the centre one pixel below the middle of the drawn diamond.
        EXPECT_EQ(layer->getPositionAt(Vec2(float(c.x), float(c.y))) + Vec2(64.f, 32.f), centre + Vec2(0.f, 1.f));
        // The pixel just above and right of that point belongs to the tile (y up -> image rows).
        const int column = int(c.px), row = 1280 - int(c.py) - 1;
        EXPECT_TRUE(hasColor(image, column, row, tileColor(int(c.gid) - 1))) << describe(image, column, row);
    }
}

// --- draw order ------------------------------------------------------------------------------------

TEST_F(TilemapTest, IsometricTilesFurtherDownTheScreenAreDrawnLater) {
    // Tall tiles (64 x 64 on a 64 x 32 grid) whose boxes overlap their upper neighbours.
    writeImage("tall.png", tilemaptest::tilesetImage(4, 1, 64, 64));
    const std::string ts = tilesetXml("tall.png", 64, 64, 4, 4);
    // Two cells, the second below the first on screen: their boxes overlap around (48, 16).
    TMXTiledMap* across = load(mapXml("isometric", 2, 1, 64, 32, ts + layerXml("l", 2, 1, {1, 2})));
    TMXTiledMap* down = load(mapXml("isometric", 1, 2, 64, 32, ts + layerXml("l", 1, 2, {1, 2})));
    ASSERT_TRUE(across && down);
    for (TMXTiledMap* map : {across, down}) {
        const Image image = render(map);
        EXPECT_TRUE(hasColor(image, 48, 16, tileColor(1))) << describe(image, 48, 16);
        // Parts that only the first tile covers still show it.
        const int onlyFirst = map == across ? 8 : 88;
        EXPECT_TRUE(hasColor(image, onlyFirst, 10, tileColor(0))) << describe(image, onlyFirst, 10);
    }
}

TEST_F(TilemapTest, OrthogonalTilesFollowTheRenderOrder) {
    // A tall tile (8 x 16) reaches into the row above; a wide one (16 x 8) into the next column.
    writeImage("tall.png", tilemaptest::tilesetImage(2, 1, 8, 16));
    writeImage("wide.png", tilemaptest::tilesetImage(2, 1, 16, 8));
    const struct {
        const char* order;
        int tallWinner;  // tile seen in the top cell of a 1 x 2 map of tall tiles
        int wideWinner;  // tile seen where the two wide tiles of a 2 x 1 map overlap
    } cases[] = {{"right-down", 1, 1}, {"right-up", 0, 1}, {"left-down", 1, 0}, {"left-up", 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        TMXTiledMap* tall = load(
            mapXml("orthogonal", 1, 2, 8, 8, tilesetXml("tall.png", 8, 16, 2, 2) + layerXml("l", 1, 2, {1, 2}), c.order));
        TMXTiledMap* wide = load(
            mapXml("orthogonal", 2, 1, 8, 8, tilesetXml("wide.png", 16, 8, 2, 2) + layerXml("l", 2, 1, {1, 2}), c.order));
        ASSERT_TRUE(tall && wide);
        const Image t = render(tall), w = render(wide);
        EXPECT_TRUE(hasColor(t, 4, 4, tileColor(c.tallWinner))) << describe(t, 4, 4);
        EXPECT_TRUE(hasColor(t, 4, 12, tileColor(1))) << describe(t, 4, 12);  // the lower cell: only tile 1
        EXPECT_TRUE(hasColor(w, 12, 4, tileColor(c.wideWinner))) << describe(w, 12, 4);
    }
}

// --- flip bits -------------------------------------------------------------------------------------

TEST_F(TilemapTest, FlipBitsMirrorAndTransposeTilesAsTiledDoes) {
    // One 4 x 4 tile whose pixels are all different: pixel (x, y) has red 16 * (4 y + x).
    Image tile;
    tile.width = tile.height = 4;
    for (int i = 0; i < 16; ++i) tile.rgba.insert(tile.rgba.end(), {uint8_t(i * 16), 0, 0, 255});
    writeImage("one.png", tile);
    std::vector<uint32_t> gids;
    for (uint32_t f = 0; f < 8; ++f) gids.push_back(1 | (f & 1 ? kD : 0) | (f & 2 ? kV : 0) | (f & 4 ? kH : 0));
    const std::string xml = mapXml("orthogonal", 8, 1, 4, 4, tilesetXml("one.png", 4, 4, 1, 1) + layerXml("l", 8, 1, gids));

    // Tiled's rule: the diagonal flip (x / y swap) first, then the horizontal, then the vertical one.
    auto expectedSource = [](uint32_t flags, int x, int y) {
        int sx = x, sy = y;  // undo in reverse order: vertical, horizontal, diagonal
        if (flags & kV) sy = 3 - sy;
        if (flags & kH) sx = 3 - sx;
        if (flags & kD) std::swap(sx, sy);
        return sy * 4 + sx;
    };
    for (bool asSprites : {false, true}) {
        SCOPED_TRACE(asSprites ? "tile sprites" : "batched quads");
        TMXTiledMap* map = load(xml);
        ASSERT_NE(map, nullptr);
        if (asSprites) {
            for (int i = 0; i < 8; ++i) ASSERT_NE(map->getLayer("l")->getTileAt(Vec2(float(i), 0.f)), nullptr);
        }
        const Image image = render(map);
        for (int i = 0; i < 8; ++i)
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x) {
                    const uint32_t flags = gids[size_t(i)] & engine::kTmxFlipMask;
                    EXPECT_EQ(image.at(i * 4 + x, y)[0], expectedSource(flags, x, y) * 16)
                        << "flags " << std::hex << flags << std::dec << " pixel " << x << "," << y;
                }
    }
}

// --- single tiles ----------------------------------------------------------------------------------

TEST_F(TilemapTest, SingleTilesCanBeReGiddedHiddenFadedAndRemoved) {
    writeImage("t.png", tilemaptest::tilesetImage(4, 1, 8, 8));
    TMXTiledMap* map = load(mapXml("orthogonal", 3, 1, 8, 8,
                                   tilesetXml("t.png", 8, 8, 4, 4) + layerXml("l", 3, 1, {1, 2 | kH, 0})));
    ASSERT_NE(map, nullptr);
    TMXLayer* layer = map->getLayer("l");
    ASSERT_NE(layer, nullptr);
    uint32_t flags = 0;
    EXPECT_EQ(layer->getTileGIDAt(Vec2(1, 0), &flags), 2u);
    EXPECT_EQ(flags, kH);
    // Empty cells and cells off the layer have no tile and no sprite; writes there do nothing.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (Vec2 off : {Vec2(2, 0), Vec2(3, 0), Vec2(-1, 0), Vec2(0, 1), Vec2(nan, 0), Vec2(1e30f, 0)}) {
        EXPECT_EQ(layer->getTileAt(off), nullptr);
        EXPECT_EQ(layer->getTileGIDAt(off), 0u);
    }
    layer->setTileGID(3, Vec2(5, 0));
    layer->setTileGID(3, Vec2(nan, nan));

    layer->setTileGID(4, Vec2(2, 0));  // an empty cell gets a tile
    engine::Sprite* first = layer->getTileAt(Vec2(0, 0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(layer->getTileAt(Vec2(0, 0)), first);  // one sprite per tile
    EXPECT_EQ(first->getPosition(), layer->getPositionAt(Vec2(0, 0)));
    first->setOpacity(128);
    engine::Sprite* second = layer->getTileAt(Vec2(1, 0));
    ASSERT_NE(second, nullptr);
    second->setVisible(false);
    Image image = render(map);
    EXPECT_EQ(image.at(4, 4)[3], 128) << describe(image, 4, 4);
    EXPECT_EQ(image.at(12, 4)[3], 0) << describe(image, 12, 4);
    EXPECT_TRUE(hasColor(image, 20, 4, tileColor(3))) << describe(image, 20, 4);

    // Re-gidding a tile that has a sprite shows the new tile through the same sprite.
    second->setVisible(true);
    layer->setTileGID(3, Vec2(1, 0));
    EXPECT_EQ(layer->getTileGIDAt(Vec2(1, 0), &flags), 3u);
    EXPECT_EQ(flags, 0u);
    EXPECT_EQ(layer->getTileAt(Vec2(1, 0)), second);
    image = render(map);
    EXPECT_TRUE(hasColor(image, 12, 4, tileColor(2))) << describe(image, 12, 4);

    // Removing a tile removes its sprite; gid 0 is the same as removing.
    const size_t children = layer->getChildrenCount();
    layer->removeTileAt(Vec2(0, 0));
    layer->setTileGID(0, Vec2(1, 0));
    EXPECT_EQ(layer->getChildrenCount(), children - 2);
    EXPECT_EQ(layer->getTileGIDAt(Vec2(0, 0)), 0u);
    EXPECT_EQ(layer->getTileAt(Vec2(1, 0)), nullptr);
    image = render(map);
    EXPECT_EQ(image.at(4, 4)[3], 0);
    EXPECT_EQ(image.at(12, 4)[3], 0);
    EXPECT_TRUE(hasColor(image, 20, 4, tileColor(3)));
}

TEST_F(TilemapTest, TileSpritesTakenOffTheLayerLeaveTheTileDrawn) {
    writeImage("t.png", tilemaptest::tilesetImage(4, 1, 8, 8));
    TMXTiledMap* map = load(mapXml("orthogonal", 1, 1, 8, 8, tilesetXml("t.png", 8, 8, 4, 4) + layerXml("l", 1, 1, {2})));
    ASSERT_NE(map, nullptr);
    TMXLayer* layer = map->getLayer("l");
    engine::Sprite* sprite = layer->getTileAt(Vec2(0, 0));
    ASSERT_NE(sprite, nullptr);
    sprite->setVisible(false);
    sprite->removeFromParent();
    Image image = render(map);
    EXPECT_TRUE(hasColor(image, 4, 4, tileColor(1))) << describe(image, 4, 4);
    sprite = layer->getTileAt(Vec2(0, 0));  // a new sprite on request
    ASSERT_NE(sprite, nullptr);
    sprite->setVisible(false);
    layer->removeAllChildren();
    image = render(map);
    EXPECT_TRUE(hasColor(image, 4, 4, tileColor(1))) << describe(image, 4, 4);
    EXPECT_NE(layer->getTileAt(Vec2(0, 0)), nullptr);
}

// --- layer and tileset attributes ------------------------------------------------------------------

TEST_F(TilemapTest, LayerOpacityVisibilityAndOffsetsAreApplied) {
    writeImage("t.png", tilemaptest::tilesetImage(4, 1, 8, 8));
    const std::string body = tilesetXml("t.png", 8, 8, 4, 4) +
                             layerXml("base", 4, 4, std::vector<uint32_t>(16, 0)) +
                             layerXml("faded", 4, 4, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "opacity=\"0.5\"") +
                             layerXml("hidden", 4, 4, {0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "visible=\"0\"") +
                             layerXml("moved", 4, 4, {0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                                      "offsetx=\"16\" offsety=\"8\"");
    TMXTiledMap* map = load(mapXml("orthogonal", 4, 4, 8, 8, body));
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->getLayers().size(), 4u);
    EXPECT_EQ(map->getLayers()[2]->getLayerName(), "hidden");
    EXPECT_FALSE(map->getLayer("hidden")->isVisible());
    EXPECT_EQ(map->getLayer("faded")->getOpacity(), 128);
    const Image image = render(map);
    EXPECT_NEAR(image.at(4, 4)[3], 128, 1) << describe(image, 4, 4);
    EXPECT_EQ(image.at(12, 4)[3], 0) << describe(image, 12, 4);
    // Tile (0, 1) of "moved" is drawn 16 right and 8 down: at cell (2, 2).
    EXPECT_EQ(image.at(4, 12)[3], 0);
    EXPECT_TRUE(hasColor(image, 20, 20, tileColor(2))) << describe(image, 20, 20);
}

TEST_F(TilemapTest, TilesetMarginSpacingOffsetAndImageCollectionsAreHonoured) {
    // A 2 x 2 tileset of 8 x 8 tiles with a 2-pixel margin and 1-pixel spacing.
    const Image plain = tilemaptest::tilesetImage(2, 2, 8, 8);
    Image spaced;
    spaced.width = spaced.height = 2 + 8 + 1 + 8 + 2;
    spaced.rgba.assign(size_t(spaced.width) * size_t(spaced.height) * 4, 0);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const int sx = 2 + x + x / 8, sy = 2 + y + y / 8;
            std::copy_n(plain.at(x, y), 4, &spaced.rgba[(size_t(sy) * size_t(spaced.width) + size_t(sx)) * 4]);
        }
    writeImage("spaced.png", spaced);
    writeImage("a.png", tilemaptest::tilesetImage(1, 1, 8, 8));
    Image b = tilemaptest::tilesetImage(1, 1, 8, 16);
    for (size_t i = 0; i < b.rgba.size(); i += 4) b.rgba[i] = 250;  // a colour of its own
    writeImage("b.png", b);
    const std::string collection =
        "<tileset firstgid=\"10\" name=\"col\" tilewidth=\"8\" tileheight=\"16\" tilecount=\"2\" columns=\"0\">"
        "<tile id=\"0\"><image source=\"a.png\" width=\"8\" height=\"8\"/></tile>"
        "<tile id=\"5\"><image source=\"b.png\" width=\"8\" height=\"16\"/></tile></tileset>\n";
    const std::string body = tilesetXml("spaced.png", 8, 8, 2, 4, 1, "<tileoffset x=\"0\" y=\"0\"/>", 1, 2) +
                             collection +
                             layerXml("l", 4, 3, {1, 2, 3, 4, 10, 0, 0, 0, 0, 15, 0, 0});
    TMXTiledMap* map = load(mapXml("orthogonal", 4, 3, 8, 8, body));
    ASSERT_NE(map, nullptr);
    Image image = render(map);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(hasColor(image, i * 8 + 4, 4, tileColor(i))) << describe(image, i * 8 + 4, 4);
    EXPECT_TRUE(hasColor(image, 4, 12, tileColor(0))) << describe(image, 4, 12);  // a.png
    // b.png is 16 high on an 8-high grid: its bottom on the cell's bottom, its top in the row above.
    EXPECT_EQ(image.at(12, 20)[0], 250) << describe(image, 12, 20);
    EXPECT_EQ(image.at(12, 12)[0], 250) << describe(image, 12, 12);
    EXPECT_EQ(image.at(20, 12)[3], 0) << describe(image, 20, 12);

    // A tile offset moves every tile of its tileset (y down, as in Tiled).
    map = load(mapXml("orthogonal", 4, 2, 8, 8,
                      tilesetXml("spaced.png", 8, 8, 2, 4, 1, "<tileoffset x=\"8\" y=\"8\"/>", 1, 2) +
                          layerXml("l", 4, 2, {1, 0, 0, 0, 0, 0, 0, 0})));
    ASSERT_NE(map, nullptr);
    image = render(map);
    EXPECT_EQ(image.at(4, 4)[3], 0);
    EXPECT_TRUE(hasColor(image, 12, 12, tileColor(0))) << describe(image, 12, 12);
}

// --- refused maps ----------------------------------------------------------------------------------

TEST_F(TilemapTest, RefusedMapsGiveNullAndOneLine) {
    writeImage("t.png", tilemaptest::tilesetImage(1, 1, 8, 8));
    const std::string ts = tilesetXml("t.png", 8, 8, 1, 1);
    const struct {
        const char* what;
        std::string xml;
    } cases[] = {
        {"not XML", "this is not a map"},
        {"no map root", "<?xml version=\"1.0\"?><tileset/>"},
        {"too wide", mapXml("orthogonal", 1025, 1, 8, 8, ts)},
        {"too tall", mapXml("orthogonal", 1, 1025, 8, 8, ts)},
        {"short data", mapXml("orthogonal", 2, 2, 8, 8, ts + layerXml("l", 2, 2, {1, 1, 1}))},
        {"long data", mapXml("orthogonal", 2, 2, 8, 8, ts + layerXml("l", 2, 2, {1, 1, 1, 1, 1}))},
        {"unknown encoding",
         mapXml("orthogonal", 1, 1, 8, 8, ts + "<layer name=\"l\" width=\"1\" height=\"1\"><data encoding=\"hex\">01</data></layer>")},
        {"unknown compression",
         mapXml("orthogonal", 1, 1, 8, 8,
                ts + "<layer name=\"l\" width=\"1\" height=\"1\"><data encoding=\"base64\" compression=\"lzma\">AQAAAA==</data></layer>")},
        {"staggered", mapXml("staggered", 2, 2, 8, 8, ts)},
        {"hexagonal", mapXml("hexagonal", 2, 2, 8, 8, ts)},
        {"no size", mapXml("orthogonal", 0, 0, 8, 8, ts)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_EQ(TMXTiledMap::createWithXML(c.xml, "", &error), nullptr);
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
    // Names that leave the resource root, and missing files.
    for (const char* name : {"/etc/passwd", "../outside.tmx", "maps/../../x.tmx", "missing.tmx"}) {
        std::string error;
        EXPECT_EQ(TMXTiledMap::create(name, &error), nullptr) << name;
        EXPECT_FALSE(error.empty()) << name;
    }
}

// --- object groups and properties ------------------------------------------------------------------

TEST_F(TilemapTest, ObjectGroupsAndPropertiesAreReadable) {
    writeImage("t.png", tilemaptest::tilesetImage(2, 1, 8, 8));
    const std::string body =
        "<properties><property name=\"title\" value=\"Net\"/></properties>\n"
        "<tileset firstgid=\"1\" name=\"t\" tilewidth=\"8\" tileheight=\"8\" tilecount=\"2\" columns=\"2\">"
        "<properties><property name=\"set\" type=\"int\" value=\"4\"/></properties><image source=\"t.png\"/>"
        "<tile id=\"1\"><properties><property name=\"walkable\" type=\"bool\" value=\"true\"/></properties></tile>"
        "</tileset>\n" +
        std::string("<layer name=\"nodes0\" width=\"2\" height=\"1\"><properties><property name=\"floor\" type=\"int\" "
                    "value=\"1\"/></properties><data encoding=\"csv\">1,2</data></layer>\n") +
        "<objectgroup name=\"actors\"><properties><property name=\"kind\" value=\"map objects\"/></properties>"
        "<object id=\"1\" name=\"start\" gid=\"2\" x=\"64\" y=\"128\"/>"
        "<object id=\"2\" name=\"exit\" x=\"32\" y=\"16\"><properties><property name=\"next\" value=\"level2\"/>"
        "</properties></object></objectgroup>\n"
        "<objectgroup name=\"cameras\"/>\n";
    TMXTiledMap* map = load(mapXml("orthogonal", 2, 1, 8, 8, body));
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getProperty("title").asString(), "Net");
    EXPECT_TRUE(map->getProperty("missing").isNull());
    EXPECT_EQ(map->getLayer("nodes0")->getProperty("floor").asInt(), 1);
    ASSERT_NE(map->getTilesetProperties("t"), nullptr);
    EXPECT_EQ(map->getTilesetProperties("t")->at("set").asInt(), 4);
    ASSERT_NE(map->getPropertiesForGID(2 | kH), nullptr);
    EXPECT_TRUE(map->getPropertiesForGID(2)->at("walkable").asBool());
    EXPECT_EQ(map->getPropertiesForGID(1), nullptr);
    EXPECT_EQ(map->getLayer("nodes1"), nullptr);

    engine::TMXObjectGroup* actors = map->getObjectGroup("actors");
    ASSERT_NE(actors, nullptr);
    ASSERT_NE(map->getObjectGroup("cameras"), nullptr);
    EXPECT_EQ(map->getObjectGroup("bots"), nullptr);
    EXPECT_EQ(actors->getProperty("kind").asString(), "map objects");
    ASSERT_EQ(actors->getObjects().size(), 2u);
    const engine::ValueMap& start = actors->getObjects()[0].asMap();
    EXPECT_EQ(start.at("gid").asInt(), 2);
    EXPECT_FLOAT_EQ(start.at("x").asFloat(), 64.f);
    EXPECT_FLOAT_EQ(start.at("y").asFloat(), 128.f);
    EXPECT_EQ(actors->getObject("exit").at("next").asString(), "level2");
    EXPECT_TRUE(actors->getObject("nobody").empty());
    EXPECT_EQ(map->getMapSize(), engine::Size(2, 1));
    EXPECT_EQ(map->getTileSize(), engine::Size(8, 8));
    EXPECT_EQ(map->getMapOrientation(), engine::TmxOrientation::Orthogonal);
}

// --- culling and batching --------------------------------------------------------------------------

TEST_F(TilemapTest, CullingDrawsOnlyVisibleTilesInOneBatchWithTheSamePixels) {
    writeImage("t.png", tilemaptest::tilesetImage(4, 2, 8, 8));
    writeImage("iso.png", diamondTileset(4, 2, 32, 16));
    writeImage("tall.png", tilemaptest::tilesetImage(4, 2, 32, 32));
    std::vector<uint32_t> gids(200 * 200);
    for (size_t i = 0; i < gids.size(); ++i) gids[i] = uint32_t(1 + (i * 7 + i / 200) % 8);
    const struct {
        const char* what;
        std::string xml;
        Vec2 position;
    } cases[] = {
        {"orthogonal", mapXml("orthogonal", 200, 200, 8, 8, tilesetXml("t.png", 8, 8, 4, 8) + layerXml("l", 200, 200, gids)),
         Vec2(-333, -517)},
        {"isometric", mapXml("isometric", 200, 200, 32, 16, tilesetXml("iso.png", 32, 16, 4, 8) + layerXml("l", 200, 200, gids)),
         Vec2(-2711, -1290)},
        // Tall tiles with an offset reach beyond their cells: culling keeps them all.
        {"isometric tall", mapXml("isometric", 200, 200, 32, 16,
                                  tilesetXml("tall.png", 32, 32, 4, 8, 1, "<tileoffset x=\"-5\" y=\"9\"/>") +
                                      layerXml("l", 200, 200, gids)),
         Vec2(-2711, -1290)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Scene* scene = app_.runScene();
        TMXTiledMap* map = load(c.xml);
        ASSERT_NE(map, nullptr);
        map->setPosition(c.position);
        scene->addChild(map);
        app_.advanceDrawn();
        TMXLayer* layer = map->getLayer("l");
        const int culled = layer->getTilesDrawnLastFrame();
        EXPECT_EQ(app_.view()->getRenderer()->getDrawCalls(), 1);
        int w = 0, h = 0;
        const std::vector<uint8_t> withCulling = app_.readPixels(w, h);
        map->setCullingEnabled(false);
        app_.advanceDrawn();
        EXPECT_EQ(layer->getTilesDrawnLastFrame(), 200 * 200);
        EXPECT_GT(culled, 0);
        EXPECT_LT(culled, 200 * 200 / 3);
        EXPECT_TRUE(app_.readPixels(w, h) == withCulling) << "culling changed the picture";
        // Extreme zooms around the map's centre: nothing at scale 0, the whole map when it is a
        // few pixels, a handful of tiles when one tile covers the screen.
        map->setCullingEnabled(true);
        const engine::Size size = map->getMapPixelSize();
        const struct {
            float scale;
            int least, most;
        } zooms[] = {{0.f, 0, 0}, {1e-4f, 200 * 200, 200 * 200}, {1e4f, 1, 16}};
        for (const auto& z : zooms) {
            map->setScale(z.scale);
            map->setPosition(Vec2(568.f - size.width * 0.5f * z.scale, 320.f - size.height * 0.5f * z.scale));
            app_.advanceDrawn();
            EXPECT_GE(layer->getTilesDrawnLastFrame(), z.least) << z.scale;
            EXPECT_LE(layer->getTilesDrawnLastFrame(), z.most) << z.scale;
        }
        std::printf("[ measured ] %-16s %d of %d tiles drawn at scale 1\n", c.what, culled, 200 * 200);
    }
}

TEST_F(TilemapTest, ATileSpriteFadesThroughAnActionInARunningScene) {
    writeImage("t.png", tilemaptest::tilesetImage(4, 1, 8, 8));
    engine::Scene* scene = app_.runScene();
    TMXTiledMap* map = load(mapXml("orthogonal", 2, 1, 8, 8, tilesetXml("t.png", 8, 8, 4, 4) + layerXml("l", 2, 1, {1, 2})));
    ASSERT_NE(map, nullptr);
    scene->addChild(map);
    engine::Sprite* tile = map->getLayer("l")->getTileAt(Vec2(1, 0));
    ASSERT_NE(tile, nullptr);
    tile->runAction(engine::FadeTo::create(0.2f, 100));
    app_.advance(13);  // 0.2 s at 60 frames per second, from the frame after the call
    EXPECT_EQ(tile->getOpacity(), 100);
    // The map sits at the window's bottom-left corner (y up): window rows 632..639, black behind.
    const auto faded = app_.pixel(12, 636), untouched = app_.pixel(4, 636);
    const auto color = tileColor(1);
    EXPECT_NEAR(faded.r, color[0] * 100 / 255, 2);
    EXPECT_EQ(untouched.r, tileColor(0)[0]);
}

TEST_F(TilemapTest, ImageLayersAreDrawnInTheirPlaceInTheLayerOrder) {
    writeImage("t.png", tilemaptest::tilesetImage(4, 1, 8, 8));
    Image sky = tilemaptest::tilesetImage(1, 1, 16, 8);
    for (size_t i = 0; i < sky.rgba.size(); i += 4) sky.rgba[i] = 250;
    writeImage("sky.png", sky);
    // Below the image: a tile at (1, 1); above it: a tile at (2, 1). The image's top-left corner
    // is at the layer offset (8, 8), so it covers cells (1, 1) and (2, 1).
    const std::string body = tilesetXml("t.png", 8, 8, 4, 4) + layerXml("below", 4, 2, {0, 0, 0, 0, 0, 1, 0, 0}) +
                             "<imagelayer name=\"sky\" offsetx=\"8\" offsety=\"8\"><image source=\"sky.png\"/></imagelayer>\n" +
                             layerXml("above", 4, 2, {0, 0, 0, 0, 0, 0, 2, 0});
    TMXTiledMap* map = load(mapXml("orthogonal", 4, 2, 8, 8, body));
    ASSERT_NE(map, nullptr);
    const Image image = render(map);
    EXPECT_EQ(image.at(12, 12)[0], 250) << describe(image, 12, 12);
    EXPECT_TRUE(hasColor(image, 20, 12, tileColor(1))) << describe(image, 20, 12);
    EXPECT_EQ(image.at(4, 12)[3], 0);
    EXPECT_EQ(image.at(12, 4)[3], 0);
}
