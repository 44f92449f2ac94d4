/*
 * Builds a few solids as vertex and face-index lists and paints them without a depth buffer.
 * drawMesh rotates the vertices, gives each face its own copy of its corners plus a normal and a
 * depth, then paints the faces from far to near. Hidden faces are drawn too, only fainter, so the
 * solid looks transparent. The winding in the face lists matters, because normals, and through
 * them shading, facing and explosion direction, come from it.
 */
#include "Mesh.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace assetgen {

namespace {

Vec3 sub(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
Vec3 normalised(Vec3 v) {
    const float l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // A zero-length vector is returned as it is, which avoids dividing by zero.
    return l > 0.f ? Vec3{v.x / l, v.y / l, v.z / l} : v;
}

// Yaw is applied first, then pitch about the screen's horizontal axis, so the solid spins on its
// own upright axis whatever the tilt.
Vec3 turn(Vec3 v, float yaw, float pitch) {
    const float cy = std::cos(yaw), sy = std::sin(yaw);
    const Vec3 a{v.x * cy + v.z * sy, v.y, -v.x * sy + v.z * cy};
    const float cp = std::cos(pitch), sp = std::sin(pitch);
    return {a.x, a.y * cp - a.z * sp, a.y * sp + a.z * cp};
}

}  // namespace

Mesh Mesh::cube() {
    Mesh m;
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of the index pick the sign of x, y and z: corner 5 is (0.5, -0.5, 0.5).
        m.vertices.push_back({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
    }
    m.faces = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    return m;
}

Mesh Mesh::octahedron(float height) {
    Mesh m;
    m.vertices = {{0, height, 0}, {0, -height, 0}, {0.5f, 0, 0}, {0, 0, 0.5f}, {-0.5f, 0, 0}, {0, 0, -0.5f}};
    m.faces = {{0, 3, 2}, {0, 4, 3}, {0, 5, 4}, {0, 2, 5}, {1, 2, 3}, {1, 3, 4}, {1, 4, 5}, {1, 5, 2}};
    return m;
}

Mesh Mesh::pyramid() {
    Mesh m;
    m.vertices = {{0, 0.55f, 0}, {-0.5f, -0.4f, -0.5f}, {0.5f, -0.4f, -0.5f}, {0.5f, -0.4f, 0.5f}, {-0.5f, -0.4f, 0.5f}};
    m.faces = {{0, 4, 3}, {0, 3, 2}, {0, 2, 1}, {0, 1, 4}, {1, 2, 3, 4}};
    return m;
}

void drawMesh(Canvas& base, Canvas& glow, const Mesh& mesh, Vec2 centre, float size, float yaw, float pitch,
              const MeshStyle& style, float explode) {
    std::vector<Vec3> v;
    for (const Vec3& p : mesh.vertices) v.push_back(turn(p, yaw, pitch));

    struct Face {
        std::vector<Vec3> points;
        Vec3 normal;
        float depth = 0;
    };
    std::vector<Face> faces;
    for (const std::vector<int>& f : mesh.faces) {
        Face face;
        Vec3 mid{};
        for (int i : f) {
            face.points.push_back(v[i]);
            mid = {mid.x + v[i].x, mid.y + v[i].y, mid.z + v[i].z};
        }
        const float n = static_cast<float>(f.size());
        mid = {mid.x / n, mid.y / n, mid.z / n};
        // Only the first three corners define the normal, so a face needs at least three, not in
        // one line, and should be flat.
        face.normal = normalised(cross(sub(v[f[1]], v[f[0]]), sub(v[f[2]], v[f[0]])));
        if (explode > 0.f) {
            // The squared term makes shards sag as they fly: at explode 0.5 the push is 0.6 along
            // the normal, less 0.15 in height.
            const Vec3 push{face.normal.x * explode * 1.2f, face.normal.y * explode * 1.2f - explode * explode * 0.6f,
                            face.normal.z * explode * 1.2f};
            for (Vec3& p : face.points) {
                // Each shard also shrinks towards its own middle.
                p = {mid.x + (p.x - mid.x) * (1.f - 0.5f * explode) + push.x,
                     mid.y + (p.y - mid.y) * (1.f - 0.5f * explode) + push.y,
                     mid.z + (p.z - mid.z) * (1.f - 0.5f * explode) + push.z};
            }
        }
        face.depth = mid.z;
        faces.push_back(std::move(face));
    }
    std::vector<size_t> order(faces.size());
    std::iota(order.begin(), order.end(), 0);
    // Larger z is nearer the viewer, so ascending depth paints far faces first; ties keep the
    // mesh's order.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return faces[a].depth < faces[b].depth; });

    const Vec3 light = normalised({-0.4f, 0.7f, 0.6f});
    const float fade = std::max(0.f, 1.f - explode);
    for (size_t i : order) {
        const Face& f = faces[i];
        std::vector<Vec2> pts;
        for (const Vec3& p : f.points) pts.push_back({centre.x + p.x * size, centre.y - p.y * size});
        // Once the solid bursts, every shard counts as facing and gets full strength before the
        // fade.
        const bool facing = f.normal.z > 0.f || explode > 0.f;
        const float lit = 0.45f + 0.55f * std::max(0.f, f.normal.x * light.x + f.normal.y * light.y + f.normal.z * light.z);
        const float alpha = style.faceAlpha * (facing ? 1.f : 0.35f) * fade;
        base.fillPolygon(pts, withAlpha(scaled(style.face, lit), alpha));
        glow.polyline(pts, style.edgeWidth, withAlpha(style.edge, (facing ? 1.f : 0.4f) * fade), true);
    }
}

}  // namespace assetgen
