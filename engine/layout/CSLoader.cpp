/*
 * Turns layout XML into node trees and animation timelines. A name is resolved to a parsed
 * document through two caches, then Builder walks the elements: it creates a node, applies its
 * attributes from general to specific, builds its children and hands it to its parent. An include
 * runs a nested Builder that shares the stack of files being built. Once the outermost tree is
 * complete, a single layout pass settles what depends on parent sizes. Timelines are read
 * separately from the same document. Unreadable values are logged and skipped, and a missing or
 * malformed file gives an empty node or timeline instead of null.
 */
#include "engine/layout/CSLoader.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "engine/base/Log.h"
#include "engine/data/TextNumbers.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutComponent.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// Coordinates and sizes beyond this are refused as nonsense rather than turned into infinities.
constexpr double kMaxMagnitude = 1e6;
// Inclusive upper bound for durations, animation ranges and key frames. readFrame refuses a larger
// number and does not clamp it.
constexpr int kMaxFrame = 1000000;

using Document = std::shared_ptr<const pugi::xml_document>;

// Parsed files by full path, so that different names leading to one file share a document. An
// entry stays until purgeCache, so a file changed on disk is not read again before that.
std::map<std::string, Document>& documentCache() {
    static std::map<std::string, Document> cache;
    return cache;
}

// Drops the directories and the last extension: "ui/HUD.layout" gives "HUD", and "a.b.layout"
// gives "a.b".
std::string fileStem(const std::string& name) {
    size_t slash = name.find_last_of('/');
    std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
    size_t dot = base.find_last_of('.');
    return dot == std::string::npos ? base : base.substr(0, dot);
}

// The label is used for messages alone. load_buffer works on its own copy of the text, so the
// document may outlive the string it was parsed from.
Document parseDocument(const std::string& text, const std::string& label) {
    auto doc = std::make_shared<pugi::xml_document>();
    pugi::xml_parse_result result = doc->load_buffer(text.data(), text.size());
    if (!result) {
        logVerbose("layout: " + label + ": " + result.description() + " at offset " + std::to_string(result.offset));
        return nullptr;
    }
    // Callers take child("layout") without checking it, so a document lacking that element must be
    // turned away here.
    if (!doc->child("layout")) {
        logVerbose("layout: " + label + ": no <layout> element");
        return nullptr;
    }
    return doc;
}

// The path is kept beside the document because makeInclude needs it for its cycle check, even when
// the name was found in the cache.
struct NamedDocument {
    Document doc;
    std::string fullPath;
};

/// Names already resolved under the current root and search paths, so that the many instances of one
/// layout in a level look the file up once.
std::map<std::string, NamedDocument>& nameCache() {
    static std::map<std::string, NamedDocument> cache;
    return cache;
}

// Joins the resource root, the search paths in order, an empty line and the name. Root "res/",
// path "a" and name "HUD.layout" give "res/", "a", "" and "HUD.layout" on four lines. Changing the
// root or the paths changes the key, so a name resolved under the old settings is not reused by
// mistake.
std::string lookupKey(const FileUtils* files, const std::string& name) {
    std::string key = files->getResourceRoot();
    for (const std::string& path : files->getSearchPaths()) key += '\n' + path;
    return key + '\n' + '\n' + name;
}

/// The parsed file of a layout name, or null (with a verbose line) when it is missing or malformed.
Document loadDocument(const std::string& name, std::string& fullPath) {
    FileUtils* files = FileUtils::getInstance();
    std::string key = lookupKey(files, name);
    auto known = nameCache().find(key);
    if (known != nameCache().end()) {
        // The out parameter has to be filled on a cache hit too, since callers rely on it to
        // recognise the file.
        fullPath = known->second.fullPath;
        return known->second.doc;
    }
    std::string file = CSLoader::layoutFileName(name);
    fullPath = files->fullPathForFilename(file);
    if (fullPath.empty()) {
        logVerbose("layout: missing " + file + (file == name ? "" : " (for " + name + ")"));
        return nullptr;
    }
    auto& cache = documentCache();
    // A new name may still lead to a known file, for example "HUD.csb" after "HUD.layout". The
    // name is then recorded, and the file is not parsed twice.
    auto found = cache.find(fullPath);
    if (found != cache.end()) {
        nameCache()[key] = {found->second, fullPath};
        return found->second;
    }
    Document doc = parseDocument(files->getStringFromFile(file), file);
    // Failures are not cached, so a missing or malformed file is tried and logged again on the
    // next call, and is picked up once it has been corrected.
    if (doc) {
        cache[fullPath] = doc;
        nameCache()[key] = {doc, fullPath};
    }
    return doc;
}

// --- attribute values ----------------------------------------------------------------------------------

bool readNumber(const char* text, double& out) {
    double v = 0.0;
    // The limit is inclusive: 1000000 passes and 1000001 fails. On failure out keeps its old
    // value, which lets callers preset a default.
    if (!parseFiniteDouble(text, v) || std::fabs(v) > kMaxMagnitude) return false;
    out = v;
    return true;
}

