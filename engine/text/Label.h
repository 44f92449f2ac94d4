#pragma once
// Text from TrueType fonts. Each character is its own sprite (getLetter), so that single characters can
// be scaled, tinted or hidden (the typewriter effect reveals them one by one). Glyphs are rendered once
// per (font file, size) into a shared atlas texture.

#include <string>
#include <vector>

#include "engine/render/Sprite.h"

namespace engine {

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

struct TTFConfig {
    std::string fontFilePath;  // resolved through FileUtils
    float fontSize = 12.f;
};

class Label : public Node {
public:
    /// A label whose font is missing is valid but draws nothing, so layouts keep their nodes; a verbose
    /// line names the font.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size(), TextHAlignment h = TextHAlignment::LEFT,
                                TextVAlignment v = TextVAlignment::TOP);
    static Label* createWithTTF(const TTFConfig& config, const std::string& text,
                                TextHAlignment h = TextHAlignment::LEFT, float maxLineWidth = 0.f);
    bool init() override;
    ~Label() override;
    /// Drops the shared glyph atlases (their textures belong to the renderer, so this runs before the
    /// renderer goes). Labels made afterwards render their glyphs again.
    static void releaseFontAtlases();
    /// How many pages the glyphs of every font and size share (512 pixels square each).
    static int glyphPageCount();

    void setString(const std::string& utf8);
    const std::string& getString() const { return text_; }
    /// Number of characters (code points, line breaks included) of the string.
    int getStringLength() const { return int(codepoints_.size()); }
    /// The code point of character `index` (0 when out of range), e.g. to tell line breaks apart.
    char32_t getCharAt(int index) const {
        return index >= 0 && index < getStringLength() ? codepoints_[size_t(index)] : 0;
    }
    void setTTFConfig(const TTFConfig& config);
    const TTFConfig& getTTFConfig() const { return config_; }
    void setSystemFontSize(float size);
    float getFontSize() const { return config_.fontSize; }

    void setAlignment(TextHAlignment h) { setAlignment(h, vAlign_); }
    void setAlignment(TextHAlignment h, TextVAlignment v);
    void setHorizontalAlignment(TextHAlignment h) { setAlignment(h, vAlign_); }
    void setVerticalAlignment(TextVAlignment v) { setAlignment(hAlign_, v); }
    TextHAlignment getHorizontalAlignment() const { return hAlign_; }
    TextVAlignment getVerticalAlignment() const { return vAlign_; }
    /// A box to lay the text out in: width > 0 wraps at word boundaries; height > 0 places vertically.
    void setDimensions(float width, float height);
    void setWidth(float width) { setDimensions(width, dimensions_.height); }
    void setMaxLineWidth(float width) { setDimensions(width, dimensions_.height); }
    const Size& getDimensions() const { return dimensions_; }
    void setLineSpacing(float extra);
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return textColor_; }

    /// The sprite of character `index` (null for line breaks, spaces that have no glyph, or out of range).
    Sprite* getLetter(int index);
    /// Lays out now if anything changed (the setters already do).
    void updateContent();
    int getLineCount();
    const Size& getContentSize();

    void visit(Renderer& renderer, const AffineTransform& parentTransform) override;

private:
    // implementation details live in Label.cpp
    /// Lays the text out again at once, so that the node's size is right for whoever reads it through
    /// Node (layouts, bounding boxes), not only through Label.
    void markDirty() {
        dirty_ = true;
        updateContent();
    }
    std::string text_;
    std::vector<char32_t> codepoints_;
    TTFConfig config_;
    TextHAlignment hAlign_ = TextHAlignment::LEFT;
    TextVAlignment vAlign_ = TextVAlignment::TOP;
    Size dimensions_;
    float lineSpacing_ = 0.f;
    Color4B textColor_{255, 255, 255, 255};
    std::vector<Sprite*> letters_;  // one per code point; null where nothing is drawn
    int lineCount_ = 0;
    bool dirty_ = true;
};

}  // namespace engine
