#pragma once
// A panel: a widget container with an optional background (plain colour or image) and optional
// clipping of its children to its content box. Touches are off by default.

#include <string>

#include "engine/ui/Widget.h"

namespace engine::ui {

class Layout : public Widget {
public:
    enum class BackGroundColorType { NONE, SOLID };

    static Layout* create();
    bool init() override;
    ~Layout() override;

    void setBackGroundColorType(BackGroundColorType type) { colorType_ = type; }
    BackGroundColorType getBackGroundColorType() const { return colorType_; }
    void setBackGroundColor(const Color3B& color) { bgColor_ = color; }
    const Color3B& getBackGroundColor() const { return bgColor_; }
    void setBackGroundColorOpacity(uint8_t opacity) { bgOpacity_ = opacity; }
    uint8_t getBackGroundColorOpacity() const { return bgOpacity_; }
    /// An image stretched over the content box (a missing image draws nothing).
    void setBackGroundImage(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void removeBackGroundImage();
    Sprite* getBackGroundImage() const { return bgImage_; }

    void setClippingEnabled(bool clipping) { clipping_ = clipping; }
    bool isClippingEnabled() const { return clipping_; }
    /// The content box in world (design) space: what a clipping panel lets through.
    Rect getClippingRect() const;

    void visit(Renderer& renderer, const AffineTransform& parentTransform) override;
    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    void onDisplayedColorChanged() override;

private:
    BackGroundColorType colorType_ = BackGroundColorType::NONE;
    Color3B bgColor_;
    uint8_t bgOpacity_ = 255;
    Sprite* bgImage_ = nullptr;
    bool clipping_ = false;
};

}  // namespace engine::ui
