#pragma once
// Drawing on the isometric ground: the map's x axis runs to the lower right of the screen and its y
// axis to the lower left, each tile step (TW / 2, TH / 2) on screen (Art.h).

#include <vector>

#include "Raster.h"

namespace assetgen {

/// The screen point `along` tiles on the map's x axis and `across` tiles on its y axis from `origin`.
Vec2 isoPoint(Vec2 origin, float along, float across);

/// The diamond of one tile (or of a fraction of one) centred on `centre`, corners top, right, bottom, left.
std::vector<Vec2> isoDiamond(Vec2 centre, float scale = 1.f);

/// A box standing on the ground at `ground` (the middle of its footprint), `halfX` / `halfY` tiles
/// from the middle along each axis and `height` pixels high. Faces go into `base` (top lightest, the
/// lower-left face darkest), edges into `glow`.
void isoBox(Canvas& base, Canvas& glow, Vec2 ground, float halfX, float halfY, float height, Color body, Color edge,
            float edgeAlpha = 0.9f);

}  // namespace assetgen
