#pragma once
// Small solids drawn as glowing glass: the spinning function cube, the hub keys and the shards of
// an exploding cube. Orthographic projection, faces sorted back to front.

#include <vector>

#include "Raster.h"

namespace assetgen {

struct Vec3 {
    float x = 0, y = 0, z = 0;  // y up, z towards the viewer
};

struct Mesh {
    std::vector<Vec3> vertices;
    std::vector<std::vector<int>> faces;  // counter-clockwise seen from outside

    static Mesh cube();
    static Mesh octahedron(float height);  // a diamond, taller than wide
    static Mesh pyramid();                 // a square pyramid
};

struct MeshStyle {
    Color face;           // glass colour
    Color edge;           // neon edge colour
    float faceAlpha = 0.55f;
    float edgeWidth = 1.8f;
};

/// Draws `mesh` turned by `yaw` about the vertical axis and seen from `pitch` radians above, scaled
/// by `size` pixels per unit and centred on `centre`. Faces go into `base`, edges into `glow`.
/// `explode` 0..1 pushes every face out along its normal and fades it.
void drawMesh(Canvas& base, Canvas& glow, const Mesh& mesh, Vec2 centre, float size, float yaw, float pitch,
              const MeshStyle& style, float explode = 0.f);

}  // namespace assetgen
