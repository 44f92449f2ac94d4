/*
 * Turns a gid into a texture, a source rectangle and a drawn size. create() loads the images of
 * each tileset through the texture cache; lookup() then strips the flip bits, picks the tileset by
 * its first gid, lets tileImage() work out the rectangle and, for a diagonal flip, has transpose()
 * swap in a mirrored copy. Those copies are stored in the tileset entries by const calls, which is
 * why the list is mutable. The property queries read the same entries without needing any image.
 */
#include "engine/tilemap/TMXTileCatalog.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

/// "ff00ff" or "#ff00ff" -> its colour; false when unreadable.
bool parseTransparentColor(const std::string& text, Uint8& r, Uint8& g, Uint8& b) {
    if (text.empty()) return false;
    std::string hex = (!text.empty() && text[0] == '#') ? text.substr(1) : text;
    // Only the six-digit form passes. Longer forms, such as one with alpha, count as no
    // transparent colour, and the image is then loaded without a key.
    if (hex.size() != 6) return false;
    // strtoul would accept a sign or leading spaces and stop quietly at the first bad character,
    // so each digit is checked first.
    for (char c : hex)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    unsigned long v = std::strtoul(hex.c_str(), nullptr, 16);
    // The casts keep the low 8 bits: "ff8000" gives v = 0xff8000, so r = 255, g = 128 and b = 0.
    r = Uint8(v >> 16);
    g = Uint8(v >> 8);
    b = Uint8(v);
    return true;
}

/// The image's pixels as ABGR8888, with its transparent colour keyed out; null when unreadable.
SDL_Surface* loadImageSurface(const TmxImage& image) {
    std::vector<uint8_t> bytes = FileUtils::getInstance()->getDataFromFile(image.source);
    if (bytes.empty()) return nullptr;
    // The stream reads from `bytes` without copying them, so the vector must outlive the load. The
    // 1 passed to IMG_Load_RW makes it close the stream, on failure too.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    SDL_Surface* surface = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!surface) {
        logVerbose("unreadable image: " + image.source);
        return nullptr;
    }
    Uint8 r = 0, g = 0, b = 0;
    // Converting to a format with alpha turns colour-keyed pixels transparent.
    if (parseTransparentColor(image.transparentColor, r, g, b))
        SDL_SetColorKey(surface, SDL_TRUE, SDL_MapRGB(surface->format, r, g, b));
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(surface);
    return rgba;
}

/// The surface mirrored along its main diagonal (x and y swapped).
SDL_Surface* transposedSurface(SDL_Surface* source) {
    // Width and height trade places: a 64x32 source gives a 32x64 copy. The caller frees both
    // surfaces.
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, source->h, source->w, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!out) return nullptr;
    for (int y = 0; y < source->h; ++y) {
        // Rows are stepped by pitch, which can be larger than width * 4. The pixel at (5, 2) lands
        // at (2, 5). Reading whole uint32_t pixels needs a 32-bit source, which loadImageSurface()
        // provides.
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(source->pixels) + size_t(y) * size_t(source->pitch));
        for (int x = 0; x < source->w; ++x)
            *reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out->pixels) + size_t(x) * size_t(out->pitch) + size_t(y) * 4) = row[x];
    }
    return out;
}

/// A tileset image through the texture cache. Plain images are shared with everything else that
/// loads them; keyed-out and transposed variants are cached under names that say so.
Texture2D* loadTilesetImage(const TmxImage& image, bool transposed) {
    if (image.source.empty()) return nullptr;  // refused by the reader, which said so
    TextureCache* cache = TextureCache::getInstance();
    Uint8 r = 0, g = 0, b = 0;
    const bool keyed = parseTransparentColor(image.transparentColor, r, g, b);
    if (!keyed && !transposed) return cache->addImage(image.source);
    // "a.png" with colour "ff00ff" becomes "a.png#trans=ff00ff#transposed". The suffixes keep a
    // variant from being handed out to code that asks for the plain image.
    const std::string key = image.source + (keyed ? "#trans=" + image.transparentColor : "") + (transposed ? "#transposed" : "");
    if (Texture2D* t = cache->getTextureForKey(key)) return t;
    SDL_Surface* surface = loadImageSurface(image);
    if (!surface) return nullptr;
    if (transposed) {
        SDL_Surface* swapped = transposedSurface(surface);
        // The copy has its own pixels, so the source is freed before the result is tested and does
        // not leak when the copy fails.
        SDL_FreeSurface(surface);
        surface = swapped;
        if (!surface) return nullptr;
    }
    Texture2D* t = Texture2D::createWithSurface(surface);
    SDL_FreeSurface(surface);
    cache->addTexture(key, t);
    return t;
}

}  // namespace

