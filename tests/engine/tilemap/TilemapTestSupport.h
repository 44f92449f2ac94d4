#pragma once
// Fixtures of the tile-map tests: maps written in the test into a scratch resource root, a tileset
// image whose tiles are flat colours (so a pixel tells which tile and which corner is drawn), and
// PNG reading for comparisons.

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/Texture2D.h"

namespace tilemaptest {

/// RGBA pixels, top row first.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    const uint8_t* at(int x, int y) const { return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
};

inline bool loadPng(const std::string& path, Image& out) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return false;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return false;
    out.width = rgba->w;
    out.height = rgba->h;
    out.rgba.resize(size_t(out.width) * size_t(out.height) * 4);
    for (int y = 0; y < out.height; ++y)
        std::copy_n(static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch), size_t(out.width) * 4,
                    out.rgba.begin() + size_t(y) * size_t(out.width) * 4);
    SDL_FreeSurface(rgba);
    return true;
}

inline bool savePng(const std::string& path, const Image& image) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()), image.width,
                                                        image.height, 32, image.width * 4, SDL_PIXELFORMAT_ABGR8888);
    if (!s) return false;
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

/// Pixels whose premultiplied channels differ by more than `tolerance` (0..255), as a fraction.
inline double mismatchFraction(const Image& a, const Image& b, int tolerance) {
    if (a.width != b.width || a.height != b.height || a.rgba.empty()) return 1.0;
    size_t bad = 0;
    for (size_t i = 0; i < a.rgba.size(); i += 4) {
        const int aa = a.rgba[i + 3], ab = b.rgba[i + 3];
        bool differs = std::abs(aa - ab) > tolerance;
        for (int c = 0; c < 3 && !differs; ++c)
            differs = std::abs(a.rgba[i + c] * aa / 255 - b.rgba[i + c] * ab / 255) > tolerance;
        if (differs) ++bad;
    }
    return double(bad) / double(a.rgba.size() / 4);
}

/// A tileset image of `columns` x `rows` tiles of w x h pixels; tile i is filled with colour
/// tileColor(i), except its top-left pixel, which is white, so that flips can be read back.
inline uint8_t channel(int i, int k) { return uint8_t(40 + (i * 53 + k * 97) % 180); }
inline Image tilesetImage(int columns, int rows, int w, int h) {
    Image image;
    image.width = columns * w;
    image.height = rows * h;
    image.rgba.assign(size_t(image.width) * size_t(image.height) * 4, 255);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const int tile = (y / h) * columns + x / w;
            uint8_t* p = &image.rgba[(size_t(y) * size_t(image.width) + size_t(x)) * 4];
            const bool corner = x % w == 0 && y % h == 0;
            for (int k = 0; k < 3; ++k) p[k] = corner ? 255 : channel(tile, k);
        }
    return image;
}

}  // namespace tilemaptest
