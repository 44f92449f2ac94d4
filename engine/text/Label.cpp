/*
 * Turns a label's UTF-8 text into one child sprite per visible glyph. Setters that affect layout
 * only mark the label dirty; updateContent rebuilds the letters the next time the label is drawn
 * or its letters, line count or size are asked for. A rebuild fetches the GlyphAtlas for the font
 * path and pixel size, lets breakLines measure and wrap the code points, then places sprites that
 * show rectangles of the shared glyph pages. Atlases rasterise a glyph on first use and, like the
 * pages, are static and shared by all labels until releaseFontAtlases drops both.
 */
#include "engine/text/Label.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

// Every font and size draws its glyphs into the same pages: a screen's texts hold a few hundred
// glyphs, which fit one or two pages of this size, where a page per font and size held mostly
// nothing.
constexpr int kGlyphPageSize = 512;
constexpr int kGlyphPadding = 1;  // keeps linear sampling from bleeding between neighbours
// A shelf takes a glyph at most this much shorter than itself: mixed sizes waste little height.
constexpr float kShelfFitSlack = 1.25f;

// After a bad or cut-off sequence only one byte is skipped, so decoding picks up again at the next
// valid lead byte. A string ending in E2 82 gives two replacement characters, one for each byte.
std::vector<char32_t> decodeUtf8(const std::string& s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte's top bits give the number of continuation bytes: 110 means 1, 1110 means
        // 2, 11110 means 3. A stray continuation byte (10xxxxxx) matches none and gives -1.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0) {
            out.push_back(U'\uFFFD');  // a malformed byte stands for one replacement character
            ++i;
            continue;
        }
        // The shifted mask keeps the lead byte's payload: 5, 4 or 3 bits for 1, 2 or 3 extra
        // bytes. E2 82 AC gives 0x2, then 0x82, then 0x20AC.
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            // The length test must come first, as it keeps a sequence cut off at the end of the
            // string from reading past it.
            if (i + size_t(k) >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        }
        if (!valid) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        out.push_back(cp);
        i += size_t(extra) + 1;
    }
    return out;
}

// Inverse of decodeUtf8 for one code point, needed because the glyph is rendered from a string:
// 0xE9 becomes C3 A9.
std::string encodeUtf8(char32_t cp) {
    std::string out;
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
    return out;
}

struct Glyph {
    Texture2D* page = nullptr;  // null when the glyph has no pixels (space) or nothing can be drawn
    Rect rect;                  // in the page, pixels
    float advance = 0.f;
    float width = 0.f, height = 0.f;
};

/// The pages every font's glyphs are drawn into, filled shelf by shelf: a glyph goes on the first
/// shelf of about its height with room left, else on a new shelf, else on a new page.
class GlyphPages {
public:
    static GlyphPages& instance() {
        static GlyphPages pages;
        return pages;
    }
    /// Copies the glyph's pixels into a page; false (nothing placed) when it is larger than a page.
    bool place(SDL_Surface* surface, Glyph& g);
    // Gives back the reference newPage took on each texture. Glyph records point at pages without
    // owning them, so the atlases holding those records must go first.
    void clear() {
        for (Page& page : pages_) page.texture->release();
        pages_.clear();
    }
    int pageCount() const { return int(pages_.size()); }

private:
    // A horizontal strip of a page. Its height is fixed by the glyph that opened it, and penX is
    // the next free column.
    struct Shelf {
        int y = 0, height = 0, penX = 0;
    };
    struct Page {
        Texture2D* texture = nullptr;
        std::vector<Shelf> shelves;
        int usedHeight = 0;
    };
    /// A place for a w x h box on `page`, making a shelf when none fits; false when the page is full.
    static bool findRoom(Page& page, int w, int h, int& x, int& y);
    void newPage();

    std::vector<Page> pages_;
};

