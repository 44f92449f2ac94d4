#pragma once
// An image widget: one image (file or sprite frame) stretched over its content box, which follows the
// image's size unless a size was given.

#include <string>

#include "engine/ui/Widget.h"

namespace engine::ui {

class ImageView : public Widget {
public:
    static ImageView* create();
    static ImageView* create(const std::string& name, TextureResType type = TextureResType::LOCAL);
    bool init() override;
    bool init(const std::string& name, TextureResType type);
    ~ImageView() override;

    void loadTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
    Sprite* getVirtualRenderer() const { return image_; }
    /// Accepted for layouts made for nine-slice images; the image is stretched whole.
    void setScale9Enabled(bool enabled) { scale9_ = enabled; }
    bool isScale9Enabled() const { return scale9_; }

    void ignoreContentAdaptWithSize(bool ignore) override;
    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    void onDisplayedColorChanged() override;

private:
    Sprite* image_ = nullptr;
    bool scale9_ = false;
};

}  // namespace engine::ui
