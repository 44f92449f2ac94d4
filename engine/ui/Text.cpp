/*
 * Shows text by wrapping a label that is held outside the node tree and drawn by hand. Changes to
 * the string, the font or the area end in refreshSize, which either lets the widget take the
 * label's natural size or fits the label to area_. Color and opacity are copied to the label, as
 * it is not a child that could inherit them.
 */
#include "engine/ui/Text.h"

namespace engine::ui {

Text* Text::create() { return createObject<Text>(); }

Text* Text::create(const std::string& text, const std::string& fontName, float fontSize) {
    return createObject<Text>(text, fontName, fontSize);
}

bool Text::init() { return init("", "", 12.f); }

bool Text::init(const std::string& text, const std::string& fontName, float fontSize) {
    if (!Widget::init()) return false;
    label_ = Label::createWithTTF(text, fontName, fontSize);
    if (!label_) return false;
    label_->retain();
    // The label is drawn with the widget's own transform, so its bottom left corner must lie on
    // the widget's origin.
    label_->setAnchorPoint(Vec2(0.f, 0.f));
    syncDisplayedColor(label_);
    refreshSize();
    return true;
}

Text::~Text() { assignRetained(label_, static_cast<Label*>(nullptr)); }

void Text::refreshSize() {
    if (ignoreSize_) {
        label_->setDimensions(0.f, 0.f);
        // Calling the Node version matters: this class's setContentSize calls refreshSize and
        // would recurse in area mode.
        Node::setContentSize(label_->getContentSize());
    } else {
        // A height of 0 leaves the label free to grow, and its wrapped height is read back below.
        label_->setDimensions(area_.width, autoHeight_ ? 0.f : area_.height);
        Node::setContentSize(Size(area_.width, autoHeight_ ? label_->getContentSize().height : area_.height));
    }
}

void Text::setString(const std::string& text) {
    label_->setString(text);
    refreshSize();
}

void Text::setFontName(const std::string& fontName) {
    label_->setTTFConfig(TTFConfig{fontName, label_->getFontSize()});
    refreshSize();
}

void Text::setFontSize(float size) {
    label_->setTTFConfig(TTFConfig{label_->getTTFConfig().fontFilePath, size});
    refreshSize();
}

void Text::setTextColor(const Color4B& color) { label_->setTextColor(color); }

void Text::setTextHorizontalAlignment(TextHAlignment alignment) { label_->setHorizontalAlignment(alignment); }

void Text::setTextVerticalAlignment(TextVAlignment alignment) { label_->setVerticalAlignment(alignment); }

void Text::setTextAreaSize(const Size& size) {
    ignoreSize_ = false;
    area_ = size;
    autoHeight_ = size.height <= 0.f;
    refreshSize();
}

Size Text::getAutoRenderSize() {
    Size area = label_->getDimensions();
    // Measuring needs the limits lifted for a moment; the saved dimensions are put back before
    // returning.
    label_->setDimensions(0.f, 0.f);
    Size natural = label_->getContentSize();
    label_->setDimensions(area.width, area.height);
    return natural;
}

void Text::ignoreContentAdaptWithSize(bool ignore) {
    if (!ignore && ignoreSize_) {
        // The current size becomes the fixed area, so switching modes does not make the widget
        // jump.
        area_ = getContentSize();
        autoHeight_ = false;
    }
    Widget::ignoreContentAdaptWithSize(ignore);
    refreshSize();
}

void Text::setContentSize(const Size& size) {
    Node::setContentSize(size);
    // While the size follows the text, a size set from outside is taken back at the next change.
    if (!label_ || ignoreSize_) return;
    area_.width = size.width;
    // With automatic height, only the width is taken from outside; refreshSize works out the
    // height again.
    if (!autoHeight_) area_.height = size.height;
    refreshSize();
}

void Text::onDisplayedColorChanged() { syncDisplayedColor(label_); }

void Text::draw(Renderer& renderer, const AffineTransform& transform) { label_->visit(renderer, transform); }

}  // namespace engine::ui
