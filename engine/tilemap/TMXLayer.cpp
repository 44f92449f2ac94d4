#include "engine/tilemap/TMXLayer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"

namespace engine {

namespace {

/// The sprite made for one tile; the layer draws it in the tile's place instead of its quad.
class TileSprite : public Sprite {
public:
    static TileSprite* create() { return createObject<TileSprite>(); }
    bool init() override { return Sprite::init(); }
    size_t cell = 0;
};

/// A float cell bound as an int, NaN and huge values clamped (they come from extreme zooms).
int boundedInt(float v) {
    constexpr float kLimit = 1 << 30;
    return v == v ? int(std::clamp(v, -kLimit, kLimit)) : 0;
}

/// Where the corner (s, t) of a drawn tile (s to the right, t downwards, both 0..1) samples the
/// tile image. Tiled applies the diagonal flip first, then the horizontal and vertical ones; the
/// catalog hands diagonally flipped tiles over as transposed images, so only mirrors are left.
void flipCorner(uint32_t flags, float s, float t, float& a, float& b) {
    a = (flags & kTmxFlippedHorizontally) ? 1.f - s : s;
    b = (flags & kTmxFlippedVertically) ? 1.f - t : t;
}

}  // namespace

TMXTileFrame TMXTileFrame::of(const TmxMap& map) {
    TMXTileFrame frame{0, 0, map.width(), map.height()};
    if (!map.infinite()) return frame;
    // Tiled keeps infinite layers in chunks of 16 x 16 tiles and frames the map by the chunks
    // that hold tiles.
    constexpr int kChunk = 16;
    auto chunkStart = [](int v) { return v >= 0 ? v / kChunk * kChunk : -((-v + kChunk - 1) / kChunk) * kChunk; };
    bool any = false;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // x1, y1 exclusive
    for (const TmxLayer& layer : map.layers()) {
        for (int y = 0; y < layer.height; ++y)
            for (int x = 0; x < layer.width; ++x) {
                if (layer.gid(x, y) == 0) continue;
                const int cx = chunkStart(layer.originX + x), cy = chunkStart(layer.originY + y);
                if (!any || cx < x0) x0 = cx;
                if (!any || cy < y0) y0 = cy;
                if (!any || cx + kChunk > x1) x1 = cx + kChunk;
                if (!any || cy + kChunk > y1) y1 = cy + kChunk;
                any = true;
            }
    }
    if (any) frame = TMXTileFrame{x0, y0, x1 - x0, y1 - y0};
    return frame;
}

Size TMXTileFrame::pixelSize(const TmxMap& map) const {
    const float tw = float(map.tileWidth()), th = float(map.tileHeight());
    if (map.orientation() == TmxOrientation::Isometric)
        return Size(float(width + height) * tw * 0.5f, float(width + height) * th * 0.5f);
    return Size(float(width) * tw, float(height) * th);
}

TMXLayer* TMXLayer::create(const TmxMap& map, const TmxLayer& layer, std::shared_ptr<TMXTileCatalog> catalog,
                           const TMXTileFrame* frame) {
    return createObject<TMXLayer>(map, layer, std::move(catalog), frame);
}

TMXLayer::~TMXLayer() = default;

bool TMXLayer::init(const TmxMap& map, const TmxLayer& layer, std::shared_ptr<TMXTileCatalog> catalog,
                    const TMXTileFrame* givenFrame) {
    if (!Node::init()) return false;
    if (!catalog || layer.width < 0 || layer.height < 0 ||
        layer.tiles.size() != size_t(layer.width) * size_t(layer.height))
        return false;  // the map names the fault in its one line
    if (map.orientation() != TmxOrientation::Orthogonal && map.orientation() != TmxOrientation::Isometric)
        return false;
    layerName_ = layer.name;
    setName(layer.name);
    orientation_ = map.orientation();
    renderOrder_ = map.renderOrder();
    const TMXTileFrame frame = givenFrame ? *givenFrame : TMXTileFrame::of(map);
    width_ = layer.width;
    height_ = layer.height;
    originX_ = layer.originX - frame.x;
    originY_ = layer.originY - frame.y;
    layerSize_ = Size(float(width_), float(height_));
    mapTileSize_ = Size(float(map.tileWidth()), float(map.tileHeight()));
    // Tiled starts isometric rows from the map's written height, on infinite maps too.
    mapHeightTiles_ = map.height();
    const Size pixels = frame.pixelSize(map);
    mapPixelHeight_ = pixels.height;
    setContentSize(pixels);
    setAnchorPoint(Vec2());
    setPosition(Vec2(layer.offsetX, -layer.offsetY));
    layerOpacity_ = std::clamp(layer.opacity, 0.f, 1.f);
    setOpacity(uint8_t(std::lround(layerOpacity_ * float(layer.tint.a))));
    setColor(Color3B(layer.tint.r, layer.tint.g, layer.tint.b));
    setVisible(layer.visible);
    properties_ = layer.properties;
    catalog_ = std::move(catalog);
    gids_ = layer.tiles;

    uint32_t last = 0;
    for (uint32_t raw : gids_) {
        if (raw == last || (raw & ~kTmxFlipMask) == 0) continue;
        growOverhang(raw);
        last = raw;
    }
    return true;
}

Value TMXLayer::getProperty(const std::string& name) const { return properties_.at(name); }

// --- cells ---------------------------------------------------------------------------------------

bool TMXLayer::cellOf(const Vec2& tile, int& x, int& y) const {
    // Checked on the floats first, so that huge or NaN coordinates are simply outside.
    if (!(tile.x >= 0.f && tile.y >= 0.f && tile.x < float(width_) && tile.y < float(height_))) return false;
    x = int(tile.x);
    y = int(tile.y);
    return true;
}

bool TMXLayer::containsTile(const Vec2& tile) const {
    int x = 0, y = 0;
    return cellOf(tile, x, y);
}

void TMXLayer::cellBox(int x, int y, float& left, float& bottom) const {
    const float tw = mapTileSize_.width, th = mapTileSize_.height;
    const int mx = x + originX_, my = y + originY_;
    if (orientation_ == TmxOrientation::Isometric) {
        // The diamond's top corner is at ((mx - my) * tw / 2 + mapHeight * tw / 2, (mx + my) * th / 2).
        left = float(mx - my) * tw * 0.5f + float(mapHeightTiles_) * tw * 0.5f - tw * 0.5f;
        bottom = float(mx + my) * th * 0.5f + th;
    } else {
        left = float(mx) * tw;
        bottom = float(my + 1) * th;
    }
}

Vec2 TMXLayer::getPositionAt(const Vec2& tile) const {
    // Tiles off the layer have positions too; absurd coordinates (NaN, huge) are clamped first.
    auto whole = [](float v) {
        constexpr float kLimit = 1 << 24;
        return v == v ? int(std::floor(std::clamp(v, -kLimit, kLimit))) : 0;
    };
    float left = 0.f, bottom = 0.f;
    cellBox(whole(tile.x), whole(tile.y), left, bottom);
    return Vec2(left, mapPixelHeight_ - bottom);
}

bool TMXLayer::tileQuad(uint32_t raw, int x, int y, Rect& box, TMXTileImage& image) const {
    if (!catalog_->lookup(raw, image)) return false;
    float left = 0.f, bottom = 0.f;
    cellBox(x, y, left, bottom);
    const Size size = image.drawSize;
    // Tiled aligns the image's bottom-left corner with the cell's, then adds the tile offset.
    left += image.offset.x;
    bottom += image.offset.y;
    box = Rect(left, mapPixelHeight_ - bottom, size.width, size.height);
    return true;
}

void TMXLayer::growOverhang(uint32_t raw) {
    TMXTileImage image;
    if (!catalog_->lookup(raw, image)) return;
    const Size size = image.drawSize;
    const float tw = mapTileSize_.width, th = mapTileSize_.height;
    overhang_.left = std::max(overhang_.left, -image.offset.x);
    overhang_.right = std::max(overhang_.right, image.offset.x + size.width - tw);
    overhang_.top = std::max(overhang_.top, size.height - image.offset.y - th);
    overhang_.bottom = std::max(overhang_.bottom, image.offset.y);
}

// --- tiles ---------------------------------------------------------------------------------------

uint32_t TMXLayer::getTileGIDAt(const Vec2& tile, uint32_t* flags) const {
    int x = 0, y = 0;
    uint32_t raw = cellOf(tile, x, y) ? gids_[cellIndex(x, y)] : 0;
    if (flags) *flags = raw & kTmxFlipMask;
    return raw & ~kTmxFlipMask;
}

void TMXLayer::setTileGID(uint32_t gid, const Vec2& tile) { setTileGID(gid, tile, 0); }

void TMXLayer::setTileGID(uint32_t gid, const Vec2& tile, uint32_t flags) {
    int x = 0, y = 0;
    if (!cellOf(tile, x, y)) return;
    const uint32_t raw = gid | (flags & kTmxFlipMask);
    if ((raw & ~kTmxFlipMask) == 0) {
        removeTileAt(tile);
        return;
    }
    const size_t cell = cellIndex(x, y);
    gids_[cell] = raw;
    growOverhang(raw);
    if (Sprite* sprite = tileSpriteAt(cell)) configureTileSprite(sprite, x, y);
}

void TMXLayer::removeTileAt(const Vec2& tile) {
    int x = 0, y = 0;
    if (!cellOf(tile, x, y)) return;
    const size_t cell = cellIndex(x, y);
    gids_[cell] = 0;
    if (Sprite* sprite = tileSpriteAt(cell)) removeChild(sprite, true);
}

Sprite* TMXLayer::getTileAt(const Vec2& tile) {
    int x = 0, y = 0;
    if (!cellOf(tile, x, y)) return nullptr;
    const size_t cell = cellIndex(x, y);
    if ((gids_[cell] & ~kTmxFlipMask) == 0) return nullptr;
    if (Sprite* existing = tileSpriteAt(cell)) return existing;
    if (tileSprites_.empty()) tileSprites_.assign(gids_.size(), nullptr);
    TileSprite* sprite = TileSprite::create();
    sprite->cell = cell;
    configureTileSprite(sprite, x, y);
    addChild(sprite);
    tileSprites_[cell] = sprite;
    ++tileSpriteCount_;
    return sprite;
}

void TMXLayer::configureTileSprite(Sprite* sprite, int x, int y) {
    const uint32_t raw = gids_[cellIndex(x, y)];
    TMXTileImage image;
    Rect box;
    if (!tileQuad(raw, x, y, box, image)) {
        sprite->setTexture(nullptr);  // the tile's image is missing: an empty sprite
        return;
    }
    sprite->setTexture(image.texture);
    sprite->setTextureRect(image.rect);
    sprite->setScaleX(image.drawSize.width / image.rect.size.width);
    sprite->setScaleY(image.drawSize.height / image.rect.size.height);
    // Anchored at its bottom-left corner: on the tile's position (plus the tileset's tile offset).
    sprite->setAnchorPoint(Vec2());
    sprite->setPosition(box.origin);
}

void TMXLayer::removeChild(Node* child, bool cleanup) {
    if (tileSpriteCount_ > 0) {
        if (auto* sprite = dynamic_cast<TileSprite*>(child)) {
            if (sprite->cell < tileSprites_.size() && tileSprites_[sprite->cell] == sprite) {
                tileSprites_[sprite->cell] = nullptr;
                --tileSpriteCount_;
            }
        }
    }
    Node::removeChild(child, cleanup);
}

void TMXLayer::removeAllChildren(bool cleanup) {
    std::fill(tileSprites_.begin(), tileSprites_.end(), nullptr);
    tileSpriteCount_ = 0;
    Node::removeAllChildren(cleanup);
}

// --- drawing -------------------------------------------------------------------------------------

void TMXLayer::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    if (!isVisible()) return;
    const AffineTransform world = parentTransform * getNodeToParentTransform();
    sortAllChildren();
    const std::vector<Node*>& children = getChildren();
    // Tile sprites are drawn by draw() in their tiles' places; other children as usual.
    auto isTileSprite = [this](Node* n) { return tileSpriteCount_ > 0 && dynamic_cast<TileSprite*>(n) != nullptr; };
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        if (!isTileSprite(children[i])) children[i]->visit(renderer, world);
    draw(renderer, world);
    for (; i < children.size(); ++i)
        if (!isTileSprite(children[i])) children[i]->visit(renderer, world);
}