// Sizes include the padding. A shelf 30 high takes boxes 24 to 30 high (24 * 1.25 = 30) but not 23
// (28.75), which goes to another shelf or opens its own.
bool GlyphPages::findRoom(Page& page, int w, int h, int& x, int& y) {
    for (Shelf& shelf : page.shelves) {
        const bool fits = h <= shelf.height && float(h) * kShelfFitSlack >= float(shelf.height);
        if (fits && shelf.penX + w <= kGlyphPageSize) {
            x = shelf.penX;
            y = shelf.y;
            shelf.penX += w;
            return true;
        }
    }
    // Shelves stack downwards without gaps, so usedHeight is both the sum of their heights and the
    // top of the next one. Width is not tested here: place has already refused anything wider than
    // a page.
    if (page.usedHeight + h > kGlyphPageSize) return false;
    page.shelves.push_back(Shelf{page.usedHeight, h, w});
    x = 0;
    y = page.usedHeight;
    page.usedHeight += h;
    return true;
}

void GlyphPages::newPage() {
    // Pages start fully transparent, so the padding, which is never written, adds nothing when
    // sampled.
    std::vector<uint8_t> blank(size_t(kGlyphPageSize) * kGlyphPageSize * 4, 0);
    Page page;
    page.texture = Texture2D::createWithRGBA(blank.data(), kGlyphPageSize, kGlyphPageSize);
    page.texture->retain();
    pages_.push_back(std::move(page));
}

bool GlyphPages::place(SDL_Surface* surface, Glyph& g) {
    // Padding on the right and bottom is enough, since the neighbours to the left and above bring
    // their own. The largest glyph that fits is therefore 511 pixels a side.
    const int w = surface->w + kGlyphPadding, h = surface->h + kGlyphPadding;
    if (w > kGlyphPageSize || h > kGlyphPageSize) return false;
    int x = 0, y = 0;
    // An earlier page may still have a shelf, or height for one, that takes this glyph.
    Page* target = nullptr;
    for (Page& page : pages_)
        if (findRoom(page, w, h, x, y)) {
            target = &page;
            break;
        }
    if (!target) {
        newPage();
        target = &pages_.back();
        // Cannot fail: the page is empty and the box was checked against the page size above.
        findRoom(*target, w, h, x, y);
    }
    if (SDL_Texture* texture = target->texture->getSDLTexture()) {
        // SDL_UpdateTexture does not convert pixels. On a little-endian machine this format is R,
        // G, B, A in memory, the order the page was created from.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);
        if (rgba) {
            SDL_Rect dst{x, y, surface->w, surface->h};
            SDL_UpdateTexture(texture, &dst, rgba->pixels, rgba->pitch);
            SDL_FreeSurface(rgba);
        }
    }
    g.page = target->texture;
    g.rect = Rect(float(x), float(y), float(surface->w), float(surface->h));
    return true;
}

/// A font file's bytes, read once however many sizes of it are open (SDL_ttf reads from them for
/// each font's whole life).
std::shared_ptr<const std::string> fontFileBytes(const std::string& path) {
    // Weak pointers keep the cache from owning the bytes: they live as long as some atlas holds
    // them, and are read from the file again after the last one is gone.
    static std::map<std::string, std::weak_ptr<const std::string>> read;
    if (std::shared_ptr<const std::string> bytes = read[path].lock()) return bytes;
    auto bytes = std::make_shared<const std::string>(FileUtils::getInstance()->getStringFromFile(path));
    read[path] = bytes;
    return bytes;
}

/// One TrueType font at one size and the glyphs it has drawn into the shared pages.
class GlyphAtlas {
public:
    static GlyphAtlas* get(const TTFConfig& config);

    bool valid() const { return font_ != nullptr; }
    float lineHeight() const { return lineHeight_; }
    const Glyph& glyph(char32_t cp);
    // A previous of 0 means there is no left neighbour, as at the start of a line.
    float kerning(char32_t previous, char32_t cp) const {
        if (!font_ || !previous) return 0.f;
        return float(TTF_GetFontKerningSizeGlyphs32(font_, previous, cp));
    }
    ~GlyphAtlas();

private:
    TTF_Font* font_ = nullptr;
    std::shared_ptr<const std::string> bytes_;  // the font file
    float lineHeight_ = 0.f;
    // Callers keep references to entries while asking for more glyphs; a std::map does not move
    // its entries on insertion.
    std::map<char32_t, Glyph> glyphs_;
};

