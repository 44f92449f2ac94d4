#include "game/model/MapGeometry.h"

#include <cmath>

namespace {

// Whole-number results are kept in 64 bits and saturate here, so coordinates read from data files
// (huge or NaN) give far-away pixels instead of undefined conversions.
constexpr double kTruncLimit = 1e15;

long long truncToInteger(double value) {
    if (!(value == value)) return 0;  // NaN
    if (value > kTruncLimit) return static_cast<long long>(kTruncLimit);
    if (value < -kTruncLimit) return -static_cast<long long>(kTruncLimit);
    return static_cast<long long>(value);
}

// A touch coordinate that is not greater than 0 (NaN included) becomes 0, then the far edge caps it.
float clampTileIndex(float value, int tileCount) {
    if (!(value > 0.f)) value = 0.f;
    const float last = static_cast<float>(tileCount - 1);
    return value < last ? value : last;
}

}  // namespace

// The drawn map (isometric, as Tiled lays it out) puts tile (0, 0)'s top corner MH half-tiles from
// its left edge and is (MW + MH) half-tiles high; on a square map these are MW and MH tiles.
float MapGeometry::rowsHigh() const { return static_cast<float>(mapWidth + mapHeight) * 0.5f; }

long long MapGeometry::horizontalOffset() const {
    const double tw = tileWidth;
    return truncToInteger(tw * mapHeight * 0.5 - tw + tw * 0.5);
}

engine::Vec2 MapGeometry::tilePixelCoordinateFromTile(engine::Vec2 tile) const {
    const long long g = truncToInteger(tileHeight * tile.x + 1.f);
    const long long h = truncToInteger(tileHeight * tile.y + 1.f);
    const float x1 = static_cast<float>((g - h) + horizontalOffset());
    const long long y1 = truncToInteger(tileHeight * rowsHigh()) - (g + h) / 2;
    const long long halfWidth = truncToInteger(tileWidth) / 2;
    const long long halfHeight = truncToInteger(tileHeight) / 2;
    return {static_cast<float>(truncToInteger(x1) + halfWidth) / scale,
            static_cast<float>(y1 - halfHeight) / scale};
}

engine::Vec2 MapGeometry::tileCoordinateFromPixel(float px, float py, float zoom,
                                                  engine::Vec2 mapPosition) const {
    const float dx = px - mapPosition.x;
    const float dy = py - mapPosition.y;
    const float u = dx / (zoom * tileWidth / scale);
    const float v = rowsHigh() - dy / (zoom * tileHeight / scale);
    const float halfColumns = static_cast<float>(mapHeight) * 0.5f;
    const float tx = std::trunc(v + u - halfColumns);
    const float ty = std::trunc(v - u + halfColumns);
    return {clampTileIndex(tx, mapWidth), clampTileIndex(ty, mapHeight)};
}

engine::Vec2 MapGeometry::objectPosition(float x, float y) const {
    const float a = x - y;
    const float b = (x + y) * 0.5f;
    const float k = static_cast<float>(horizontalOffset());
    const float halfWidth = static_cast<float>(truncToInteger(truncToInteger(tileWidth) * 0.5));
    const float halfHeight = static_cast<float>(truncToInteger(truncToInteger(tileHeight) * 0.5));
    const float mapTop = static_cast<float>(truncToInteger(tileHeight * rowsHigh()));
    return {(a + k + halfWidth) / scale, (mapTop - b + halfHeight) / scale};
}

engine::Vec2 MapGeometry::objectTile(float x, float y) const {
    return {x / tileHeight - 1.f, y / tileHeight - 1.f};
}