TMXLayer::CellRange TMXLayer::visibleCells(const AffineTransform& transform) const {
    CellRange range;
    range.all = true;
    const Director* director = Director::peekInstance();
    if (!culling_ || !director) return range;
    const Size visible = director->getVisibleSize();
    if (visible.width <= 0.f || visible.height <= 0.f) return range;
    const Vec2 origin = director->getVisibleOrigin();
    if (std::fabs(transform.a * transform.d - transform.b * transform.c) < 1e-12f) {
        // Scaled to nothing: no cell is visible.
        range.all = false;
        return range;
    }
    const Rect inLayer = transform.inverse().applyToRect(Rect(origin, visible));
    // In Tiled pixels (y down), widened by how far tiles reach beyond their cells.
    const float left = inLayer.getMinX() - overhang_.right;
    const float right = inLayer.getMaxX() + overhang_.left;
    const float top = mapPixelHeight_ - inLayer.getMaxY() - overhang_.bottom;
    const float bottom = mapPixelHeight_ - inLayer.getMinY() + overhang_.top;
    const float tw = mapTileSize_.width, th = mapTileSize_.height;
    if (tw <= 0.f || th <= 0.f) return range;
    range.all = false;
    auto clampInt = [](float v, int lo, int hi) {
        if (!(v > float(lo))) return lo;  // also NaN
        if (v > float(hi)) return hi;
        return int(v);
    };
    if (orientation_ == TmxOrientation::Isometric) {
        // Screen row r holds the cells with mx + my = r; its boxes span [r * th / 2, r * th / 2 + th].
        const int rows = (width_ + height_) - 2 + (originX_ + originY_);
        range.firstRow = clampInt(std::floor((top - th) / (th * 0.5f)), originX_ + originY_, rows);
        range.lastRow = clampInt(std::floor(bottom / (th * 0.5f)), originX_ + originY_ - 1, rows);
        range.left = left;
        range.right = right;
    } else {
        range.firstColumn = clampInt(std::floor(left / tw) - float(originX_), 0, width_ - 1);
        range.lastColumn = clampInt(std::floor(right / tw) - float(originX_), -1, width_ - 1);
        range.firstRow = clampInt(std::floor(top / th) - float(originY_), 0, height_ - 1);
        range.lastRow = clampInt(std::floor(bottom / th) - float(originY_), -1, height_ - 1);
    }
    return range;
}

