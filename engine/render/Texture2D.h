#pragma once
// GPU textures (SDL textures) and the cache that loads them from PNG files by name.

#include <map>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

struct SDL_Texture;
struct SDL_Surface;
struct SDL_Renderer;

namespace engine {

class Texture2D : public Ref {
public:
    /// Uploads a surface (any format; converted to RGBA). Without a renderer the texture keeps only its size.
    static Texture2D* createWithSurface(SDL_Surface* surface);
    /// RGBA pixels, row 0 at the top.
    static Texture2D* createWithRGBA(const uint8_t* pixels, int width, int height);
    /// A texture that can be rendered into.
    static Texture2D* createRenderTarget(int width, int height);
    ~Texture2D() override;

    SDL_Texture* getSDLTexture() const { return texture_; }
    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const { return Size(float(width_), float(height_)); }
    /// Nearest-neighbour sampling instead of linear (for pixel fonts and crisp maps).
    void setAliasTexParameters();
    void setAntiAliasTexParameters();

    Texture2D() = default;

private:
    SDL_Texture* texture_ = nullptr;
    int width_ = 0, height_ = 0;
};

class TextureCache {
public:
    static TextureCache* getInstance();
    static void destroyInstance();
    /// Loads a PNG through FileUtils (cached by name). Null when missing or unreadable.
    Texture2D* addImage(const std::string& name);
    Texture2D* getTextureForKey(const std::string& name) const;
    void addTexture(const std::string& key, Texture2D* texture);
    void removeTextureForKey(const std::string& name);
    void removeAllTextures();
    /// A 1x1 white texture for untextured quads.
    Texture2D* whiteTexture();
    ~TextureCache();

private:
    std::map<std::string, Texture2D*> textures_;
    Texture2D* white_ = nullptr;
};

}  // namespace engine