/// "1, 2" or "1 2": up to `max` numbers; gives how many were read (0 when any part is not a number).
int readList(const char* text, float* out, int max) {
    std::string s(text);
    // Commas simply become blanks, so "1, 2", "1 2" and "1,,2" all read as two numbers.
    std::replace(s.begin(), s.end(), ',', ' ');
    int count = 0;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
        if (i >= s.size()) break;
        size_t j = i;
        while (j < s.size() && !std::isspace(static_cast<unsigned char>(s[j]))) ++j;
        double v = 0.0;
        // One number too many rejects the whole list. With max 2, "1 2 3" stores 1 and 2 and then
        // returns 0, so out may be partly written and callers must go by the count.
        if (count == max || !readNumber(s.substr(i, j - i).c_str(), v)) return 0;
        out[count++] = float(v);
        i = j;
    }
    return count;
}

/// "120", "50%", "50%+12" or "100%-40".
struct Length {
    float value = 0.f;   // units, or the fraction when percent
    float offset = 0.f;  // units added to a percentage
    bool percent = false;
};

// Splits at the percent sign: "120" gives value 120, "50%+12" gives value 0.5 with offset 12, and
// "100%-40" gives value 1 with offset -40. out is assigned as a whole on success and is otherwise
// untouched.
bool readLength(const char* text, Length& out) {
    std::string s(trimBlanks(text));
    size_t pct = s.find('%');
    if (pct == std::string::npos) {
        double v = 0.0;
        if (!readNumber(s.c_str(), v)) return false;
        out = {float(v), 0.f, false};
        return true;
    }
    double p = 0.0, offset = 0.0;
    if (!readNumber(s.substr(0, pct).c_str(), p)) return false;
    std::string rest(trimBlanks(std::string_view(s).substr(pct + 1)));
    if (!rest.empty()) {
        // After the percent sign an explicit sign is required, so "50%12" fails. The sign is taken
        // off before the number is read, which allows blanks after it, as in "50% + 12".
        if (rest[0] != '+' && rest[0] != '-') return false;
        std::string digits(trimBlanks(std::string_view(rest).substr(1)));
        if (!readNumber(digits.c_str(), offset)) return false;
        if (rest[0] == '-') offset = -offset;
    }
    out = {float(p / 100.0), float(offset), true};
    return true;
}

