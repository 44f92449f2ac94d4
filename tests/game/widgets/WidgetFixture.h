#pragma once
// A running scene on the headless Director over a scratch resource root that holds one TrueType font
// (copied from the system's fonts, since data-given names may not be absolute).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "support/TempDir.h"

namespace widgettest {

namespace fs = std::filesystem;

inline const char* const kFontName = "fonts/test.ttf";

/// A TrueType font of the system (Debian's DejaVu), or "" when none is installed.
inline std::string systemFont() {
    for (const char* path : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                             "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"})
        if (fs::exists(path)) return path;
    return "";
}

class WidgetSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(root_.empty()) << "no temporary directory";
        const std::string font = systemFont();
        if (!font.empty()) {
            fs::create_directories(root_ / "fonts");
            fs::copy_file(font, root_ / kFontName);
        }
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setResourceRoot(root_.string());
        files->setSearchPaths({});
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
    }
    void TearDown() override {
        engine::Director::destroyInstance();
        engine::SpriteFrameCache::destroyInstance();
        engine::TextureCache::destroyInstance();
        engine::Label::releaseFontAtlases();
        engine::AutoreleasePool::instance().drain();  // the frames, textures and glyph pages released
        engine::FileUtils::destroyInstance();
    }
    static void advance(int frames) {
        for (int i = 0; i < frames; ++i) engine::Director::getInstance()->runFrame(false);
    }
    /// A frame of the given size in the sprite-frame cache (its texture keeps only its size).
    static void addFrame(const std::string& name, float width, float height) {
        const std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4, 255);
        engine::Texture2D* texture = engine::Texture2D::createWithRGBA(pixels.data(), int(width), int(height));
        engine::SpriteFrame* frame = engine::SpriteFrame::create(texture, engine::Rect(0.f, 0.f, width, height), false,
                                                                 engine::Vec2(), engine::Size(width, height));
        engine::SpriteFrameCache::getInstance()->addSpriteFrame(frame, name);
    }

    engine::Scene* scene = nullptr;

private:
    TempDir rootDir_;  // removed with everything in it after the test
    fs::path root_ = rootDir_.path();
};

}  // namespace widgettest
