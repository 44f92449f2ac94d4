#pragma once
// A push button: a normal, a pressed and a disabled image (files or sprite frames) and an optional
// title. It shows the pressed image while highlighted (or the normal image zoomed when it has no pressed
// image or the zoom is asked for), the disabled image when it is not bright (the normal one when it has
// none). The content size follows the normal image unless a size was given.

#include <string>

#include "engine/text/Label.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class Button : public Widget {
public:
    static Button* create();
    static Button* create(const std::string& normal, const std::string& pressed = "",
                          const std::string& disabled = "", TextureResType type = TextureResType::LOCAL);
    bool init() override;
    bool init(const std::string& normal, const std::string& pressed, const std::string& disabled,
              TextureResType type);
    ~Button() override;

    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                      TextureResType type = TextureResType::LOCAL);
    void loadTextureNormal(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTexturePressed(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTextureDisabled(const std::string& name, TextureResType type = TextureResType::LOCAL);

    void setTitleText(const std::string& text);
    const std::string& getTitleText() const;
    void setTitleFontName(const std::string& font);
    const std::string& getTitleFontName() const { return titleFont_; }
    void setTitleFontSize(float size);
    float getTitleFontSize() const { return titleSize_; }
    void setTitleColor(const Color3B& color);
    const Color3B& getTitleColor() const { return titleColor_; }
    void setTitleAlignment(TextHAlignment h, TextVAlignment v = TextVAlignment::CENTER);
    /// The title's label (created on first use).
    Label* getTitleLabel();
    Label* getTitleRenderer() { return getTitleLabel(); }

    /// Zoom the button while it is pressed (by 1 + zoom scale).
    void setPressedActionEnabled(bool enabled) { pressedAction_ = enabled; }
    bool isPressedActionEnabled() const { return pressedAction_; }
    void setZoomScale(float scale) { zoomScale_ = scale; }
    float getZoomScale() const { return zoomScale_; }

    Sprite* getRendererNormal() const { return normal_; }
    Sprite* getRendererClicked() const { return pressed_; }
    Sprite* getRendererDisabled() const { return disabled_; }
    /// The image drawn in the current state.
    Sprite* getCurrentRenderer() const;
    /// The zoom applied to the image in the current state.
    float getCurrentZoom() const;
    /// The image's own size.
    Size getNormalTextureSize() const;

    void ignoreContentAdaptWithSize(bool ignore) override;
    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    void onDisplayedColorChanged() override;

private:
    bool hasImage(const Sprite* s) const;
    void placeTitle();

    Sprite* normal_ = nullptr;
    Sprite* pressed_ = nullptr;
    Sprite* disabled_ = nullptr;
    Label* title_ = nullptr;
    std::string titleFont_;
    float titleSize_ = 14.f;
    Color3B titleColor_;
    bool pressedAction_ = false;
    float zoomScale_ = 0.1f;
};

}  // namespace engine::ui
