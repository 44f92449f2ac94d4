#pragma once
// A text widget around a Label. Its content size follows the text unless a text area was given, in
// which case the text is wrapped and aligned inside that area; an area of height 0 wraps at its width
// and takes the height of the wrapped text.

#include <string>

#include "engine/text/Label.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class Text : public Widget {
public:
    static Text* create();
    static Text* create(const std::string& text, const std::string& fontName, float fontSize);
    bool init() override;
    bool init(const std::string& text, const std::string& fontName, float fontSize);
    ~Text() override;

    void setString(const std::string& text);
    const std::string& getString() const { return label_->getString(); }
    int getStringLength() const { return label_->getStringLength(); }
    void setFontName(const std::string& fontName);
    const std::string& getFontName() const { return label_->getTTFConfig().fontFilePath; }
    void setFontSize(float size);
    float getFontSize() const { return label_->getFontSize(); }
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return label_->getTextColor(); }
    void setTextHorizontalAlignment(TextHAlignment alignment);
    void setTextVerticalAlignment(TextVAlignment alignment);
    TextHAlignment getTextHorizontalAlignment() const { return label_->getHorizontalAlignment(); }
    TextVAlignment getTextVerticalAlignment() const { return label_->getVerticalAlignment(); }
    /// Wraps and aligns the text inside this area (the content size becomes the area).
    void setTextAreaSize(const Size& size);
    const Size& getTextAreaSize() const { return area_; }
    /// The size the text needs without an area.
    Size getAutoRenderSize();
    Label* getVirtualRenderer() const { return label_; }

    void ignoreContentAdaptWithSize(bool ignore) override;
    void setContentSize(const Size& size) override;
    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    void onDisplayedColorChanged() override;

private:
    void refreshSize();
    Label* label_ = nullptr;
    Size area_;
    bool autoHeight_ = false;
};

}  // namespace engine::ui