// The words are case sensitive, so "True" is refused. On refusal out keeps its value.
bool readBool(const char* text, bool& out) {
    std::string s(trimBlanks(text));
    if (s == "true" || s == "1" || s == "yes") out = true;
    else if (s == "false" || s == "0" || s == "no") out = false;
    else return false;
    return true;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Clamping comes before the conversion because a uint8_t would otherwise wrap. 300 gives 255, -5
// gives 0 and 127.5 rounds to 128.
uint8_t toByte(float v) { return uint8_t(std::lround(std::clamp(v, 0.f, 255.f))); }

/// "r,g,b" (0..255) or "#rrggbb".
bool readColor(const char* text, Color3B& out) {
    std::string s(trimBlanks(text));
    if (!s.empty() && s[0] == '#') {
        // Exactly six digits are required, so the short form "#fff" is refused. "#ff8000" becomes
        // 15*16+15 = 255, 8*16+0 = 128 and 0.
        if (s.size() != 7) return false;
        int v[6];
        for (int i = 0; i < 6; ++i)
            if ((v[i] = hexDigit(s[size_t(i) + 1])) < 0) return false;
        out = Color3B(uint8_t(v[0] * 16 + v[1]), uint8_t(v[2] * 16 + v[3]), uint8_t(v[4] * 16 + v[5]));
        return true;
    }
    float c[3];
    if (readList(s.c_str(), c, 3) != 3) return false;
    out = Color3B(toByte(c[0]), toByte(c[1]), toByte(c[2]));
    return true;
}

// --- building ------------------------------------------------------------------------------------------

class Builder {
public:
    // The label names the file in warnings and gives the root its default name. The include stack
    // is held by reference, so it must outlive the builder.
    Builder(std::string label, int includeDepth, std::vector<std::string>& includeStack)
        : label_(std::move(label)), includeDepth_(includeDepth), includeStack_(includeStack) {}

    // The order matters: sheets are loaded before the elements that name their frames are built,
    // and the default name is set before applyCommon so that a "name" attribute on the layout
    // element can replace it. Direct children count as depth 1.
    Node* buildRoot(const pugi::xml_node& layout) {
        loadSheets(layout);
        Node* root = Node::create();
        root->setName(fileStem(label_));
        applyCommon(root, layout);
        addChildren(root, layout, 1);
        return root;
    }

private:
    void warn(const pugi::xml_node& e, const std::string& what) const {
        logVerbose("layout: " + label_ + ": <" + e.name() + "> " + what);
    }

    // Attribute readers: a missing attribute leaves the value alone, an unreadable one is reported.
    bool number(const pugi::xml_node& e, const char* name, float& out) const {
        pugi::xml_attribute a = e.attribute(name);
        if (!a) return false;
        double v = 0.0;
        if (!readNumber(a.value(), v)) {
            warn(e, std::string("bad number ") + name + "=\"" + a.value() + "\"");
            return false;
        }
        out = float(v);
        return true;
    }
    bool integer(const pugi::xml_node& e, const char* name, int& out) const {
        pugi::xml_attribute a = e.attribute(name);
        if (!a) return false;
        int64_t v = 0;
        // Parsing into 64 bits and then checking the range reports a number such as 3000000000 as
        // bad, where a plain cast would change its value.
        if (!parseInt64(a.value(), v) || v < INT32_MIN || v > INT32_MAX) {
            warn(e, std::string("bad integer ") + name + "=\"" + a.value() + "\"");
            return false;
        }
        out = int(v);
        return true;
    }
    bool flag(const pugi::xml_node& e, const char* name, bool& out) const {
        pugi::xml_attribute a = e.attribute(name);
        if (!a) return false;
        if (!readBool(a.value(), out)) {
            warn(e, std::string("bad flag ") + name + "=\"" + a.value() + "\"");
            return false;
        }
        return true;
    }
    // Returns 0 both for a missing attribute and for a bad one, but warns just for the latter. A
    // list that is shorter than max is not reported, so a caller that needs a fixed count has to
    // compare the result.
    int list(const pugi::xml_node& e, const char* name, float* out, int max) const {
        pugi::xml_attribute a = e.attribute(name);
        if (!a) return 0;
        int n = readList(a.value(), out, max);
        if (n == 0) warn(e, std::string("bad list ") + name + "=\"" + a.value() + "\"");
        return n;
    }
    bool length(const pugi::xml_node& e, const char* name, Length& out) const {
        pugi::xml_attribute a = e.attribute(name);
        if (!a) return false;
        if (!readLength(a.value(), out)) {
            warn(e, std::string("bad length ") + name + "=\"" + a.value() + "\"");
            return false;
        }
        return true;
    }
    bool color(const pugi::xml_node& e, const char* name, Color3B& out) const {
        pugi::xml_attribute a = e.attribute(name);
        if (!a) return false;
        if (!readColor(a.value(), out)) {
            warn(e, std::string("bad colour ") + name + "=\"" + a.value() + "\"");
            return false;
        }
        return true;
    }
    // pugixml gives "" for a missing attribute, so missing and empty look the same here. Where the
    // difference matters, callers test e.attribute() first.
    std::string text(const pugi::xml_node& e, const char* name) const { return e.attribute(name).value(); }

    /// Sprite sheets the layout's frames come from: sheets="HUD.plist, FX.plist".
    void loadSheets(const pugi::xml_node& layout) const {
        std::string sheets = text(layout, "sheets");
        // A blank separates names just as a comma does, so a sheet's file name cannot contain one.
        std::replace(sheets.begin(), sheets.end(), ',', ' ');
        size_t i = 0;
        while (i < sheets.size()) {
            while (i < sheets.size() && sheets[i] == ' ') ++i;
            size_t j = sheets.find(' ', i);
            if (j == std::string::npos) j = sheets.size();
            // After trailing blanks i stands at the end and j equals i. The test keeps an empty
            // name from being requested.
            if (j > i) SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheets.substr(i, j - i));
            i = j;
        }
    }

    // One "source" attribute covers the element's images together: "file" means image files, and
    // another value or none means frames from the sheets.
    ui::TextureResType source(const pugi::xml_node& e) const {
        return text(e, "source") == std::string("file") ? ui::TextureResType::LOCAL : ui::TextureResType::PLIST;
    }

    // Children are added in document order, each after its own subtree is finished. A node
    // therefore has no parent yet while its attributes are applied, which is why percentages and
    // margins are just recorded at that point.
    void addChildren(Node* parent, const pugi::xml_node& element, int depth) {
        for (pugi::xml_node e = element.first_child(); e; e = e.next_sibling()) {
            // Text and comments in the XML are passed over, and so is the timeline, which
            // buildTimeline reads on its own.
            if (e.type() != pugi::node_element || std::strcmp(e.name(), "timeline") == 0) continue;
            // An element at the limit is still built, while those inside it are skipped with a
            // warning. An included file starts counting from 1 again, so include depth needs its
            // own limit.
            if (depth > CSLoader::kMaxElementDepth) {
                warn(e, "nested too deep, skipped");
                continue;
            }
            Node* child = buildElement(e, depth);
            if (child) parent->addChild(child);
        }
    }

    Node* buildElement(const pugi::xml_node& e, int depth) {
        // For an image a non-empty "frame" wins over "file", and the texture type follows the
        // attribute that was chosen.
        std::string kind = e.name();
        Node* node = nullptr;
        if (kind == "node") node = Node::create();
        else if (kind == "sprite") node = makeSprite(e);
        else if (kind == "image") node = ui::ImageView::create(text(e, "frame").empty() ? text(e, "file") : text(e, "frame"),
                                                                text(e, "frame").empty() ? ui::TextureResType::LOCAL
                                                                                         : ui::TextureResType::PLIST);
        else if (kind == "text") node = makeText(e);
        else if (kind == "button") node = makeButton(e);
        else if (kind == "checkbox") node = makeCheckBox(e);
        else if (kind == "panel") node = ui::Layout::create();
        else if (kind == "scrollview") node = ui::ScrollView::create();
        else if (kind == "listview") node = ui::ListView::create();
        else if (kind == "particle") node = makeParticle(e);
        else if (kind == "include") node = makeInclude(e);
        else {
            warn(e, "unknown kind, skipped");
            return nullptr;
        }
        // If creation failed, the element is dropped together with its children.
        if (!node) return nullptr;
        // For an include these attributes come on top of those the included file gave its own
        // root, so a value on the include element wins and a missing one leaves the file's value
        // in place.
        applyCommon(node, e);
        // The casts go by the node's actual type, so one node may receive several groups of
        // attributes. Scroll settings must come before list settings, because applyList reads the
        // direction to interpret "center".
        if (auto* widget = dynamic_cast<ui::Widget*>(node)) applyWidget(widget, e);
        if (auto* panel = dynamic_cast<ui::Layout*>(node)) applyPanel(panel, e);
        if (auto* scroll = dynamic_cast<ui::ScrollView*>(node)) applyScroll(scroll, e);
        if (auto* list = dynamic_cast<ui::ListView*>(node)) applyList(list, e);
        // An include takes its children from the file, so elements written inside the include tag
        // are ignored.
        if (kind != "include") addChildren(node, e, depth + 1);
        return node;
    }

    // --- kinds ------------------------------------------------------------------------------------

    Node* makeSprite(const pugi::xml_node& e) {
        Sprite* sprite = nullptr;
        // The presence of the attribute decides here, not its content: an empty "frame" still
        // takes the first branch, unlike for an image. With neither attribute the sprite is
        // created without a picture.
        if (e.attribute("frame")) sprite = Sprite::createWithSpriteFrameName(text(e, "frame"));
        else if (e.attribute("file")) sprite = Sprite::create(text(e, "file"));
        else sprite = Sprite::create();
        if (!sprite) return nullptr;
        bool on = false;
        if (flag(e, "flipX", on)) sprite->setFlippedX(on);
        if (flag(e, "flipY", on)) sprite->setFlippedY(on);
        BlendMode mode;
        if (blend(e, mode)) sprite->setBlendMode(mode);
        return sprite;
    }

    // Returns true just when a known word was read, so without one the object keeps the blend mode
    // it was created with.
    bool blend(const pugi::xml_node& e, BlendMode& out) const {
        pugi::xml_attribute a = e.attribute("blend");
        if (!a) return false;
        std::string v = a.value();
        if (v == "alpha") out = BlendMode::Alpha;
        else if (v == "additive") out = BlendMode::Additive;
        else if (v == "none") out = BlendMode::None;
        else {
            warn(e, "bad blend \"" + v + "\"");
            return false;
        }
        return true;
    }

    Node* makeText(const pugi::xml_node& e) {
        // The size is 20 when the attribute is missing or unreadable. Given sizes are held between
        // 1 and 512, so 0 becomes 1.
        float size = 20.f;
        number(e, "fontSize", size);
        ui::Text* t = ui::Text::create(text(e, "text"), text(e, "font"), std::clamp(size, 1.f, 512.f));
        if (!t) return nullptr;
        // Only the words that differ from left and top are handled. Other values leave the
        // alignment the text was created with.
        std::string h = text(e, "hAlign"), v = text(e, "vAlign");
        if (h == "center") t->setTextHorizontalAlignment(TextHAlignment::CENTER);
        else if (h == "right") t->setTextHorizontalAlignment(TextHAlignment::RIGHT);
        if (v == "center") t->setTextVerticalAlignment(TextVAlignment::CENTER);
        else if (v == "bottom") t->setTextVerticalAlignment(TextVAlignment::BOTTOM);
        Color3B c;
        // A layout colour has no alpha part, so the text colour is made opaque. Fading goes
        // through the "opacity" attribute in applyCommon.
        if (color(e, "textColor", c)) t->setTextColor(Color4B(c, 255));
        return t;
    }

    Node* makeButton(const pugi::xml_node& e) {
        ui::Button* b = ui::Button::create(text(e, "normal"), text(e, "pressed"), text(e, "disabled"), source(e));
        if (!b) return nullptr;
        // Title settings are passed on just when present, so the button's own defaults survive for
        // the rest. "zoom" switches the press effect and "zoomScale" sets its amount,
        // independently of each other.
        if (e.attribute("font")) b->setTitleFontName(text(e, "font"));
        float size = 0.f;
        if (number(e, "fontSize", size)) b->setTitleFontSize(std::clamp(size, 1.f, 512.f));
        Color3B c;
        if (color(e, "titleColor", c)) b->setTitleColor(c);
        if (e.attribute("title")) b->setTitleText(text(e, "title"));
        bool on = false;
        if (flag(e, "zoom", on)) b->setPressedActionEnabled(on);
        float zoom = 0.f;
        if (number(e, "zoomScale", zoom)) b->setZoomScale(zoom);
        return b;
    }

    Node* makeCheckBox(const pugi::xml_node& e) {
        ui::CheckBox* box = ui::CheckBox::create(text(e, "background"), text(e, "backgroundSelected"), text(e, "cross"),
                                                 text(e, "backgroundDisabled"), text(e, "crossDisabled"), source(e));
        if (!box) return nullptr;
        bool on = false;
        if (flag(e, "selected", on)) box->setSelected(on);
        return box;
    }

    Node* makeParticle(const pugi::xml_node& e) {
        std::string file = text(e, "file");
        ParticleSystemQuad* particles = file.empty() ? nullptr : ParticleSystemQuad::create(file);
        if (!particles) return Node::create();  // a missing emitter keeps its place in the tree
        BlendMode mode;
        if (blend(e, mode)) particles->setBlendMode(mode);
        return particles;
    }

    Node* makeInclude(const pugi::xml_node& e) {
        // Each refusal below returns an empty node instead of null, so the include keeps its place
        // among its siblings and still receives the name, position and other attributes written on
        // it.
        std::string file = text(e, "file");
        // The outermost file has depth 0. A file at kMaxIncludeDepth is still built, but its own
        // includes are left empty.
        if (includeDepth_ + 1 > CSLoader::kMaxIncludeDepth) {
            warn(e, "\"" + file + "\" nested too deep, left empty");
            return Node::create();
        }
        std::string fullPath;
        Document doc = file.empty() ? nullptr : loadDocument(file, fullPath);
        if (!doc) return Node::create();
        // The check compares full paths, so two spellings of one file count as the same. If A
        // includes B and B includes A, the stack holds A and B when A turns up again, and the
        // recursion ends there.
        if (std::find(includeStack_.begin(), includeStack_.end(), fullPath) != includeStack_.end()) {
            warn(e, "\"" + file + "\" includes itself, left empty");
            return Node::create();
        }
        includeStack_.push_back(fullPath);
        // The nested builder has its own label, so warnings name the included file, but it shares
        // the stack so that cycles through several files are seen.
        Builder nested(CSLoader::layoutFileName(file), includeDepth_ + 1, includeStack_);
        Node* root = nested.buildRoot(doc->child("layout"));
        // The path is removed as soon as the file is built. The stack thus lists just the files in
        // progress, and the same layout may be included many times side by side.
        includeStack_.pop_back();
        // Names an animation of the included file, which loops unless "loop" says otherwise. The
        // timeline is attached to the new root before it is played. A timeline in the outermost
        // file is not started here; its caller has to create and run it.
        std::string autoplay = text(e, "autoplay");
        if (!autoplay.empty()) {
            ActionTimeline* timeline = CSLoader::createTimeline(file);
            bool loop = true;
            flag(e, "loop", loop);
            root->runAction(timeline);
            timeline->play(autoplay, loop);
        }
        return root;
    }

    // --- attributes -------------------------------------------------------------------------------

    void applyCommon(Node* node, const pugi::xml_node& e) {
        // Testing for the attribute keeps the root's default name, which an unconditional call
        // would replace with an empty one.
        if (e.attribute("name")) node->setName(text(e, "name"));
        int i = 0;
        if (integer(e, "tag", i)) node->setTag(i);
        if (integer(e, "z", i)) node->setLocalZOrder(i);
        float v[2];
        if (list(e, "anchor", v, 2) == 2) node->setAnchorPoint(Vec2(v[0], v[1]));
        applyScale(node, e);
        float f = 0.f;
        if (number(e, "rotation", f)) node->setRotation(f);
        // One number sets both axes. skewX and skewY are read afterwards and override it, so
        // skew="10" with skewY="0" ends as 10 and 0.
        int n = list(e, "skew", v, 2);
        if (n >= 1) {
            node->setSkewX(v[0]);
            node->setSkewY(n == 2 ? v[1] : v[0]);
        }
        if (number(e, "skewX", f)) node->setSkewX(f);
        if (number(e, "skewY", f)) node->setSkewY(f);
        // Opacity runs from 0 to 255, not from 0 to 1: 128 is about half, while 0.5 rounds to 1
        // and is almost invisible.
        if (number(e, "opacity", f)) node->setOpacity(toByte(f));
        Color3B c;
        if (color(e, "color", c)) node->setColor(c);
        bool on = true;
        if (flag(e, "visible", on)) node->setVisible(on);
        applySize(node, e);
        applyPosition(node, e);
    }

    void applyScale(Node* node, const pugi::xml_node& e) {
        float v[2];
        // A single number scales both axes, and the separate attributes refine it: scale="2" with
        // scaleY="3" gives 2 by 3.
        int n = list(e, "scale", v, 2);
        if (n >= 1) node->setScale(v[0], n == 2 ? v[1] : v[0]);
        float f = 0.f;
        if (number(e, "scaleX", f)) node->setScaleX(f);
        if (number(e, "scaleY", f)) node->setScaleY(f);
    }

    /// "size" is a pair of lengths; "width" / "height" set one each.
    void readPair(const pugi::xml_node& e, const char* pairName, const char* first, const char* second, Length& a,
                  bool& hasA, Length& b, bool& hasB) const {
        pugi::xml_attribute pair = e.attribute(pairName);
        if (pair) {
            std::string s = pair.value();
            // Unlike in readList the comma is required here, as each half may itself hold a sign
            // and blanks: "50%+12, 30" gives 50%+12 and 30. If the second half is bad, a has
            // already been written, so callers must go by the flags and not by the values.
            size_t cut = s.find(',');
            if (cut == std::string::npos || !readLength(s.substr(0, cut).c_str(), a) ||
                !readLength(s.substr(cut + 1).c_str(), b))
                warn(e, std::string("bad pair ") + pairName + "=\"" + s + "\"");
            else hasA = hasB = true;
        }
        // The single attributes are read last, so they override their half of the pair and still
        // work when the pair was bad.
        if (length(e, first, a)) hasA = true;
        if (length(e, second, b)) hasB = true;
    }

    void applySize(Node* node, const pugi::xml_node& e) {
        Length w, h;
        bool hasW = false, hasH = false;
        readPair(e, "size", "width", "height", w, hasW, h, hasH);
        // Naming both opposite edges stretches the node between them, but an explicit size on that
        // axis wins. left="10" right="10" stretches; adding width="100" turns that off.
        bool stretchW = e.attribute("left") && e.attribute("right") && !hasW;
        bool stretchH = e.attribute("top") && e.attribute("bottom") && !hasH;
        if (!hasW && !hasH && !stretchW && !stretchH) return;
        // Returning here also skips the layout component below, so percentages and stretching have
        // no effect on a sprite's size either.
        if (dynamic_cast<Sprite*>(node) && !dynamic_cast<ParticleSystem*>(node)) return;  // sprites keep their image's size
        // Starting from the present size keeps the axis that was not given. Negative sizes become
        // 0.
        Size size = node->getContentSize();
        if (hasW && !w.percent) size.width = std::max(0.f, w.value);
        if (hasH && !h.percent) size.height = std::max(0.f, h.value);
        if (auto* t = dynamic_cast<ui::Text*>(node)) {
            // A text given only a width wraps there and keeps the height of its lines.
            t->setTextAreaSize(Size(size.width, hasH || stretchH ? size.height : 0.f));
        } else {
            // Adapting to the content is switched off first, so that the size set next stands.
            if (auto* widget = dynamic_cast<ui::Widget*>(node)) widget->ignoreContentAdaptWithSize(false);
            node->setContentSize(size);
        }
        // Plain sizes are final at this point. Percentages and stretching depend on the parent, so
        // they go to a layout component that the later layout pass works from. Percent values are
        // passed as fractions, 0.5 for 50%.
        if ((hasW && w.percent) || (hasH && h.percent) || stretchW || stretchH) {
            ui::LayoutComponent* c = ui::LayoutComponent::bindLayoutComponent(node);
            if (hasW && w.percent) c->setPercentWidth(w.value, w.offset);
            if (hasH && h.percent) c->setPercentHeight(h.value, h.offset);
            c->setStretchWidthEnabled(stretchW);
            c->setStretchHeightEnabled(stretchH);
        }
    }

    void applyPosition(Node* node, const pugi::xml_node& e) {
        Length x, y;
        bool hasX = false, hasY = false;
        readPair(e, "position", "x", "y", x, hasX, y, hasY);
        // Starting from the present position keeps an axis that was not given, for instance the
        // one an included file set on its own root.
        Vec2 pos = node->getPosition();
        if (hasX && !x.percent) pos.x = x.value;
        if (hasY && !y.percent) pos.y = y.value;
        node->setPosition(pos);
        float left = 0.f, right = 0.f, top = 0.f, bottom = 0.f;
        bool hasLeft = number(e, "left", left), hasRight = number(e, "right", right);
        bool hasTop = number(e, "top", top), hasBottom = number(e, "bottom", bottom);
        bool percentX = hasX && x.percent, percentY = hasY && y.percent;
        // A component is bound just for nodes that depend on their parent. Those placed by plain
        // numbers do without one.
        if (!hasLeft && !hasRight && !hasTop && !hasBottom && !percentX && !percentY) return;
        ui::LayoutComponent* c = ui::LayoutComponent::bindLayoutComponent(node);
        using H = ui::LayoutComponent::HorizontalEdge;
        using V = ui::LayoutComponent::VerticalEdge;
        // Margins that are not given are 0. When applySize has enabled stretching, these are the
        // distances it works with, so both steps must be done before the layout pass.
        c->setLeftMargin(left);
        c->setRightMargin(right);
        c->setTopMargin(top);
        c->setBottomMargin(bottom);
        // One rule per axis, in order of precedence: left, then right, then the percentage; below
        // that bottom, then top, then the percentage. left="10" with x="50%" therefore uses the
        // left edge and drops the percentage.
        if (hasLeft) c->setHorizontalEdge(H::Left);
        else if (hasRight) c->setHorizontalEdge(H::Right);
        else if (percentX) c->setPositionPercentX(x.value, x.offset);
        if (hasBottom) c->setVerticalEdge(V::Bottom);
        else if (hasTop) c->setVerticalEdge(V::Top);
        else if (percentY) c->setPositionPercentY(y.value, y.offset);
    }

    void applyWidget(ui::Widget* w, const pugi::xml_node& e) {
        // The variable can be reused because flag() writes it before returning true, and no setter
        // runs after a false.
        bool on = false;
        if (flag(e, "touch", on)) w->setTouchEnabled(on);
        if (flag(e, "swallow", on)) w->setSwallowTouches(on);
        if (flag(e, "propagate", on)) w->setPropagateTouchEvents(on);
        if (flag(e, "enabled", on)) w->setEnabled(on);
        if (flag(e, "bright", on)) w->setBright(on);
        float m[4];
        if (list(e, "touchMargins", m, 4) == 4) w->setTouchMargins(m[0], m[1], m[2], m[3]);
    }

    void applyPanel(ui::Layout* panel, const pugi::xml_node& e) {
        Color3B c;
        if (color(e, "bgColor", c)) {
            // A colour implies a solid fill, so the type is set along with it. bgOpacity alone
            // changes the opacity but not the type.
            panel->setBackGroundColorType(ui::Layout::BackGroundColorType::SOLID);
            panel->setBackGroundColor(c);
        }
        float f = 0.f;
        if (number(e, "bgOpacity", f)) panel->setBackGroundColorOpacity(toByte(f));
        if (e.attribute("bgImage")) panel->setBackGroundImage(text(e, "bgImage"), source(e));
        bool on = false;
        if (flag(e, "clip", on)) panel->setClippingEnabled(on);
    }

    void applyScroll(ui::ScrollView* scroll, const pugi::xml_node& e) {
        std::string d = text(e, "direction");
        using D = ui::ScrollView::Direction;
        if (d == "vertical") scroll->setDirection(D::VERTICAL);
        else if (d == "horizontal") scroll->setDirection(D::HORIZONTAL);
        else if (d == "both") scroll->setDirection(D::BOTH);
        else if (d == "none") scroll->setDirection(D::NONE);
        else if (!d.empty()) warn(e, "bad direction \"" + d + "\"");
        bool on = false;
        if (flag(e, "bounce", on)) scroll->setBounceEnabled(on);
        if (flag(e, "inertia", on)) scroll->setInertiaScrollEnabled(on);
        float v[2];
        // Both numbers are required, and negative ones become 0.
        if (list(e, "innerSize", v, 2) == 2) scroll->setInnerContainerSize(Size(std::max(0.f, v[0]), std::max(0.f, v[1])));
    }

    void applyList(ui::ListView* list, const pugi::xml_node& e) {
        std::string g = text(e, "gravity");
        using G = ui::ListView::Gravity;
        if (g == "left") list->setGravity(G::LEFT);
        else if (g == "right") list->setGravity(G::RIGHT);
        else if (g == "center") {
            // Centring works across the scroll direction: a horizontal list centres its items
            // vertically, and other lists centre them horizontally. The direction must already
            // have been set by applyScroll.
            list->setGravity(list->getDirection() == ui::ScrollView::Direction::HORIZONTAL ? G::CENTER_VERTICAL
                                                                                          : G::CENTER_HORIZONTAL);
        } else if (g == "top") list->setGravity(G::TOP);
        else if (g == "bottom") list->setGravity(G::BOTTOM);
        else if (!g.empty()) warn(e, "bad gravity \"" + g + "\"");
        float f = 0.f;
        if (number(e, "itemMargin", f)) list->setItemsMargin(f);
        float p[4];
        // The parameter named list hides the member function of that name, hence the explicit
        // this.
        if (this->list(e, "padding", p, 4) == 4) list->setPadding(p[0], p[1], p[2], p[3]);
    }

    std::string label_;
    int includeDepth_;
    // Owned by buildNode for the outermost builder and passed along to the nested ones.
    std::vector<std::string>& includeStack_;
};

