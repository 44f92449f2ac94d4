// The network map's tileset "networks/tilesets/networkMap.tsx" with its image "networkMap.png".
//
// One tileset, first gid 1, 54 tiles (local ids 0..53 = gids 1..54) on a grid of 9 x 6 cells of
// 128 x 128 pixels; the map's tiles are 128 x 64 and each picture fills the diamond in the bottom half
// of its cell, as in the level tileset. Gids (the "path" layer and the "floor" layer under it):
//   1       the pad under a device (the path search starts and ends on it)
//   33..38, 41..46  cable pieces; the gid names the way the cable runs through the tile, the
//           direction it comes in by and the one it leaves by (left x - 1, right x + 1, up y - 1,
//           down y + 1): 33 right, 34 up, 35 up-right, 36 right-up, 37 right-down, 38 left-up,
//           41 left, 42 down, 43 left-down, 44 down-left, 45 up-left, 46 down-right. The cable
//           runs from the middle of the diamond's edge it enters by to the edge it leaves by.
//   51..54  floor plates of the board the network lies on
//   every other gid is an empty cell

#include <cmath>
#include <sstream>
#include <string>

#include "Art.h"
#include "Iso.h"
#include "Output.h"

namespace assetgen {

namespace {

constexpr int kCell = 128;
constexpr int kColumns = 9;
constexpr int kTileCount = 54;
constexpr int kRows = kTileCount / kColumns;
constexpr const char* kFolder = "networks/tilesets";
const Vec2 kCentre{kCell * 0.5f, kCell - art::kTileHeight * 0.5f};

enum Way { kLeft, kRight, kUp, kDown };

struct CablePiece {
    int gid;
    Way in;   // the direction the cable moves as it enters
    Way out;  // the direction it leaves by
};

constexpr CablePiece kPieces[] = {
    {33, kRight, kRight}, {34, kUp, kUp},       {35, kUp, kRight},     {36, kRight, kUp},
    {37, kRight, kDown},  {38, kLeft, kUp},     {41, kLeft, kLeft},    {42, kDown, kDown},
    {43, kLeft, kDown},   {44, kDown, kLeft},   {45, kUp, kLeft},      {46, kDown, kRight},
};

Way opposite(Way way) {
    switch (way) {
        case kLeft: return kRight;
        case kRight: return kLeft;
        case kUp: return kDown;
        default: return kUp;
    }
}

/// The middle of the diamond's edge on the side a step in `way` crosses.
Vec2 edgeMiddle(Way way) {
    switch (way) {
        case kLeft: return isoPoint(kCentre, -0.5f, 0.f);
        case kRight: return isoPoint(kCentre, 0.5f, 0.f);
        case kUp: return isoPoint(kCentre, 0.f, -0.5f);
        default: return isoPoint(kCentre, 0.f, 0.5f);
    }
}

void cableLine(Canvas& base, Canvas& glow, Vec2 from, Vec2 to) {
    base.line(from, to, 11.f, rgb(10, 30, 52));
    glow.line(from, to, 3.2f, art::kCyan);
    glow.line(from, to, 1.f, withAlpha(art::kWhite, 0.5f));
}

Canvas cablePiece(const CablePiece& piece) {
    Canvas base(kCell, kCell), glow(kCell, kCell);
    cableLine(base, glow, edgeMiddle(opposite(piece.in)), kCentre);
    cableLine(base, glow, kCentre, edgeMiddle(piece.out));
    glow.fillCircle(kCentre, 2.6f, art::kCyan);
    return composeNeon(base, glow, 3, 1.4f);
}

Canvas devicePad() {
    Canvas base(kCell, kCell), glow(kCell, kCell);
    base.fillPolygon(isoDiamond(kCentre, 0.8f), rgb(14, 30, 34));
    glow.polyline(isoDiamond(kCentre, 0.8f), 2.f, art::kGreen, true);
    glow.polyline(isoDiamond(kCentre, 0.5f), 1.2f, withAlpha(art::kLightGreen, 0.6f), true);
    return composeNeon(base, glow, 3, 1.3f);
}

/// Dark board plates with a faint trace pattern, four variants so the floor does not repeat visibly.
Canvas floorPlate(int variant) {
    Canvas base(kCell, kCell), glow(kCell, kCell);
    base.fillPolygon(isoDiamond(kCentre, 0.98f), rgb(8, 16, 22));
    glow.polyline(isoDiamond(kCentre, 0.98f), 1.f, withAlpha(art::kGreen, 0.18f), true);
    const float t = 0.15f + 0.1f * static_cast<float>(variant);
    if (variant % 2 == 0) {
        glow.line(isoPoint(kCentre, -0.4f, t - 0.3f), isoPoint(kCentre, 0.3f, t - 0.3f), 1.f, withAlpha(art::kGreen, 0.25f));
    } else {
        glow.line(isoPoint(kCentre, t - 0.3f, -0.4f), isoPoint(kCentre, t - 0.3f, 0.3f), 1.f, withAlpha(art::kGreen, 0.25f));
    }
    if (variant == 3) glow.fillCircle(isoPoint(kCentre, 0.2f, 0.2f), 2.f, withAlpha(art::kLightGreen, 0.4f));
    return composeNeon(base, glow, 2, 1.f);
}

Canvas tileFor(int gid) {
    if (gid == 1) return devicePad();
    for (const CablePiece& piece : kPieces)
        if (piece.gid == gid) return cablePiece(piece);
    if (gid >= 51 && gid <= 54) return floorPlate(gid - 51);
    return Canvas(kCell, kCell);
}

const char* tileClass(int gid) {
    if (gid == 1) return "device";
    for (const CablePiece& piece : kPieces)
        if (piece.gid == gid) return "cable";
    if (gid >= 51 && gid <= 54) return "floor";
    return "unused";
}

std::string tsxText(int imageW, int imageH) {
    std::ostringstream t;
    t << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<tileset version=\"1.10\" tiledversion=\"1.10.2\" name=\"networkMap\" tilewidth=\"" << kCell
      << "\" tileheight=\"" << kCell << "\" tilecount=\"" << kTileCount << "\" columns=\"" << kColumns
      << "\" objectalignment=\"bottom\">\n"
      << " <grid orientation=\"isometric\" width=\"" << art::kTileWidth << "\" height=\"" << art::kTileHeight << "\"/>\n"
      << " <image source=\"networkMap.png\" width=\"" << imageW << "\" height=\"" << imageH << "\"/>\n";
    for (int gid = 1; gid <= kTileCount; ++gid) t << " <tile id=\"" << gid - 1 << "\" type=\"" << tileClass(gid) << "\"/>\n";
    t << "</tileset>\n";
    return t.str();
}

}  // namespace

void generateNetworkTileset(Output& out) {
    const std::string folder = std::string(kFolder) + "/";
    if (out.setProvidedBySource({folder + "networkMap.tsx", folder + "networkMap.png"})) return;
    Canvas image(kColumns * kCell, kRows * kCell);
    for (int gid = 1; gid <= kTileCount; ++gid) {
        const int id = gid - 1;
        image.over(tileFor(gid), (id % kColumns) * kCell, (id / kColumns) * kCell);
    }
    out.writePng(folder + "networkMap.png", image);
    out.writeText(folder + "networkMap.tsx", tsxText(image.width(), image.height()));
}

}  // namespace assetgen
