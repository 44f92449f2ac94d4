#pragma once
// The picture of a sprite sheet read back as pixels, for tests that look at the generated art the way
// the game draws it: "skinPlayer1.plist" -> the "skinPlayer1.png" beside it, through the search path,
// converted to R, G, B, A bytes per pixel. GeneratedArtTest finds the built interface sheets and drops
// the caches they fill.
//
//   class MyArtTest : public GeneratedArtTest {};
//   const SheetImage image = loadSheetImage("desktops.plist");
//   ASSERT_TRUE(image);
//   const uint8_t* p = pixelAt(image.get(), x, y);  // p[0] red .. p[3] alpha

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/Ref.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SheetImage = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

/// The sheet's picture, or null when it cannot be read.
inline SheetImage loadSheetImage(const std::string& sheet) {
    const std::string stem = sheet.size() > 6 ? sheet.substr(0, sheet.size() - 6) : sheet;  // without ".plist"
    const std::string png = engine::FileUtils::getInstance()->fullPathForFilename(stem + ".png");
    SDL_Surface* loaded = IMG_Load(png.c_str());
    if (!loaded) return nullptr;
    SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    return SheetImage(image);
}

/// The four bytes of pixel (x, y), origin top-left.
inline const uint8_t* pixelAt(const SDL_Surface* image, int x, int y) {
    return static_cast<const uint8_t*>(image->pixels) + size_t(y) * size_t(image->pitch) + size_t(x) * 4;
}

/// The built asset tree's interface sheets on the search path; the caches emptied after each test.
class GeneratedArtTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::getInstance()->setResourceRoot(ZEMBRAK_ASSETS);
        engine::FileUtils::getInstance()->setSearchPaths({"interfaces/SD"});
    }
    void TearDown() override {
        engine::SpriteFrameCache::destroyInstance();
        engine::TextureCache::destroyInstance();
        engine::AutoreleasePool::instance().drain();
        engine::FileUtils::destroyInstance();
    }
};