// --- timelines -----------------------------------------------------------------------------------------

bool readProperty(const std::string& name, TimelineProperty& out) {
    // Names must match exactly. A new property needs an entry here and a case in readKeyValue that
    // says how its value is stored.
    static const std::pair<const char*, TimelineProperty> kNames[] = {
        {"position", TimelineProperty::Position}, {"scale", TimelineProperty::Scale},
        {"rotation", TimelineProperty::Rotation}, {"opacity", TimelineProperty::Opacity},
        {"color", TimelineProperty::Color},       {"visible", TimelineProperty::Visible},
        {"frame", TimelineProperty::SpriteFrame}, {"skew", TimelineProperty::Skew},
    };
    for (const auto& [text, p] : kNames)
        if (name == text) {
            out = p;
            return true;
        }
    return false;
}

// Stores the value in the key's generic fields: numbers in a, b and c in the order written, a
// frame name in text. The property must be known first, since the same string is read differently
// for each kind.
bool readKeyValue(TimelineProperty property, const char* value, KeyFrame& key) {
    float v[3];
    switch (property) {
        case TimelineProperty::Position:
        case TimelineProperty::Skew:
            // Both numbers are required here, while the "skew" attribute of an element also
            // accepts one.
            if (readList(value, v, 2) != 2) return false;
            key.a = v[0];
            key.b = v[1];
            return true;
        case TimelineProperty::Scale: {
            int n = readList(value, v, 2);
            if (n == 0) return false;
            key.a = v[0];
            // As with the "scale" attribute, one number counts for both axes: "2" stores 2 and 2.
            key.b = n == 2 ? v[1] : v[0];
            return true;
        }
        case TimelineProperty::Rotation:
        case TimelineProperty::Opacity:
            if (readList(value, v, 1) != 1) return false;
            key.a = v[0];
            return true;
        case TimelineProperty::Color: {
            Color3B c;
            if (!readColor(value, c)) return false;
            key.a = c.r;
            key.b = c.g;
            key.c = c.b;
            return true;
        }
        case TimelineProperty::Visible: {
            bool on = false;
            if (!readBool(value, on)) return false;
            // Visibility is kept as a number, 1 for shown and 0 for hidden.
            key.a = on ? 1.f : 0.f;
            return true;
        }
        case TimelineProperty::SpriteFrame:
            // The frame name is stored unchecked apart from being non-empty.
            key.text = value;
            return !key.text.empty();
    }
    return false;
}