std::shared_ptr<TMXTileCatalog> TMXTileCatalog::create(const TmxMap& map) {
    auto catalog = std::make_shared<TMXTileCatalog>();
    catalog->mapTileWidth_ = map.tileWidth();
    catalog->mapTileHeight_ = map.tileHeight();
    for (const TmxTileset& tileset : map.tilesets()) {
        TilesetEntry entry;
        entry.info = tileset;
        if (tileset.isImageCollection()) {
            entry.images.reserve(tileset.tiles.size());
            // A failed load still adds a null entry: tileImage() and transpose() use one index for
            // both info.tiles and images, and skipping an entry would shift the rest.
            for (const TmxTile& tile : tileset.tiles) entry.images.emplace_back(loadTilesetImage(tile.image, false));
        } else {
            entry.atlas = loadTilesetImage(tileset.image, false);
            entry.columns = tileset.columns;
            if (entry.columns <= 0 && entry.atlas)
                entry.columns = tileset.columnsForImageWidth(entry.atlas->getPixelsWide());
        }
        // Entries keep the order of map.tilesets(). The searches in lookup() and
        // propertiesForGid() rely on it ascending by first gid.
        catalog->tilesets_.push_back(std::move(entry));
    }
    return catalog;
}

bool TMXTileCatalog::lookup(uint32_t gid, TMXTileImage& out) const {
    // Read before the mask below clears it. The other flip bits do not affect the result.
    const bool transposed = (gid & kTmxFlippedDiagonally) != 0;
    gid &= ~kTmxFlipMask;
    if (gid == 0 || tilesets_.empty()) return false;
    // The last tileset whose first gid is not above the gid.
    auto it = std::upper_bound(tilesets_.begin(), tilesets_.end(), gid,
                               [](uint32_t g, const TilesetEntry& e) { return g < e.info.firstGid; });
    // The gid lies below the first tileset, and stepping back from begin() would leave the vector.
    if (it == tilesets_.begin()) return false;
    // With first gids 1, 101 and 301, gid 150 stops at 301; one step back gives 101 and local id
    // 49.
    --it;
    if (!tileImage(*it, int(gid - it->info.firstGid), out)) return false;
    return !transposed || transpose(*it, out);
}

