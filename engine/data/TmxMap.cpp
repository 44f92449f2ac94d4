// The TMX model's queries. Loading is in TmxLoader.cpp.

#include "engine/data/TmxMap.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace engine {

// ---- TmxTileset ----

const TmxTile* TmxTileset::findTile(int localId) const {
    auto it = std::lower_bound(tiles.begin(), tiles.end(), localId,
                               [](const TmxTile& t, int id) { return t.id < id; });
    return it != tiles.end() && it->id == localId ? &*it : nullptr;
}

const TmxImage* TmxTileset::imageForTile(int localId) const {
    if (!isImageCollection()) return &image;
    const TmxTile* tile = findTile(localId);
    return tile && !tile->image.empty() ? &tile->image : nullptr;
}

int TmxTileset::columnsForImageWidth(int imageWidth) const {
    if (tileWidth <= 0 || imageWidth <= 0) return 0;
    // Worked out wide: margin and spacing are any int a file writes.
    const int64_t usable = int64_t(imageWidth) - 2 * int64_t(margin) + spacing;
    const int64_t step = int64_t(tileWidth) + spacing;
    return usable > 0 && step > 0 ? int(std::min<int64_t>(usable / step, std::numeric_limits<int>::max())) : 0;
}

bool TmxTileset::tileRect(int localId, Rect& out, int imageWidth) const {
    if (isImageCollection() || localId < 0) return false;
    if (tileCount > 0 && localId >= tileCount) return false;
    int cols = columns;
    if (cols <= 0) cols = columnsForImageWidth(imageWidth > 0 ? imageWidth : image.width);
    if (cols <= 0) return false;
    const int column = localId % cols;
    const int row = localId / cols;
    // Worked out wide: a huge id on a tileset that states no tile count must not overflow, and a tile
    // whose place no image can reach has no picture.
    const long long x = (long long)margin + (long long)column * ((long long)tileWidth + spacing);
    const long long y = (long long)margin + (long long)row * ((long long)tileHeight + spacing);
    constexpr long long kFarthest = 1LL << 24;  // beyond any image, and where floats stop being whole
    if (x < 0 || y < 0 || x > kFarthest || y > kFarthest) return false;
    out = Rect(float(x), float(y), float(tileWidth), float(tileHeight));
    return true;
}

// ---- TmxObjectGroup ----

const ValueMap* TmxObjectGroup::findObject(const std::string& name) const {
    for (const ValueMap& object : objects)
        if (object.at("name").asString() == name) return &object;
    return nullptr;
}

// ---- TmxMap ----

void TmxMap::clear() { *this = TmxMap(); }

bool TmxMap::tileForGid(uint32_t gid, const TmxTileset*& tileset, int& localId) const {
    gid &= ~kTmxFlipMask;
    if (gid == 0) return false;
    // The tileset with the largest firstGid not above the gid.
    auto it = std::upper_bound(tilesets_.begin(), tilesets_.end(), gid,
                               [](uint32_t g, const TmxTileset& t) { return g < t.firstGid; });
    if (it == tilesets_.begin()) return false;
    const TmxTileset& found = *(it - 1);
    const int local = static_cast<int>(gid - found.firstGid);
    // Collections may number their tiles sparsely beyond tileCount; image tilesets may not.
    if (!found.isImageCollection() && found.tileCount > 0 && local >= found.tileCount) return false;
    tileset = &found;
    localId = local;
    return true;
}

const TmxLayer* TmxMap::layer(const std::string& name) const {
    for (const TmxLayer& l : layers_)
        if (l.name == name) return &l;
    return nullptr;
}

TmxLayer* TmxMap::layer(const std::string& name) {
    for (TmxLayer& l : layers_)
        if (l.name == name) return &l;
    return nullptr;
}

const TmxObjectGroup* TmxMap::objectGroup(const std::string& name) const {
    for (const TmxObjectGroup& g : objectGroups_)
        if (g.name == name) return &g;
    return nullptr;
}

const TmxImageLayer* TmxMap::imageLayer(const std::string& name) const {
    for (const TmxImageLayer& l : imageLayers_)
        if (l.name == name) return &l;
    return nullptr;
}

}  // namespace engine