void TMXLayer::draw(Renderer& renderer, const AffineTransform& transform) {
    tilesDrawn_ = 0;
    if (width_ == 0 || height_ == 0 || getDisplayedOpacity() == 0) return;
    const Color4B color(getDisplayedColor(), getDisplayedOpacity());
    const CellRange range = visibleCells(transform);

    if (orientation_ == TmxOrientation::Isometric) {
        // Screen rows top to bottom; in each, left to right (x up, y down along the row).
        const float tw = mapTileSize_.width;
        const int firstRow = range.all ? originX_ + originY_ : range.firstRow;
        const int lastRow = range.all ? originX_ + originY_ + width_ + height_ - 2 : range.lastRow;
        for (int r = firstRow; r <= lastRow; ++r) {
            // Layer cells with x + y = r - origin sum.
            const int sum = r - originX_ - originY_;
            int x0 = std::max(0, sum - (height_ - 1)), x1 = std::min(width_ - 1, sum);
            if (!range.all) {
                // Box left of cell mx on row r: (2 mx - r) * tw / 2 + (mapHeight - 1) * tw / 2.
                const float base = float(mapHeightTiles_ - 1) * tw * 0.5f;
                const float lo = (range.left - tw - base) / (tw * 0.5f) + float(r);
                const float hi = (range.right - base) / (tw * 0.5f) + float(r);
                x0 = std::max(x0, boundedInt(std::ceil(lo * 0.5f)) - originX_);
                x1 = std::min(x1, boundedInt(std::floor(hi * 0.5f)) - originX_);
            }
            for (int x = x0; x <= x1; ++x) drawCell(renderer, transform, x, sum - x, color);
        }
        return;
    }
    const int c0 = range.all ? 0 : range.firstColumn, c1 = range.all ? width_ - 1 : range.lastColumn;
    const int r0 = range.all ? 0 : range.firstRow, r1 = range.all ? height_ - 1 : range.lastRow;
    const bool up = renderOrder_ == TmxRenderOrder::RightUp || renderOrder_ == TmxRenderOrder::LeftUp;
    const bool leftwards = renderOrder_ == TmxRenderOrder::LeftDown || renderOrder_ == TmxRenderOrder::LeftUp;
    for (int i = r0; i <= r1; ++i) {
        const int y = up ? r1 - (i - r0) : i;
        for (int j = c0; j <= c1; ++j) drawCell(renderer, transform, leftwards ? c1 - (j - c0) : j, y, color);
    }
}