bool TMXTileCatalog::tileImage(const TilesetEntry& entry, int localId, TMXTileImage& out) const {
    const TmxTileset& ts = entry.info;
    // An animated tile shows its first frame, as Tiled draws a map that is not playing.
    if (const TmxTile* described = ts.findTile(localId)) {
        // Frame ids are local to the same tileset. Only one step is taken: an animation on the
        // frame's own tile is not followed.
        if (!described->animation.empty()) localId = described->animation.front().tileId;
    }
    Rect rect;
    Texture2D* texture = nullptr;
    if (ts.isImageCollection()) {
        // Ids in a collection may have gaps. With tiles 0, 3 and 7, id 3 gives index 1, while id 5
        // stops at 7 and is refused. The tiles must be in ascending id order.
        auto it = std::lower_bound(ts.tiles.begin(), ts.tiles.end(), localId,
                                   [](const TmxTile& t, int id) { return t.id < id; });
        if (it == ts.tiles.end() || it->id != localId) return false;
        texture = entry.images[size_t(it - ts.tiles.begin())].get();
        if (!texture) return false;
        const float w = float(texture->getPixelsWide()), h = float(texture->getPixelsHigh());
        rect = Rect(0.f, 0.f, w, h);
        if (it->width > 0 && it->height > 0) {
            // A sub-rectangle of the image, kept inside it.
            const float x0 = std::clamp(float(it->x), 0.f, w), y0 = std::clamp(float(it->y), 0.f, h);
            // In an image 64 wide, x = 48 with width 32 is cut to width 16. An x of 64 or more
            // leaves width 0, which is refused below.
            rect = Rect(x0, y0, std::min(float(it->width), w - x0), std::min(float(it->height), h - y0));
        }
    } else {
        texture = entry.atlas.get();
        if (!texture) return false;
        if (!ts.tileRect(localId, rect, texture->getPixelsWide())) return false;
        // Tiles past the loaded image's bottom or right edge (image smaller than the file says) are
        // not drawn rather than sampled outside the texture.
        if (rect.getMaxX() > float(texture->getPixelsWide()) || rect.getMaxY() > float(texture->getPixelsHigh()))
            return false;
    }
    // This also keeps the aspect fit below from dividing by zero.
    if (rect.size.width <= 0.f || rect.size.height <= 0.f) return false;
    out.texture = texture;
    out.rect = rect;
    out.offset = Vec2(float(ts.tileOffsetX), float(ts.tileOffsetY));
    out.drawSize = rect.size;
    if (ts.tileRenderSize == "grid" && mapTileWidth_ > 0 && mapTileHeight_ > 0) {
        out.drawSize = Size(float(mapTileWidth_), float(mapTileHeight_));
        if (ts.fillMode == "preserve-aspect-fit") {
            // The smaller ratio keeps the whole tile inside the cell: a 32x64 tile in a 16x16 cell
            // gets min(0.5, 0.25) = 0.25 and is drawn 8x16.
            const float s = std::min(float(mapTileWidth_) / rect.size.width, float(mapTileHeight_) / rect.size.height);
            out.drawSize = Size(rect.size.width * s, rect.size.height * s);
        }
    }
    return true;
}

bool TMXTileCatalog::transpose(TilesetEntry& entry, TMXTileImage& image) const {
    // The transposed copy of the texture the tile came from, made on first use.
    RefPtr<Texture2D>* slot = &entry.transposedAtlas;
    const TmxImage* source = &entry.info.image;
    if (entry.info.isImageCollection()) {
        // The tile is found again by its texture, so an animated tile resolves to the image of its
        // first frame. Tiles sharing one texture resolve to the first of them.
        const auto found = std::find_if(entry.images.begin(), entry.images.end(),
                                        [&](const RefPtr<Texture2D>& t) { return t.get() == image.texture; });
        if (found == entry.images.end()) return false;
        const size_t index = size_t(found - entry.images.begin());
        // Resized to its full length at once, before `slot` is taken, because later growth would
        // leave that pointer dangling.
        if (entry.transposedImages.size() != entry.images.size()) entry.transposedImages.resize(entry.images.size());
        slot = &entry.transposedImages[index];
        source = &entry.info.tiles[index].image;
    }
    // A failed load leaves the slot empty, so the next lookup tries again.
    if (!slot->get()) *slot = loadTilesetImage(*source, true);
    if (!slot->get()) return false;
    image.texture = slot->get();
    // The rectangle follows the swapped pixels: origin (32, 0) with size 16x24 becomes origin (0,
    // 32) with size 24x16. The tileset's offset is left as it is.
    image.rect = Rect(image.rect.origin.y, image.rect.origin.x, image.rect.size.height, image.rect.size.width);
    image.drawSize = Size(image.drawSize.height, image.drawSize.width);
    return true;
}

const ValueMap* TMXTileCatalog::propertiesForGid(uint32_t gid) const {
    gid &= ~kTmxFlipMask;
    // Going from the highest first gid down, the first tileset that does not start above the gid
    // is the one that owns it.
    for (auto it = tilesets_.rbegin(); it != tilesets_.rend(); ++it) {
        if (gid < it->info.firstGid) continue;
        const TmxTile* tile = it->info.findTile(int(gid - it->info.firstGid));
        // The pointer leads into the catalog's own copy of the tileset, so it must not be used
        // after the catalog is gone.
        return tile ? &tile->properties : nullptr;
    }
    return nullptr;
}

const ValueMap* TMXTileCatalog::tilesetProperties(const std::string& name) const {
    for (const TilesetEntry& entry : tilesets_)
        if (entry.info.name == name) return &entry.info.properties;
    return nullptr;
}

}  // namespace engine
