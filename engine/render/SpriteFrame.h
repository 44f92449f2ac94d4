#pragma once
// Sprite frames (a rectangle of a texture, possibly trimmed or rotated by the packer) and the cache that
// loads them from sheets in the plist format that packers write: a "frames" dictionary with frame,
// offset, rotated, sourceSize (format 2/3) or x/y/width/height/offsetX/... (format 0/1), and the texture
// named in "metadata".

#include <map>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace engine {

class Texture2D;

class SpriteFrame : public Ref {
public:
    /// rect: in texture pixels (origin top-left), as stored (for rotated frames the stored area is
    /// rect with width and height swapped). offset: centre of the trimmed image relative to the centre of
    /// the original, in points, y up. originalSize: the untrimmed size.
    static SpriteFrame* create(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                               const Size& originalSize);
    /// The whole texture.
    static SpriteFrame* createWithTexture(Texture2D* texture);
    bool init(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset, const Size& originalSize);
    ~SpriteFrame() override;

    Texture2D* getTexture() const { return texture_; }
    const Rect& getRect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    const Vec2& getOffset() const { return offset_; }
    const Size& getOriginalSize() const { return originalSize_; }
    SpriteFrame* clone() const;

private:
    Texture2D* texture_ = nullptr;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
};

class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();
    static void destroyInstance();

    /// Loads a sheet through FileUtils; the texture is resolved next to the plist. Loading the same
    /// file again does nothing. Returns false when the sheet or its texture is missing or malformed.
    bool addSpriteFramesWithFile(const std::string& plist);
    /// Drops the frames that this sheet added.
    void removeSpriteFramesFromFile(const std::string& plist);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    void removeSpriteFrameByName(const std::string& name);
    /// Null when unknown (a verbose line names it).
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    void removeSpriteFrames();
    ~SpriteFrameCache();

private:
    std::map<std::string, SpriteFrame*> frames_;
    std::map<std::string, std::vector<std::string>> framesBySheet_;
};

}  // namespace engine