void TMXLayer::drawCell(Renderer& renderer, const AffineTransform& transform, int x, int y, const Color4B& color) {
    const size_t cell = cellIndex(x, y);
    const uint32_t raw = gids_[cell];
    if (tileSpriteCount_ > 0) {
        if (Sprite* sprite = tileSprites_[cell]) {
            drawTileSprite(renderer, transform, sprite, raw);
            return;
        }
    }
    if ((raw & ~kTmxFlipMask) == 0) return;
    TMXTileImage image;
    Rect box;
    if (!tileQuad(raw, x, y, box, image)) return;
    addTileQuad(renderer, transform, image, raw & kTmxFlipMask, box, color);
}

void TMXLayer::drawTileSprite(Renderer& renderer, const AffineTransform& transform, Sprite* sprite, uint32_t raw) {
    if (!sprite->isVisible()) return;
    // The layer draws the sprite's quad itself, mirrored through the texture coordinates like the
    // batched tiles: the same pixels, and one batch with them.
    const AffineTransform local = transform * sprite->getNodeToParentTransform();
    TMXTileImage image;
    if ((raw & ~kTmxFlipMask) != 0 && catalog_->lookup(raw, image)) {
        const Color4B color(sprite->getDisplayedColor(), sprite->getDisplayedOpacity());
        addTileQuad(renderer, local, image, raw & kTmxFlipMask, Rect(Vec2(), image.rect.size), color);
    }
    sprite->sortAllChildren();
    for (Node* child : sprite->getChildren()) child->visit(renderer, local);
}

