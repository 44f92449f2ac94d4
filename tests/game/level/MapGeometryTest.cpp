// Tile, object and touch conversions of the isometric map. Expected pixels are worked out by hand
// from the conversion steps; odd tile sizes make every truncation visible.

#include <gtest/gtest.h>

#include "game/model/MapGeometry.h"

namespace {

MapGeometry levelGeometry() { return MapGeometry{20, 20, 128.f, 64.f, 1.f}; }

struct TileCentreCase {
    const char* name;
    MapGeometry geometry;
    engine::Vec2 tile;
    engine::Vec2 centre;
};

class TileCentre : public ::testing::TestWithParam<TileCentreCase> {};

TEST_P(TileCentre, LandsOnTheWorkedPixel) {
    const TileCentreCase& c = GetParam();
    const engine::Vec2 centre = c.geometry.tilePixelCoordinateFromTile(c.tile);
    EXPECT_FLOAT_EQ(centre.x, c.centre.x);
    EXPECT_FLOAT_EQ(centre.y, c.centre.y);
}

// 101 x 51 tiles on an 8 x 9 map: K = 404.5 - 0.5 = 404, the map is 8.5 rows high (433.5 truncated
// to 433), (g + h) / 2 = 257 / 2 = 128 and TW / 2 = 50, TH / 2 = 25 are all integer steps, so any
// missed truncation moves the result. A map wider than high puts its far corner at the bottom.
INSTANTIATE_TEST_SUITE_P(
    Geometry, TileCentre,
    ::testing::Values(TileCentreCase{"origin", levelGeometry(), {0, 0}, {1280, 1247}},
                      TileCentreCase{"xPlusOne", levelGeometry(), {1, 0}, {1344, 1215}},
                      TileCentreCase{"yPlusOne", levelGeometry(), {0, 1}, {1216, 1215}},
                      TileCentreCase{"fiveSeven", levelGeometry(), {5, 7}, {1152, 863}},
                      TileCentreCase{"oddSizes", MapGeometry{8, 9, 101.f, 51.f, 1.f}, {2, 3}, {403, 280}},
                      TileCentreCase{"scaleDividesLast", MapGeometry{20, 20, 128.f, 64.f, 2.f}, {5, 7},
                                     {576, 431.5f}},
                      TileCentreCase{"wideMapFarCorner", MapGeometry{30, 10, 128.f, 64.f, 1.f}, {29, 9},
                                     {1920, 31}}),
    [](const ::testing::TestParamInfo<TileCentreCase>& info) { return std::string(info.param.name); });

// Every tile centre, touched with the map at rest, gives its tile back; a map wider than high
// catches a swap of MW and MH in the touch conversion.
TEST(TileTouch, EveryTileCentreRoundTrips) {
    for (const MapGeometry& g : {levelGeometry(), MapGeometry{30, 10, 128.f, 64.f, 1.f},
                                 MapGeometry{7, 12, 128.f, 64.f, 1.f}}) {
        for (int y = 0; y < g.mapHeight; ++y) {
            for (int x = 0; x < g.mapWidth; ++x) {
                const engine::Vec2 tile{static_cast<float>(x), static_cast<float>(y)};
                const engine::Vec2 centre = g.tilePixelCoordinateFromTile(tile);
                const engine::Vec2 back = g.tileCoordinateFromPixel(centre.x, centre.y, 1.f, {0, 0});
                ASSERT_EQ(back, tile) << "map " << g.mapWidth << "x" << g.mapHeight << " tile " << x << ","
                                      << y;
            }
        }
    }
}

TEST(TileTouch, FollowsTheMapsPositionAndZoom) {
    const MapGeometry g = levelGeometry();
    const engine::Vec2 mapPosition{-100.f, 50.f};
    const float zoom = 0.5f;
    const engine::Vec2 centre = g.tilePixelCoordinateFromTile({5, 7});
    const engine::Vec2 touch = mapPosition + centre * zoom;
    EXPECT_EQ(g.tileCoordinateFromPixel(touch.x, touch.y, zoom, mapPosition), engine::Vec2(5, 7));
    // The same screen point read at rest is another tile.
    EXPECT_NE(g.tileCoordinateFromPixel(touch.x, touch.y, 1.f, {0, 0}), engine::Vec2(5, 7));
}

struct ClampCase {
    const char* name;
    engine::Vec2 touch;
    engine::Vec2 tile;
};

class TileTouchClamp : public ::testing::TestWithParam<ClampCase> {};

TEST_P(TileTouchClamp, StaysOnTheMap) {
    const ClampCase& c = GetParam();
    EXPECT_EQ(levelGeometry().tileCoordinateFromPixel(c.touch.x, c.touch.y, 1.f, {0, 0}), c.tile);
}

// The 20 x 20 map spans x 0..2560 and y 0..1280 with its top corner at (1280, 1280).
INSTANTIATE_TEST_SUITE_P(
    Geometry, TileTouchClamp,
    ::testing::Values(ClampCase{"aboveTheTopCorner", {1280, 2000}, {0, 0}},
                      ClampCase{"leftOfTheMap", {-500, 640}, {0, 19}},
                      ClampCase{"rightOfTheMap", {3000, 640}, {19, 0}},
                      ClampCase{"belowTheBottomCorner", {1280, -500}, {19, 19}},
                      ClampCase{"farRight", {1e30f, 640}, {19, 0}}),
    [](const ::testing::TestParamInfo<ClampCase>& info) { return std::string(info.param.name); });

TEST(TileTouch, ZeroZoomGivesTheCornerTileNotACrash) {
    // 0 / 0 and x / 0 make NaN and infinities; a value that is not greater than 0 becomes 0.
    const engine::Vec2 tile = levelGeometry().tileCoordinateFromPixel(0.f, 0.f, 0.f, {0, 0});
    EXPECT_EQ(tile, engine::Vec2(0, 0));
}

struct ObjectCase {
    const char* name;
    MapGeometry geometry;
    engine::Vec2 property;  // the object's "x" and "y"
    engine::Vec2 tile;
    engine::Vec2 position;
};

class MapObject : public ::testing::TestWithParam<ObjectCase> {};

TEST_P(MapObject, TileAndPosition) {
    const ObjectCase& c = GetParam();
    EXPECT_EQ(c.geometry.objectTile(c.property.x, c.property.y), c.tile);
    const engine::Vec2 position = c.geometry.objectPosition(c.property.x, c.property.y);
    EXPECT_FLOAT_EQ(position.x, c.position.x);
    EXPECT_FLOAT_EQ(position.y, c.position.y);
}

// An object's position is one point above its tile's centre (the centre's + 1 in g and h is not
// applied to objects), and on odd sizes keeps the half point of (x + y) * 0.5.
INSTANTIATE_TEST_SUITE_P(
    Geometry, MapObject,
    ::testing::Values(ObjectCase{"originTile", levelGeometry(), {64, 64}, {0, 0}, {1280, 1248}},
                      ObjectCase{"tileFiveSeven", levelGeometry(), {384, 512}, {5, 7}, {1152, 864}},
                      ObjectCase{"oddSizes", MapGeometry{8, 9, 101.f, 51.f, 1.f}, {153, 204}, {2, 3},
                                 {403, 279.5f}}),
    [](const ::testing::TestParamInfo<ObjectCase>& info) { return std::string(info.param.name); });

}  // namespace
