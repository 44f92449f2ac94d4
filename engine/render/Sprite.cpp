#include "engine/render/Sprite.h"

#include <utility>

#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"

namespace engine {

Sprite* Sprite::create() { return createObject<Sprite>(); }

Sprite* Sprite::create(const std::string& file) {
    Sprite* s = create();
    s->setTexture(TextureCache::getInstance()->addImage(file));
    return s;
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    Sprite* s = create();
    s->setTexture(texture);
    return s;
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
    Sprite* s = create();
    s->setTexture(texture);
    s->setTextureRect(rect);
    return s;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    Sprite* s = create();
    s->setSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(name));
    return s;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    Sprite* s = create();
    s->setSpriteFrame(frame);
    return s;
}

bool Sprite::init() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

Sprite::~Sprite() {
    if (texture_) texture_->release();
    if (frame_) frame_->release();
}

void Sprite::setTexture(Texture2D* texture) {
    assignRetained(texture_, texture);
    if (frame_) {
        frame_->release();
        frame_ = nullptr;
    }
    setTextureRect(Rect());
}

void Sprite::setTextureRect(const Rect& rect) {
    rect_ = rect;
    if (rect_.size.width <= 0.f && texture_) rect_ = Rect(Vec2(), texture_->getContentSize());
    rotated_ = false;
    offset_ = Vec2();
    quadSize_ = rect_.size;
    setContentSize(rect_.size);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    assignRetained(frame_, frame);
    assignRetained(texture_, frame->getTexture());
    applyFrameGeometry();
}

void Sprite::setSpriteFrame(const std::string& name) {
    setSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(name));
}

void Sprite::applyFrameGeometry() {
    rect_ = frame_->getRect();
    rotated_ = frame_->isRotated();
    quadSize_ = rect_.size;
    Size original = frame_->getOriginalSize();
    // The packer's offset moves the trimmed image's centre away from the original's centre.
    offset_ = Vec2((original.width - quadSize_.width) * 0.5f + frame_->getOffset().x,
                   (original.height - quadSize_.height) * 0.5f + frame_->getOffset().y);
    setContentSize(original);
}

void Sprite::getQuadCorners(Vec2 out[4]) const {
    float x0 = offset_.x, y0 = offset_.y;
    float x1 = x0 + quadSize_.width, y1 = y0 + quadSize_.height;
    // Flipping mirrors the quad inside the content box, so trimmed frames stay in place.
    if (flippedX_) {
        x0 = contentSize_.width - x0;
        x1 = contentSize_.width - x1;
    }
    if (flippedY_) {
        y0 = contentSize_.height - y0;
        y1 = contentSize_.height - y1;
    }
    out[0] = {x0, y0};
    out[1] = {x1, y0};
    out[2] = {x0, y1};
    out[3] = {x1, y1};
}

void Sprite::draw(Renderer& renderer, const AffineTransform& transform) {
    if (!texture_ || quadSize_.width <= 0.f || quadSize_.height <= 0.f) return;
    Color4B color(getDisplayedColor(), getDisplayedOpacity());
    if (color.a == 0 && blend_ != BlendMode::None) return;
    float tw = float(texture_->getPixelsWide()), th = float(texture_->getPixelsHigh());
    Vec2 uv[4];
    if (!rotated_) {
        float u0 = rect_.getMinX() / tw, u1 = rect_.getMaxX() / tw;
        float v0 = rect_.getMinY() / th, v1 = rect_.getMaxY() / th;
        uv[0] = {u0, v1}; uv[1] = {u1, v1}; uv[2] = {u0, v0}; uv[3] = {u1, v0};
    } else {
        // The packer stored the image turned 90 degrees clockwise: its width runs down the sheet.
        float left = rect_.getMinX() / tw, right = (rect_.getMinX() + rect_.size.height) / tw;
        float top = rect_.getMinY() / th, bottom = (rect_.getMinY() + rect_.size.width) / th;
        uv[0] = {left, top}; uv[1] = {left, bottom}; uv[2] = {right, top}; uv[3] = {right, bottom};
    }
    Vec2 corners[4];
    getQuadCorners(corners);
    // A flip mirrors the corners; hand them over in their on-screen order (left before right, bottom
    // before top) with the texture mirrored instead. The picture is the same, and SDL's software
    // renderer then still recognises the quad as a rectangle copy (its triangle path misplaces texels).
    if (flippedX_) {
        std::swap(corners[0], corners[1]), std::swap(uv[0], uv[1]);
        std::swap(corners[2], corners[3]), std::swap(uv[2], uv[3]);
    }
    if (flippedY_) {
        std::swap(corners[0], corners[2]), std::swap(uv[0], uv[2]);
        std::swap(corners[1], corners[3]), std::swap(uv[1], uv[3]);
    }
    Vertex quad[4];
    for (int i = 0; i < 4; ++i) quad[i] = {transform.apply(corners[i]), color, uv[i]};
    if (!rotated_) {
        renderer.addQuad(texture_, quad, blend_);
        return;
    }
    // A frame turned in the sheet cannot be a rectangle copy; split along the other diagonal so that
    // SDL's software renderer does not take it for one (it would ignore the turn) and draws triangles.
    static const int kTurnedQuadIndices[6] = {0, 1, 3, 0, 3, 2};
    renderer.addTriangles(texture_, quad, 4, kTurnedQuadIndices, 6, blend_);
}

}  // namespace engine