std::map<std::pair<std::string, int>, std::unique_ptr<GlyphAtlas>>& atlases() {
    static std::map<std::pair<std::string, int>, std::unique_ptr<GlyphAtlas>> all;
    return all;
}

// Never returns null. A font that is missing or unreadable is cached too, as an atlas whose glyphs
// have no page and no advance, so it is looked up and logged once. The pointer is good until
// releaseFontAtlases.
GlyphAtlas* GlyphAtlas::get(const TTFConfig& config) {
    // Rounds to the nearest whole pixel, at least 1: sizes 23.6 and 24 share one atlas, and 0.3
    // becomes 1.
    int pixelSize = std::max(1, int(config.fontSize + 0.5f));
    auto key = std::make_pair(config.fontFilePath, pixelSize);
    auto& all = atlases();
    auto it = all.find(key);
    if (it != all.end()) return it->second.get();
    auto atlas = std::make_unique<GlyphAtlas>();
    if (!TTF_WasInit() && TTF_Init() != 0) logMessage(std::string("text: cannot start the font renderer: ") + TTF_GetError());
    atlas->bytes_ = fontFileBytes(config.fontFilePath);
    if (atlas->bytes_->empty()) {
        logVerbose("text: font \"" + config.fontFilePath + "\" not found");
    } else {
        // The stream reads straight from bytes_ without a copy, so the atlas must hold the bytes
        // as long as the font is open. The 1 passed below makes SDL_ttf close the stream.
        SDL_RWops* rw = SDL_RWFromConstMem(atlas->bytes_->data(), int(atlas->bytes_->size()));
        atlas->font_ = TTF_OpenFontRW(rw, 1, pixelSize);
        if (!atlas->font_) logMessage("text: font \"" + config.fontFilePath + "\" unreadable: " + TTF_GetError());
    }
    if (atlas->font_) atlas->lineHeight_ = float(TTF_FontLineSkip(atlas->font_));
    GlyphAtlas* raw = atlas.get();
    all.emplace(key, std::move(atlas));
    return raw;
}

GlyphAtlas::~GlyphAtlas() {
    // Runs before the members are destroyed, so bytes_ is still there while the font closes. The
    // atlas map is static and may be destroyed after SDL_ttf has shut down, when closing a font is
    // no longer allowed.
    if (font_ && TTF_WasInit()) TTF_CloseFont(font_);
}

const Glyph& GlyphAtlas::glyph(char32_t cp) {
    auto it = glyphs_.find(cp);
    if (it != glyphs_.end()) return it->second;
    // The entry is stored before anything can fail, so a glyph that cannot be measured or rendered
    // is not tried again.
    Glyph& g = glyphs_[cp];
    if (!font_) return g;
    int minx, maxx, miny, maxy, advance = 0;
    if (TTF_GlyphMetrics32(font_, cp, &minx, &maxx, &miny, &maxy, &advance) != 0) return g;
    g.advance = float(advance);
    std::string utf8 = encodeUtf8(cp);
    // Rendered in white so that the sprite's colour tints it, letting one copy serve labels of
    // every colour.
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font_, utf8.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface) return g;
    g.width = float(surface->w);
    g.height = float(surface->h);
    if (maxx > minx) GlyphPages::instance().place(surface, g);  // a space has an advance but no pixels
    SDL_FreeSurface(surface);
    return g;
}

// Marks where a line may wrap and what is left out of its width at the end. A no-break space is
// not included.
bool isBreakable(char32_t cp) { return cp == U' ' || cp == U'\t'; }

}  // namespace

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment h, TextVAlignment v) {
    Label* label = createObject<Label>();
    label->config_ = TTFConfig{fontFile, fontSize};
    label->dimensions_ = dimensions;
    label->hAlign_ = h;
    label->vAlign_ = v;
    label->setString(text);
    return label;
}

// The line width becomes the box width; a height of 0 lets the box follow the text.
Label* Label::createWithTTF(const TTFConfig& config, const std::string& text, TextHAlignment h,
                            float maxLineWidth) {
    return createWithTTF(text, config.fontFilePath, config.fontSize, Size(maxLineWidth, 0.f), h,
                         TextVAlignment::TOP);
}

bool Label::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