// A missing attribute and a bad one both clear ok and return 0. As 0 is also a valid frame,
// callers have to look at ok.
int readFrame(const pugi::xml_attribute& a, bool& ok) {
    int64_t v = 0;
    ok = a && parseInt64(a.value(), v) && v >= 0 && v <= kMaxFrame;
    return ok ? int(v) : 0;
}

// If the layout has no timeline, the element is a null pugixml handle without attributes or
// children, so the body does nothing and logs nothing. Bad entries are dropped one by one, and the
// rest of the timeline is kept.
void buildTimeline(ActionTimeline* timeline, const pugi::xml_node& element, const std::string& label) {
    auto warn = [&](const std::string& what) { logVerbose("layout: " + label + ": <timeline> " + what); };
    bool ok = false;
    if (pugi::xml_attribute d = element.attribute("duration")) {
        int frames = readFrame(d, ok);
        if (ok) timeline->setDuration(frames);
        else warn("bad duration");
    }
    for (pugi::xml_node a = element.child("animation"); a; a = a.next_sibling("animation")) {
        bool okStart = false, okEnd = false;
        AnimationInfo info{a.attribute("name").value(), readFrame(a.attribute("start"), okStart),
                           readFrame(a.attribute("end"), okEnd)};
        // An animation may start and end on the same frame, but start 10 with end 5 is refused.
        if (info.name.empty() || !okStart || !okEnd || info.endIndex < info.startIndex) {
            warn(std::string("bad animation \"") + info.name + "\"");
            continue;
        }
        timeline->addAnimationInfo(info);
    }
    for (pugi::xml_node t = element.child("track"); t; t = t.next_sibling("track")) {
        TimelineTrack track;
        track.target = t.attribute("target").value();
        if (!readProperty(t.attribute("property").value(), track.property)) {
            warn(std::string("track of \"") + track.target + "\": bad property \"" + t.attribute("property").value() + "\"");
            continue;
        }
        for (pugi::xml_node k = t.child("key"); k; k = k.next_sibling("key")) {
            KeyFrame key;
            key.frame = readFrame(k.attribute("frame"), ok);
            // The value is read just when the frame was good, so a key with a bad frame is
            // reported once.
            bool valueOk = ok && readKeyValue(track.property, k.attribute("value").value(), key);
            std::string ease = k.attribute("ease").value();
            // Without "ease" the key keeps its default tween. An unknown word discards the whole
            // key instead of falling back to that default.
            if (!ease.empty() && !parseTweenType(ease, key.tween)) valueOk = false;
            if (!valueOk) {
                warn(std::string("track of \"") + track.target + "\": bad key");
                continue;
            }
            track.keys.push_back(std::move(key));
        }
        // Also reached when a track had keys but none could be read, so addTrack does not receive
        // an empty track from here.
        if (track.keys.empty()) {
            warn(std::string("track of \"") + track.target + "\" has no key, dropped");
            continue;
        }
        timeline->addTrack(std::move(track));
    }
}

