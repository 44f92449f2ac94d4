/*
 * Creates SDL textures from surfaces, raw pixels or as render targets, and caches loaded images by
 * name. addImage takes a file from bytes to a decoded surface to a texture, then stores it. New
 * textures are autoreleased, so whoever keeps one past the pool's drain must retain it, as the
 * cache does.
 */
#include "engine/render/Texture2D.h"

#include <SDL.h>
#include <SDL_image.h>

#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {
// Null when no renderer is current; the create functions then still return an object that has a
// size but no SDL texture.
SDL_Renderer* currentSDLRenderer() {
    Renderer* r = Renderer::current();
    return r ? r->getSDLRenderer() : nullptr;
}
}  // namespace

Texture2D* Texture2D::createWithSurface(SDL_Surface* surface) {
    if (!surface) return nullptr;
    auto* t = new Texture2D();
    t->width_ = surface->w;
    t->height_ = surface->h;
    if (SDL_Renderer* sdl = currentSDLRenderer()) {
        // The conversion makes a separate surface, freed after the upload; the one passed in stays
        // the caller's to free.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);
        if (rgba) {
            t->texture_ = SDL_CreateTextureFromSurface(sdl, rgba);
            SDL_FreeSurface(rgba);
        }
        if (t->texture_) SDL_SetTextureBlendMode(t->texture_, SDL_BLENDMODE_BLEND);
    }
    t->autorelease();
    return t;
}

Texture2D* Texture2D::createWithRGBA(const uint8_t* pixels, int width, int height) {
    // The surface wraps the caller's pixels without copying them, with tightly packed rows of
    // width * 4 bytes. They need to stay valid only during this call, because the upload happens
    // before it returns.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(pixels), width, height, 32, width * 4,
                                                        SDL_PIXELFORMAT_ABGR8888);
    Texture2D* t = createWithSurface(s);
    SDL_FreeSurface(s);
    return t;
}

Texture2D* Texture2D::createRenderTarget(int width, int height) {
    auto* t = new Texture2D();
    t->width_ = width;
    t->height_ = height;
    if (SDL_Renderer* sdl = currentSDLRenderer()) {
        t->texture_ = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET, width, height);
        if (t->texture_) SDL_SetTextureBlendMode(t->texture_, SDL_BLENDMODE_BLEND);
    }
    t->autorelease();
    return t;
}

Texture2D::~Texture2D() {
    if (texture_) SDL_DestroyTexture(texture_);
}

void Texture2D::setAliasTexParameters() {
    // The scale mode belongs to the SDL texture, so it affects everything drawn with this shared
    // texture.
    if (texture_) SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
}

void Texture2D::setAntiAliasTexParameters() {
    if (texture_) SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
}

// --- TextureCache ----------------------------------------------------------------------------------

namespace {
TextureCache* g_textureCache = nullptr;
}

TextureCache* TextureCache::getInstance() {
    if (!g_textureCache) g_textureCache = new TextureCache();
    return g_textureCache;
}

void TextureCache::destroyInstance() {
    delete g_textureCache;
    g_textureCache = nullptr;
}

TextureCache::~TextureCache() { removeAllTextures(); }

Texture2D* TextureCache::addImage(const std::string& name) {
    if (Texture2D* t = getTextureForKey(name)) return t;
    std::vector<uint8_t> bytes = FileUtils::getInstance()->getDataFromFile(name);
    // Failures are not cached, so a later call reads the file again.
    if (bytes.empty()) return nullptr;
    // The stream reads straight from bytes, which must therefore outlive the decoding. The 1
    // passed to IMG_Load_RW makes it close the stream, even when decoding fails.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    SDL_Surface* surface = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!surface) {
        logVerbose("unreadable image: " + name);
        return nullptr;
    }
    Texture2D* t = Texture2D::createWithSurface(surface);
    SDL_FreeSurface(surface);
    addTexture(name, t);
    return t;
}

Texture2D* TextureCache::getTextureForKey(const std::string& name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second;
}

void TextureCache::addTexture(const std::string& key, Texture2D* texture) {
    if (!texture) return;
    // Retained before the old entry is released, so storing the same texture again under its key
    // cannot destroy it.
    texture->retain();
    auto it = textures_.find(key);
    if (it != textures_.end()) it->second->release();
    textures_[key] = texture;
}

void TextureCache::removeTextureForKey(const std::string& name) {
    auto it = textures_.find(name);
    if (it == textures_.end()) return;
    it->second->release();
    textures_.erase(it);
}

void TextureCache::removeAllTextures() {
    for (auto& [name, t] : textures_) t->release();
    textures_.clear();
    // The white texture lives outside the map and needs its own release; clearing the pointer
    // makes whiteTexture build a new one on demand.
    if (white_) white_->release();
    white_ = nullptr;
}

Texture2D* TextureCache::whiteTexture() {
    if (!white_) {
        const uint8_t pixel[4] = {255, 255, 255, 255};
        white_ = Texture2D::createWithRGBA(pixel, 1, 1);
        // Without this reference the next pool drain would destroy the texture and leave white_
        // dangling.
        if (white_) white_->retain();
    }
    return white_;
}

}  // namespace engine
