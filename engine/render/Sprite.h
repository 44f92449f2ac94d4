#pragma once
// A textured quad: a texture or a sprite frame, anchored (centre by default), flippable, tinted,
// with a blend mode.

#include <string>

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

class SpriteFrame;
class Texture2D;

class Sprite : public Node {
public:
    /// An empty sprite (draws nothing).
    static Sprite* create();
    /// From an image file (PNG) through FileUtils; an empty sprite when it is missing.
    static Sprite* create(const std::string& file);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);
    /// From a frame of the sprite-frame cache; an empty sprite when the frame is unknown.
    static Sprite* createWithSpriteFrameName(const std::string& name);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    bool init() override;
    ~Sprite() override;

    void setTexture(Texture2D* texture);
    /// Uses the whole texture when rect is empty.
    void setTextureRect(const Rect& rect);
    Texture2D* getTexture() const { return texture_; }
    /// The part of the texture drawn, in its pixels.
    const Rect& getTextureRect() const { return rect_; }
    void setSpriteFrame(SpriteFrame* frame);
    void setSpriteFrame(const std::string& name);
    SpriteFrame* getSpriteFrame() const { return frame_; }
    bool isFrameDisplayed(const SpriteFrame* frame) const { return frame_ == frame; }
    void setFlippedX(bool flipped) { flippedX_ = flipped; }
    void setFlippedY(bool flipped) { flippedY_ = flipped; }
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }
    void setBlendMode(BlendMode mode) { blend_ = mode; }
    BlendMode getBlendMode() const { return blend_; }
    /// The quad's corners in node space (bottom-left, bottom-right, top-left, top-right).
    void getQuadCorners(Vec2 out[4]) const;

    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    void applyFrameGeometry();
    Texture2D* texture_ = nullptr;
    SpriteFrame* frame_ = nullptr;
    Rect rect_;          // texture pixels
    bool rotated_ = false;
    Vec2 offset_;        // trimmed quad offset inside the content box, y up
    Size quadSize_;      // trimmed size
    bool flippedX_ = false, flippedY_ = false;
    BlendMode blend_ = BlendMode::Alpha;
};

}  // namespace engine