// Stands in for a layout that could not be loaded, under the default name its root would have had,
// so a search by that name still finds a node.
Node* emptyNode(const std::string& name) {
    Node* node = Node::create();
    node->setName(fileStem(name));
    return node;
}

Node* buildNode(const Document& doc, const std::string& label, const std::string& fullPath) {
    std::vector<std::string> stack;
    // Putting the outermost file on the stack first lets an include of that same file be caught at
    // once. XML given as a string has no path, so its stack starts empty.
    if (!fullPath.empty()) stack.push_back(fullPath);
    Builder builder(label, 0, stack);
    Node* root = builder.buildRoot(doc->child("layout"));
    // Runs once, after the last child has been attached, because percentages, margins and
    // stretching need the parents' sizes. Nested builders leave it to this call.
    ui::Helper::doLayout(root);
    return root;
}

}  // namespace

std::string CSLoader::layoutFileName(const std::string& name) {
    static const std::string kEditorSuffix = ".csb";
    // Maps "HUD.csb" to "HUD.layout" and returns other names unchanged. A bare ".csb" also stays
    // as it is, since something must precede the suffix.
    if (name.size() > kEditorSuffix.size() &&
        name.compare(name.size() - kEditorSuffix.size(), kEditorSuffix.size(), kEditorSuffix) == 0)
        return name.substr(0, name.size() - kEditorSuffix.size()) + ".layout";
    return name;
}