void TMXLayer::addTileQuad(Renderer& renderer, const AffineTransform& transform, const TMXTileImage& image,
                           uint32_t flags, const Rect& box, const Color4B& color) {
    const float texW = float(image.texture->getPixelsWide()), texH = float(image.texture->getPixelsHigh());
    if (texW <= 0.f || texH <= 0.f || color.a == 0) return;
    // Corners: bottom-left, bottom-right, top-left, top-right; (s, t) with t downwards.
    static const float corners[4][2] = {{0.f, 1.f}, {1.f, 1.f}, {0.f, 0.f}, {1.f, 0.f}};
    Vertex quad[4];
    for (int k = 0; k < 4; ++k) {
        const float s = corners[k][0], t = corners[k][1];
        const Vec2 local(box.getMinX() + s * box.size.width, box.getMaxY() - t * box.size.height);
        float a = 0.f, b = 0.f;
        flipCorner(flags, s, t, a, b);
        quad[k].position = transform.apply(local);
        quad[k].color = color;
        quad[k].texCoord = Vec2((image.rect.getMinX() + a * image.rect.size.width) / texW,
                                (image.rect.getMinY() + b * image.rect.size.height) / texH);
    }
    renderer.addQuad(image.texture, quad, BlendMode::Alpha);
    ++tilesDrawn_;
}

}  // namespace engine
