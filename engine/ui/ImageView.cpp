/*
 * Holds one retained sprite and draws it stretched to the content size, passing colour changes on
 * to it.
 */
#include "engine/ui/ImageView.h"

#include "engine/render/Sprite.h"

namespace engine::ui {

ImageView* ImageView::create() { return createObject<ImageView>(); }

ImageView* ImageView::create(const std::string& name, TextureResType type) {
    return createObject<ImageView>(name, type);
}

bool ImageView::init() { return init("", TextureResType::LOCAL); }

bool ImageView::init(const std::string& name, TextureResType type) {
    if (!Widget::init()) return false;
    loadTexture(name, type);
    return true;
}

ImageView::~ImageView() { assignRetained(image_, static_cast<Sprite*>(nullptr)); }

// The new sprite gets the current displayed colour at once, since onDisplayedColorChanged only
// runs on later changes. With no sprite, or with ignoreSize_ off, the content size stays as it
// was.
void ImageView::loadTexture(const std::string& name, TextureResType type) {
    assignRetained(image_, createImageSprite(name, type));
    syncDisplayedColor(image_);
    if (ignoreSize_ && image_) setContentSize(image_->getContentSize());
}

void ImageView::ignoreContentAdaptWithSize(bool ignore) {
    // The base call comes first, then the image's size is applied straight away instead of at the
    // next load.
    Widget::ignoreContentAdaptWithSize(ignore);
    if (ignore && image_) setContentSize(image_->getContentSize());
}

void ImageView::onDisplayedColorChanged() { syncDisplayedColor(image_); }

void ImageView::draw(Renderer& renderer, const AffineTransform& transform) {
    drawImage(image_, renderer, transform, getContentSize());
}

}  // namespace engine::ui
