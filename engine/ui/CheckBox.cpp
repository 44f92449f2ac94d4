/*
 * Draws a box image and, while selected, a cross image over it, both stretched to the content
 * size. The five sprites sit in one array indexed by the Image enum, which loadTextures fills and
 * the two getCurrent methods choose from for each draw. A release inside the widget flips the
 * selection and then calls the listener.
 */
#include "engine/ui/CheckBox.h"

#include "engine/render/Sprite.h"

namespace engine::ui {

CheckBox* CheckBox::create() { return createObject<CheckBox>(); }

CheckBox* CheckBox::create(const std::string& background, const std::string& cross, TextureResType type) {
    return createObject<CheckBox>(background, "", cross, "", "", type);
}

CheckBox* CheckBox::create(const std::string& background, const std::string& backgroundSelected,
                           const std::string& cross, const std::string& backgroundDisabled,
                           const std::string& crossDisabled, TextureResType type) {
    return createObject<CheckBox>(background, backgroundSelected, cross, backgroundDisabled, crossDisabled, type);
}

bool CheckBox::init() { return init("", "", "", "", "", TextureResType::LOCAL); }

bool CheckBox::init(const std::string& background, const std::string& backgroundSelected, const std::string& cross,
                    const std::string& backgroundDisabled, const std::string& crossDisabled, TextureResType type) {
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    loadTextures(background, backgroundSelected, cross, backgroundDisabled, crossDisabled, type);
    return true;
}

CheckBox::~CheckBox() {
    for (Sprite*& s : images_) assignRetained(s, static_cast<Sprite*>(nullptr));
}

// Replaces all five slots at once: an empty name clears its slot, so a caller changing one image
// must pass the other names again. The order of names must match the Image enum.
void CheckBox::loadTextures(const std::string& background, const std::string& backgroundSelected,
                            const std::string& cross, const std::string& backgroundDisabled,
                            const std::string& crossDisabled, TextureResType type) {
    const std::string* names[kImageCount] = {&background, &backgroundSelected, &cross, &backgroundDisabled,
                                             &crossDisabled};
    for (int i = 0; i < kImageCount; ++i) {
        assignRetained(images_[i], names[i]->empty() ? nullptr : createImageSprite(*names[i], type));
        syncDisplayedColor(images_[i]);
    }
    if (ignoreSize_ && images_[kBackground]) setContentSize(images_[kBackground]->getContentSize());
}

// A sprite with zero width or height counts as missing, so the state getters fall back to the
// plain image.
bool CheckBox::has(Image i) const {
    return images_[i] && images_[i]->getContentSize().width > 0.f && images_[i]->getContentSize().height > 0.f;
}

// When not bright and without a disabled image, this returns the normal background even if
// highlighted; the selected-background image is the pressed look, not the ticked state.
Sprite* CheckBox::getCurrentBackground() const {
    if (!isBright() && has(kBackgroundDisabled)) return images_[kBackgroundDisabled];
    if (isBright() && isHighlighted() && has(kBackgroundSelected)) return images_[kBackgroundSelected];
    return images_[kBackground];
}

Sprite* CheckBox::getCurrentCross() const {
    if (!selected_) return nullptr;
    if (!isBright() && has(kCrossDisabled)) return images_[kCrossDisabled];
    return images_[kCross];
}

void CheckBox::ignoreContentAdaptWithSize(bool ignore) {
    Widget::ignoreContentAdaptWithSize(ignore);
    if (ignore && images_[kBackground]) setContentSize(images_[kBackground]->getContentSize());
}

void CheckBox::releaseUpEvent() {
    // The listener may drop the last outside reference to this check box, so one is held until the
    // method ends.
    RefPtr<CheckBox> keep(this);
    Widget::releaseUpEvent();
    selected_ = !selected_;
    if (callback_) {
        // Calling a copy lets the listener replace callback_ while it is still running.
        ccCheckBoxCallback callback = callback_;
        callback(this, selected_ ? EventType::SELECTED : EventType::UNSELECTED);
    }
}

void CheckBox::onDisplayedColorChanged() {
    for (Sprite* s : images_) syncDisplayedColor(s);
}

void CheckBox::draw(Renderer& renderer, const AffineTransform& transform) {
    drawImage(getCurrentBackground(), renderer, transform, getContentSize());
    drawImage(getCurrentCross(), renderer, transform, getContentSize());
}

}  // namespace engine::ui