void Label::releaseFontAtlases() {
    // Atlases go before pages because their glyphs point into them. The next layout opens fonts
    // and pages anew, but a label already laid out keeps its letters until it is marked dirty.
    atlases().clear();
    GlyphPages::instance().clear();
}

int Label::glyphPageCount() { return GlyphPages::instance().pageCount(); }

Label::~Label() {
    // Drops only the label's own reference to each letter; the one held as parent is separate.
    for (Sprite* letter : letters_)
        if (letter) letter->release();
}

void Label::setString(const std::string& utf8) {
    // Equal text is skipped only when letters exist; with none, the label may not have been laid
    // out yet.
    if (utf8 == text_ && !letters_.empty()) return;
    text_ = utf8;
    codepoints_ = decodeUtf8(utf8);
    markDirty();
}

void Label::setTTFConfig(const TTFConfig& config) {
    config_ = config;
    markDirty();
}

void Label::setSystemFontSize(float size) {
    config_.fontSize = size;
    markDirty();
}

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    hAlign_ = h;
    vAlign_ = v;
    markDirty();
}

void Label::setDimensions(float width, float height) {
    dimensions_ = Size(width, height);
    markDirty();
}

void Label::setLineSpacing(float extra) {
    lineSpacing_ = extra;
    markDirty();
}

// Recolours existing letters without a new layout; letters made later take textColor_ in
// updateContent. Alpha goes to each letter's own opacity and multiplies with the label's: 128
// under a label at 128 shows as about 64.
void Label::setTextColor(const Color4B& color) {
    textColor_ = color;
    for (Sprite* letter : letters_) {
        if (!letter) continue;
        letter->setColor(Color3B(color.r, color.g, color.b));
        letter->setOpacity(color.a);
    }
}

// The index counts code points of the whole text, spaces and line breaks included, and those give
// null: in "a b", 1 is null and 2 is the b. The label gives up its reference to the sprite at the
// next rebuild.
Sprite* Label::getLetter(int index) {
    updateContent();
    if (index < 0 || index >= int(letters_.size())) return nullptr;
    return letters_[size_t(index)];
}

int Label::getLineCount() {
    updateContent();
    return lineCount_;
}

// Node's getter is not virtual, so a call through a Node pointer returns the size of the last
// layout without bringing it up to date.
const Size& Label::getContentSize() {
    updateContent();
    return Node::getContentSize();
}

void Label::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    // Must precede Node::visit, since a rebuild changes the children and content size that the
    // visit works with.
    updateContent();
    Node::visit(renderer, parentTransform);
}

namespace {

struct PlacedLine {
    size_t begin = 0, end = 0;  // code point range, the line break excluded
    float width = 0.f;
};

/// Splits at line breaks, then wraps at the last space before `maxWidth` (a word longer than the line
/// is broken between characters).
std::vector<PlacedLine> breakLines(const std::vector<char32_t>& text, GlyphAtlas& atlas, float maxWidth) {
    std::vector<PlacedLine> lines;
    PlacedLine line;
    float pen = 0.f;
    size_t lastSpace = SIZE_MAX;
    char32_t previous = 0;
    // Closes the current line and resets the state for the next. The width is measured afresh
    // because pen may already include characters beyond the break. nextBegin is end + 1 when a
    // space or line break is dropped, and equals end when a word is split.
    auto finish = [&](size_t end, size_t nextBegin) {
        line.end = end;
        float width = 0.f;
        char32_t prev = 0;
        for (size_t i = line.begin; i < line.end; ++i) {
            width += atlas.kerning(prev, text[i]) + atlas.glyph(text[i]).advance;
            prev = text[i];
        }
        // trailing spaces do not count for alignment
        for (size_t i = line.end; i > line.begin && isBreakable(text[i - 1]); --i)
            width -= atlas.glyph(text[i - 1]).advance;
        line.width = width;
        lines.push_back(line);
        line = PlacedLine();
        line.begin = nextBegin;
        pen = 0.f;
        lastSpace = SIZE_MAX;
        previous = 0;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        if (cp == U'\n') {
            finish(i, i + 1);
            continue;
        }
        float step = atlas.kerning(previous, cp) + atlas.glyph(cp).advance;
        // Spaces never cause a wrap and may hang over the edge. The last condition leaves at least
        // one character on a line, however narrow the box.
        if (maxWidth > 0.f && pen + step > maxWidth && !isBreakable(cp) && i > line.begin) {
            if (lastSpace != SIZE_MAX) {
                size_t resume = lastSpace + 1;
                finish(lastSpace, resume);
                // Characters after the space now belong to the new line, so pen must count them
                // again. With advances of 10, no kerning and maxWidth 45, "ab cde" overflows at d:
                // "ab" is closed and c puts pen back at 10.
                for (size_t k = resume; k < i; ++k) {
                    pen += atlas.kerning(previous, text[k]) + atlas.glyph(text[k]).advance;
                    previous = text[k];
                }
            } else {
                finish(i, i);
            }
            // The left neighbour may have changed with the break, so the kerning is worked out
            // again.
            step = atlas.glyph(cp).advance + atlas.kerning(previous, cp);
        }
        if (isBreakable(cp)) lastSpace = i;
        pen += step;
        previous = cp;
    }
    // Runs for empty text too, so there is at least one line; updateContent sets the count to 0 in
    // that case.
    finish(text.size(), text.size());
    return lines;
}

}  // namespace

