/*
 * Turns packed sheets into named, reference-counted frames that sprites look up. A load reads the
 * plist, settles the texture path, fetches the shared texture from TextureCache, then parses each
 * entry into a frame and stores it. Two maps work together: one holds a retained frame per name,
 * the other remembers which names a sheet contributed, so that it can be unloaded and repeat loads
 * are skipped.
 */
#include "engine/render/SpriteFrame.h"

#include "engine/base/Log.h"
#include "engine/data/PlistGeometry.h"
#include "engine/data/Value.h"
#include "engine/render/Texture2D.h"

namespace engine {

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                 const Size& originalSize) {
    return createObject<SpriteFrame>(texture, rect, rotated, offset, originalSize);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture) {
    // A null texture gives a null frame, which addSpriteFrame ignores.
    if (!texture) return nullptr;
    Size s = texture->getContentSize();
    return create(texture, Rect(0.f, 0.f, s.width, s.height), false, Vec2(), s);
}

bool SpriteFrame::init(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                       const Size& originalSize) {
    // The frame holds its own reference to the texture, given back in the destructor, so dropping
    // the texture from its cache leaves existing frames usable.
    assignRetained(texture_, texture);
    rect_ = rect;
    rotated_ = rotated;
    offset_ = offset;
    originalSize_ = originalSize;
    return true;
}

SpriteFrame::~SpriteFrame() {
    if (texture_) texture_->release();
}

// The copy is a separate frame object that shares the same texture.
SpriteFrame* SpriteFrame::clone() const { return create(texture_, rect_, rotated_, offset_, originalSize_); }

// --- SpriteFrameCache ------------------------------------------------------------------------------

namespace {
SpriteFrameCache* g_frameCache = nullptr;

// Keeps the trailing slash so the result can be prefixed directly: "ui/hero.plist" gives "ui/",
// and a name without a slash gives an empty prefix.
std::string directoryOf(const std::string& name) {
    size_t slash = name.find_last_of('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

struct FrameGeometry {
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size originalSize;
};

// Formats 2 and 3 store geometry strings; formats 0 and 1 store separate numbers.
bool readFrameGeometry(const ValueMap& d, int format, FrameGeometry& g) {
    // A "width" key selects the numeric layout whatever the format number says, which covers
    // sheets that lack metadata. This layout has no rotation key, so rotated stays false.
    if (format == 0 || format == 1 || d.has("width")) {
        g.rect = Rect(d.at("x").asFloat(), d.at("y").asFloat(), d.at("width").asFloat(), d.at("height").asFloat());
        g.offset = Vec2(d.at("offsetX").asFloat(), d.at("offsetY").asFloat());
        g.originalSize = Size(d.at("originalWidth").asFloat(), d.at("originalHeight").asFloat());
        if (g.originalSize.width <= 0.f || g.originalSize.height <= 0.f) g.originalSize = g.rect.size;
        return g.rect.size.width > 0.f && g.rect.size.height > 0.f;
    }
    // The key names are chosen by what the entry contains, not by the format number.
    bool v3 = d.has("textureRect");
    const char* rectKey = v3 ? "textureRect" : "frame";
    const char* offsetKey = v3 ? "spriteOffset" : "offset";
    const char* sizeKey = v3 ? "spriteSourceSize" : "sourceSize";
    const char* rotatedKey = v3 ? "textureRotated" : "rotated";
    // The rectangle is the one required value; an unparsable offset falls back to zero and an
    // unparsable source size to the rectangle's size, as for an untrimmed image.
    if (!parsePlistRect(d.at(rectKey).asString(), g.rect)) return false;
    if (!parsePlistPoint(d.at(offsetKey).asString(), g.offset)) g.offset = Vec2();
    if (!parsePlistSize(d.at(sizeKey).asString(), g.originalSize)) g.originalSize = g.rect.size;
    g.rotated = d.at(rotatedKey).asBool();
    return g.rect.size.width > 0.f && g.rect.size.height > 0.f;
}
}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    if (!g_frameCache) g_frameCache = new SpriteFrameCache();
    return g_frameCache;
}

void SpriteFrameCache::destroyInstance() {
    // The destructor releases the held frames; a later getInstance starts with an empty cache.
    delete g_frameCache;
    g_frameCache = nullptr;
}

SpriteFrameCache::~SpriteFrameCache() { removeSpriteFrames(); }

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    return framesBySheet_.count(plist) != 0;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    if (isSpriteFramesWithFileLoaded(plist)) return true;
    Value root = readPlistFile(plist);
    const ValueMap& dict = root.asMap();
    const ValueMap& frames = dict.at("frames").asMap();
    if (frames.empty()) {
        logVerbose("sprite sheet without frames: " + plist);
        return false;
    }
    const ValueMap& meta = dict.at("metadata").asMap();
    int format = meta.at("format").asInt(2);
    // The real texture name wins over the plain one when both are present.
    std::string textureFile = meta.at("realTextureFileName").asString(meta.at("textureFileName").asString());
    if (textureFile.empty()) {
        // Packers without metadata put the image next to the sheet under the same name.
        textureFile = plist.substr(0, plist.find_last_of('.')) + ".png";
    } else {
        // Texture names are relative to the sheet: "ui/hero.plist" naming "hero.png" loads
        // "ui/hero.png".
        textureFile = directoryOf(plist) + textureFile;
    }
    Texture2D* texture = TextureCache::getInstance()->addImage(textureFile);
    if (!texture) {
        logVerbose("sprite sheet texture missing: " + textureFile + " (" + plist + ")");
        return false;
    }
    // The sheet is registered only once its texture is available, so a failed load can be tried
    // again. Bad frames are skipped one by one and do not undo the registration.
    std::vector<std::string>& names = framesBySheet_[plist];
    for (const auto& [name, value] : frames.entries()) {
        FrameGeometry g;
        if (!readFrameGeometry(value.asMap(), format, g)) {
            logVerbose("bad frame " + name + " in " + plist);
            continue;
        }
        addSpriteFrame(SpriteFrame::create(texture, g.rect, g.rotated, g.offset, g.originalSize), name);
        names.push_back(name);
    }
    return true;
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto it = framesBySheet_.find(plist);
    if (it == framesBySheet_.end()) return;
    // Names that were already removed singly are ignored here. Erasing the sheet's entry
    // afterwards lets it be loaded again.
    for (const std::string& name : it->second) removeSpriteFrameByName(name);
    framesBySheet_.erase(it);
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) return;
    // Retaining before releasing the old entry keeps the frame alive when the same one is added
    // again under its own name.
    frame->retain();
    auto it = frames_.find(name);
    if (it != frames_.end()) it->second->release();
    frames_[name] = frame;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    auto it = frames_.find(name);
    if (it == frames_.end()) return;
    it->second->release();
    frames_.erase(it);
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    if (it == frames_.end()) {
        logVerbose("sprite frame not in cache: " + name);
        return nullptr;
    }
    // The cache keeps its reference; a caller that stores the frame must retain it to outlast a
    // removal.
    return it->second;
}

void SpriteFrameCache::removeSpriteFrames() {
    for (auto& [name, frame] : frames_) frame->release();
    frames_.clear();
    // Forgetting the sheets along with the frames matters: otherwise a reload would return early
    // and add nothing.
    framesBySheet_.clear();
}

}  // namespace engine
