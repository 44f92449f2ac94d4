#pragma once
// The isometric map's geometry: conversions between tile coordinates, positions in the tile map's
// own space and touch points. Pure math on the map's sizes; LibHelper feeds it the current tile
// map's sizes. The truncations are part of the rules: they decide on which pixel a tile's centre,
// an object or a touch lands, so they are reproduced step by step.
//
// Tile coordinates: x grows towards the lower right of the screen, y towards the lower left, (0, 0)
// is the map's top corner.

#include "engine/base/Types.h"

struct MapGeometry {
    int mapWidth = 0;      // MW, tiles
    int mapHeight = 0;     // MH, tiles
    float tileWidth = 0;   // TW, points (the art uses TW = 2 * TH)
    float tileHeight = 0;  // TH, points
    float scale = 1.f;     // S, the display scale factor dividing every pixel result

    /// The geometry of a map of `mapWidth` x `mapHeight` tiles of `tileWidth` x `tileHeight` points.
    static MapGeometry fromSizes(int mapWidth, int mapHeight, float tileWidth, float tileHeight) {
        MapGeometry geometry;
        geometry.mapWidth = mapWidth;
        geometry.mapHeight = mapHeight;
        geometry.tileWidth = tileWidth;
        geometry.tileHeight = tileHeight;
        return geometry;
    }

    /// The position, in the tile map's own space, of the centre of a tile.
    engine::Vec2 tilePixelCoordinateFromTile(engine::Vec2 tile) const;

    /// The tile under a touch point (screen points) with the map drawn at `zoom` and placed at
    /// `mapPosition`; always a tile of the map (clamped to its edges).
    engine::Vec2 tileCoordinateFromPixel(float px, float py, float zoom, engine::Vec2 mapPosition) const;

    /// The screen position of a map object from its "x" and "y" properties (object space points).
    engine::Vec2 objectPosition(float x, float y) const;

    /// The tile of a map object from its "x" and "y" properties: objects sit on tile corners.
    engine::Vec2 objectTile(float x, float y) const;

    /// K = TW * MH * 0.5 - TW + TW * 0.5 in double precision, truncated: the horizontal offset of
    /// the map's top corner shared by the tile and object formulas.
    long long horizontalOffset() const;
    /// The drawn map's height in tile rows, (MW + MH) / 2 (MH on a square map).
    float rowsHigh() const;
};