void Label::updateContent() {
    if (!dirty_) return;
    dirty_ = false;
    for (Sprite* letter : letters_) {
        if (!letter) continue;
        // The label's own reference keeps the sprite alive while it is being detached, so release
        // comes second.
        letter->removeFromParent();
        letter->release();
    }
    // One slot per code point keeps getLetter's indices in step with the text; undrawn ones stay
    // null.
    letters_.assign(codepoints_.size(), nullptr);

    GlyphAtlas& atlas = *GlyphAtlas::get(config_);
    float lineHeight = atlas.valid() ? atlas.lineHeight() + lineSpacing_ : 0.f;
    std::vector<PlacedLine> lines = breakLines(codepoints_, atlas, dimensions_.width);
    lineCount_ = codepoints_.empty() ? 0 : int(lines.size());

    float widest = 0.f;
    for (const PlacedLine& l : lines) widest = std::max(widest, l.width);
    float boxWidth = dimensions_.width > 0.f ? dimensions_.width : widest;
    float textHeight = lineHeight * float(lineCount_);
    float boxHeight = dimensions_.height > 0.f ? dimensions_.height : textHeight;
    Node::setContentSize(Size(boxWidth, boxHeight));

    float top = boxHeight;  // y of the first line's top edge, y up
    // With a box 100 high and text 60 high the first line starts at 100 for top, 80 for centre and
    // 60 for bottom.
    if (vAlign_ == TextVAlignment::CENTER) top = (boxHeight + textHeight) * 0.5f;
    if (vAlign_ == TextVAlignment::BOTTOM) top = textHeight;

    for (size_t li = 0; li < lines.size() && lineCount_ > 0; ++li) {
        const PlacedLine& l = lines[li];
        float pen = 0.f;
        if (hAlign_ == TextHAlignment::CENTER) pen = (boxWidth - l.width) * 0.5f;
        if (hAlign_ == TextHAlignment::RIGHT) pen = boxWidth - l.width;
        float lineTop = top - lineHeight * float(li);
        char32_t previous = 0;
        for (size_t i = l.begin; i < l.end; ++i) {
            const Glyph& g = atlas.glyph(codepoints_[i]);
            pen += atlas.kerning(previous, codepoints_[i]);
            previous = codepoints_[i];
            if (g.page) {
                Sprite* letter = Sprite::createWithTexture(g.page, g.rect);
                letter->retain();
                // The glyph's box starts at the pen and hangs from the line's top; this is its
                // centre. Pen 10, width 8, lineTop 40 and height 20 give (14, 30).
                letter->setPosition(Vec2(pen + g.width * 0.5f, lineTop - g.height * 0.5f));
                letter->setColor(Color3B(textColor_.r, textColor_.g, textColor_.b));
                letter->setOpacity(textColor_.a);
                addChild(letter);
                letters_[i] = letter;
            }
            // Also done for glyphs without pixels, which is how spaces take up room.
            pen += g.advance;
        }
    }
}

}  // namespace engine