// Both maps must be cleared together, as nameCache holds documents too and would go on returning
// the old ones. A document still in use elsewhere lives on through its shared pointer.
void CSLoader::purgeCache() {
    documentCache().clear();
    nameCache().clear();
}

Node* CSLoader::createNode(const std::string& name) {
    std::string fullPath;
    Document doc = loadDocument(name, fullPath);
    if (!doc) return emptyNode(name);
    return buildNode(doc, layoutFileName(name), fullPath);
}

// The timeline is new on each call, while the parsed document is shared through the cache. It is
// not connected to a node; the caller runs it on one, as makeInclude does.
ActionTimeline* CSLoader::createTimeline(const std::string& name) {
    ActionTimeline* timeline = ActionTimeline::create();
    std::string fullPath;
    Document doc = loadDocument(name, fullPath);
    if (doc) buildTimeline(timeline, doc->child("layout").child("timeline"), layoutFileName(name));
    return timeline;
}

// Parses the string on each call without touching the caches, though includes inside it still go
// through them. The label is used as given, for messages and for the root's default name.
Node* CSLoader::createNodeFromXml(const std::string& xml, const std::string& label) {
    Document doc = parseDocument(xml, label);
    if (!doc) return emptyNode(label);
    return buildNode(doc, label, "");
}

// Parses the string independently of createNodeFromXml, so using both on one text parses it twice.
// Malformed text leaves the timeline as it was created.
ActionTimeline* CSLoader::createTimelineFromXml(const std::string& xml, const std::string& label) {
    ActionTimeline* timeline = ActionTimeline::create();
    if (Document doc = parseDocument(xml, label)) buildTimeline(timeline, doc->child("layout").child("timeline"), label);
    return timeline;
}

}  // namespace engine
