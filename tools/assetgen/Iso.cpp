/*
 * Turns map tile offsets into screen points and builds tile diamonds and shaded boxes from them;
 * isoBox gets its four footprint corners from isoPoint and raises them to form the top.
 */
#include "Iso.h"

#include "Art.h"

namespace assetgen {

Vec2 isoPoint(Vec2 origin, float along, float across) {
    // Equal steps on both axes cancel in x: (1, 1) lands straight below the origin, 2 * kTileStepY
    // down.
    return {origin.x + (along - across) * art::kTileStepX, origin.y + (along + across) * art::kTileStepY};
}

std::vector<Vec2> isoDiamond(Vec2 centre, float scale) {
    const float hx = art::kTileWidth * 0.5f * scale, hy = art::kTileHeight * 0.5f * scale;
    return {{centre.x, centre.y - hy}, {centre.x + hx, centre.y}, {centre.x, centre.y + hy}, {centre.x - hx, centre.y}};
}

void isoBox(Canvas& base, Canvas& glow, Vec2 ground, float halfX, float halfY, float height, Color body, Color edge,
            float edgeAlpha) {
    // Screen y grows downwards, so height is subtracted.
    const Vec2 up{0.f, -height};
    // With both halves 0.5, `right` lies exactly one kTileStepX beside `ground`, at the same y.
    const Vec2 back = isoPoint(ground, -halfX, -halfY), right = isoPoint(ground, halfX, -halfY);
    const Vec2 front = isoPoint(ground, halfX, halfY), left = isoPoint(ground, -halfX, halfY);
    // The two faces towards the viewer and the top.
    base.fillPolygon({left, front, front + up, left + up}, scaled(body, 0.7f));
    base.fillPolygon({front, right, right + up, front + up}, body);
    base.fillPolygon({back + up, right + up, front + up, left + up}, scaled(body, 1.45f));
    const Color e = withAlpha(edge, edgeAlpha);
    glow.polyline({left + up, back + up, right + up, front + up}, 1.4f, e, true);
    // Only the two near ground edges are drawn; the faces go to another canvas and would not cover
    // the far ones here.
    glow.polyline({left, front, right}, 1.2f, withAlpha(edge, edgeAlpha * 0.7f));
    glow.line(front, front + up, 1.2f, e);
    glow.line(left, left + up, 1.f, withAlpha(edge, edgeAlpha * 0.6f));
    glow.line(right, right + up, 1.f, withAlpha(edge, edgeAlpha * 0.6f));
}

}  // namespace assetgen
