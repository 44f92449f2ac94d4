/*
 * Draws a panel's background, a tinted colour quad with an optional image over it, and can clip
 * what the widget visit draws. visit wraps the base traversal in a clip rectangle when clipping is
 * on, and draw paints the background in the panel's own space.
 */
#include "engine/ui/Layout.h"

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine::ui {

Layout* Layout::create() { return createObject<Layout>(); }

bool Layout::init() {
    if (!Widget::init()) return false;
    // Panels are placed by their bottom-left corner and keep the size they are given.
    setAnchorPoint(Vec2(0.f, 0.f));
    ignoreSize_ = false;
    return true;
}

Layout::~Layout() { assignRetained(bgImage_, static_cast<Sprite*>(nullptr)); }

void Layout::setBackGroundImage(const std::string& name, TextureResType type) {
    if (name.empty()) {
        removeBackGroundImage();
        return;
    }
    assignRetained(bgImage_, createImageSprite(name, type));
    syncDisplayedColor(bgImage_);
}

void Layout::removeBackGroundImage() { assignRetained(bgImage_, static_cast<Sprite*>(nullptr)); }

// The result is a Rect, so a rotated panel is not cut along its slanted edges.
Rect Layout::getClippingRect() const {
    const Size& s = getContentSize();
    return getNodeToWorldTransform().applyToRect(Rect(0.f, 0.f, s.width, s.height));
}

void Layout::onDisplayedColorChanged() { syncDisplayedColor(bgImage_); }

void Layout::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    if (!isVisible()) return;
    if (!clipping_) {
        Widget::visit(renderer, parentTransform);
        return;
    }
    const Size& s = getContentSize();
    // The clip is built from the transform passed to this visit, and each push needs the matching
    // pop below, or later nodes would be clipped too.
    renderer.pushClipRect((parentTransform * getNodeToParentTransform()).applyToRect(Rect(0.f, 0.f, s.width, s.height)));
    Widget::visit(renderer, parentTransform);
    renderer.popClipRect();
}

void Layout::draw(Renderer& renderer, const AffineTransform& transform) {
    const Size& s = getContentSize();
    if (colorType_ == BackGroundColorType::SOLID) {
        // Only the alpha survives from this line, as the colour channels are overwritten below.
        // Background opacity 128 under displayed opacity 200 gives 128 * 200 / 255 = 100.
        Color4B c(getDisplayedColor(), uint8_t(unsigned(bgOpacity_) * getDisplayedOpacity() / 255));
        // The panel's own colour tints; the background colour is what it shows.
        c.r = uint8_t(unsigned(bgColor_.r) * getDisplayedColor().r / 255);
        c.g = uint8_t(unsigned(bgColor_.g) * getDisplayedColor().g / 255);
        c.b = uint8_t(unsigned(bgColor_.b) * getDisplayedColor().b / 255);
        if (c.a > 0) {
            // Corners go bottom-left, bottom-right, top-left, top-right; v runs opposite to y, so
            // the bottom edge has v = 1.
            Vertex quad[4] = {{transform.apply({0.f, 0.f}), c, {0.f, 1.f}},
                              {transform.apply({s.width, 0.f}), c, {1.f, 1.f}},
                              {transform.apply({0.f, s.height}), c, {0.f, 0.f}},
                              {transform.apply({s.width, s.height}), c, {1.f, 0.f}}};
            renderer.addQuad(nullptr, quad, BlendMode::Alpha);
        }
    }
    drawImage(bgImage_, renderer, transform, s);
}

}  // namespace engine::ui
