/*
 * Draws a button from up to three images and a title, choosing the image and its zoom from the
 * widget's state at each draw. The sprites and the label are retained members drawn by hand, so
 * the button itself passes colour changes on to them and keeps the title centred. The label is
 * made the first time a title function needs it. Loading an image replaces the sprite held before.
 */
#include "engine/ui/Button.h"

#include "engine/render/Sprite.h"

namespace engine::ui {

Button* Button::create() { return createObject<Button>(); }

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                       TextureResType type) {
    return createObject<Button>(normal, pressed, disabled, type);
}

bool Button::init() { return init("", "", "", TextureResType::LOCAL); }

bool Button::init(const std::string& normal, const std::string& pressed, const std::string& disabled,
                  TextureResType type) {
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    loadTextures(normal, pressed, disabled, type);
    return true;
}

Button::~Button() {
    // Assigning null gives up the references taken by the load functions and getTitleLabel().
    assignRetained(normal_, static_cast<Sprite*>(nullptr));
    assignRetained(pressed_, static_cast<Sprite*>(nullptr));
    assignRetained(disabled_, static_cast<Sprite*>(nullptr));
    assignRetained(title_, static_cast<Label*>(nullptr));
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          TextureResType type) {
    loadTextureNormal(normal, type);
    loadTexturePressed(pressed, type);
    loadTextureDisabled(disabled, type);
}

void Button::loadTextureNormal(const std::string& name, TextureResType type) {
    assignRetained(normal_, name.empty() ? nullptr : createImageSprite(name, type));
    syncDisplayedColor(normal_);
    // Only the normal image sets the button's size; the pressed and disabled ones never resize it.
    // The title is placed afterwards because its position depends on that size.
    if (ignoreSize_) setContentSize(getNormalTextureSize());
    placeTitle();
}

void Button::loadTexturePressed(const std::string& name, TextureResType type) {
    assignRetained(pressed_, name.empty() ? nullptr : createImageSprite(name, type));
    syncDisplayedColor(pressed_);
}

void Button::loadTextureDisabled(const std::string& name, TextureResType type) {
    assignRetained(disabled_, name.empty() ? nullptr : createImageSprite(name, type));
    syncDisplayedColor(disabled_);
}

Size Button::getNormalTextureSize() const { return normal_ ? normal_->getContentSize() : Size(); }

void Button::ignoreContentAdaptWithSize(bool ignore) {
    Widget::ignoreContentAdaptWithSize(ignore);
    if (ignore) setContentSize(getNormalTextureSize());
    placeTitle();
}

bool Button::hasImage(const Sprite* s) const {
    // A sprite without area counts as no image, so the callers fall back instead of drawing
    // nothing.
    return s && s->getContentSize().width > 0.f && s->getContentSize().height > 0.f;
}

Sprite* Button::getCurrentRenderer() const {
    // The disabled look wins over a highlight. The fallback normal_ may itself be null.
    if (!isBright()) return hasImage(disabled_) ? disabled_ : normal_;
    if (isHighlighted() && hasImage(pressed_)) return pressed_;
    return normal_;
}

float Button::getCurrentZoom() const {
    if (!isBright() || !isHighlighted()) return 1.f;
    // A pressed image already shows the press, so it is zoomed only when pressedAction_ is set.
    // With zoomScale_ = 0.1 and no pressed image, a highlighted button draws at 1.1.
    return (pressedAction_ || !hasImage(pressed_)) ? 1.f + zoomScale_ : 1.f;
}

// --- title ---------------------------------------------------------------------------------------------

Label* Button::getTitleLabel() {
    if (!title_) {
        assignRetained(title_, Label::createWithTTF("", titleFont_, titleSize_, Size(), TextHAlignment::CENTER,
                                                    TextVAlignment::CENTER));
        // The label starts from the stored colour, so a colour chosen earlier is kept.
        if (title_) title_->setTextColor(Color4B(titleColor_, 255));
        syncDisplayedColor(title_);
        placeTitle();
    }
    return title_;
}

void Button::setTitleText(const std::string& text) {
    if (Label* label = getTitleLabel()) label->setString(text);
}

const std::string& Button::getTitleText() const {
    // Reading the text does not create the label; the static string gives the returned reference
    // something that outlives the call.
    static const std::string kEmpty;
    return title_ ? title_->getString() : kEmpty;
}

void Button::setTitleFontName(const std::string& font) {
    // Stored first, so that a label created by the next line already has the new font.
    titleFont_ = font;
    if (Label* label = getTitleLabel()) label->setTTFConfig(TTFConfig{font, titleSize_});
}

void Button::setTitleFontSize(float size) {
    titleSize_ = size;
    if (Label* label = getTitleLabel()) label->setTTFConfig(TTFConfig{titleFont_, size});
}

void Button::setTitleColor(const Color3B& color) {
    titleColor_ = color;
    if (Label* label = getTitleLabel()) label->setTextColor(Color4B(color, 255));
}

void Button::setTitleAlignment(TextHAlignment h, TextVAlignment v) {
    if (Label* label = getTitleLabel()) label->setAlignment(h, v);
}

void Button::placeTitle() {
    if (!title_) return;
    const Size& s = getContentSize();
    // A 200x80 button puts the title at (100, 40).
    title_->setPosition(Vec2(s.width * 0.5f, s.height * 0.5f));
}

// --- drawing -------------------------------------------------------------------------------------------

void Button::onDisplayedColorChanged() {
    // An image that was not loaded is passed as null, so syncDisplayedColor() has to accept null.
    syncDisplayedColor(normal_);
    syncDisplayedColor(pressed_);
    syncDisplayedColor(disabled_);
    syncDisplayedColor(title_);
}

void Button::draw(Renderer& renderer, const AffineTransform& transform) {
    // The zoom goes to the image alone; the title is visited with the plain transform and keeps
    // its size.
    drawImage(getCurrentRenderer(), renderer, transform, getContentSize(), getCurrentZoom());
    if (title_ && !title_->getString().empty()) {
        // Placed again at each draw, because the content size can change without a call to
        // placeTitle().
        placeTitle();
        title_->visit(renderer, transform);
    }
}

}  // namespace engine::ui
