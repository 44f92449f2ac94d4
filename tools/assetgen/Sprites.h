#pragma once
// Turning drawings of a character into the frames of its animations.
//
// The game places an animation's sprite with its centre at a fixed offset from the point the
// character stands on. A frame therefore has to be sized and filled so that the character's feet
// land on that point: a drawing is made in a small local canvas around the feet, and the frames of
// one animation are then cut to one common size, centred so that the feet sit where the offset says.

#include <vector>

#include "Raster.h"

namespace assetgen {

/// One drawing of a character and where its feet go in the frame.
struct PlacedDrawing {
    Canvas image;
    Vec2 anchor;  // the feet inside `image`, in pixels (y down)
    Vec2 feet;    // the feet relative to the frame's centre, in pixels (y down)
};

/// Feet position relative to the sprite's centre for a sprite placed at `offset` from the standing
/// point, with the offset given as the game gives it (y up).
Vec2 feetForSpriteOffset(Vec2 offsetYUp);

/// Frames of one common size, just large enough for every drawing (plus a transparent border),
/// with each drawing put at its feet position. `anchor` and `feet` must share their fractional
/// parts so that the drawing lands on whole pixels.
std::vector<Canvas> composeFrames(const std::vector<PlacedDrawing>& drawings, int border = 2);

/// The same drawing at one feet position: local image anchor for a given fractional position.
Vec2 anchorWithFraction(Vec2 wholeAnchor, Vec2 feet);

}  // namespace assetgen
