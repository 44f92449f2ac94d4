/*
 * Keeps the process-wide state that fuzz targets share: the registry of targets, a scratch folder
 * on disk, and the engine singletons the readers work against. A target typically points the file
 * layer at a root, writes its input there, has a Director made, runs the reader and ends with
 * dropObjects. Folder, window and Director outlive a single input, so repeated runs stay cheap,
 * while nodes, caches and pooled objects are released between inputs.
 */
#include "fuzz/FuzzTarget.h"

#include <SDL.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "engine/app/Application.h"
#include "engine/base/Ref.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"

namespace fuzz {

namespace {

// The game's design size; the offscreen window is much smaller, so that drawing stays cheap.
constexpr float kDesignWidth = 1136.f;
constexpr float kDesignHeight = 640.f;
// An eighth of the design size each way: 1136 / 8 = 142 and 640 / 8 = 80, so the aspect ratio is
// kept.
constexpr int kOffscreenWidth = 142;
constexpr int kOffscreenHeight = 80;

void removeScratchFolder() {
    std::error_code ignored;
    if (!scratchFolder().empty()) std::filesystem::remove_all(scratchFolder(), ignored);
}

std::string writeFile(const std::string& path, const uint8_t* data, size_t size) {
    const std::filesystem::path file(path);
    std::filesystem::create_directories(file.parent_path());
    // Truncation keeps the tail of a longer earlier input out of this one. The stream is a
    // temporary, so it is flushed and closed at the end of the statement, before a reader opens
    // the path.
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                std::streamsize(size));
    return path;
}

engine::Director* makeDirector() {
    engine::Director::destroyInstance();
    engine::Director* director = engine::Director::getInstance();
    director->setAnimationInterval(1.0 / 60.0);
    // Without a view the frame takes the design size, giving a scale of 1; with one, its real size
    // and renderer replace these values.
    int width = int(kDesignWidth), height = int(kDesignHeight);
    if (engine::GLView* view = engine::Application::getInstance()->getView()) {
        view->getFrameSize(width, height);
        director->setRenderer(view->getRenderer());
    }
    director->setFrameSize(width, height);
    director->setDesignResolutionSize(kDesignWidth, kDesignHeight, engine::ResolutionPolicy::FixedWidth);
    director->runWithScene(engine::Scene::create());
    return director;
}

}  // namespace

std::vector<Target>& targets() {
    // A function-local static, because Registration objects in other source files may call this
    // during static initialization, in an unspecified order between files.
    static std::vector<Target> all;
    return all;
}

const Target* findTarget(const std::string& name) {
    for (const Target& target : targets())
        if (name == target.name) return &target;
    return nullptr;
}

const std::string& scratchFolder() {
    // Made on the heap and never destroyed: the folder is removed at exit, after static destructors ran.
    static const std::string* folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "zembrak-fuzz-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so pattern holds the real folder name
        // from here on. On failure the result is an empty string, which removeScratchFolder checks
        // for.
        if (!::mkdtemp(&pattern[0])) return new std::string();
        std::filesystem::create_directories(pattern + "/res");
        std::filesystem::create_directories(pattern + "/save");
        std::atexit(removeScratchFolder);
        return new std::string(pattern + "/");
    }();
    return *folder;
}

void useScratchFiles() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(scratchFolder() + "res");
    files->setSearchPaths({});
    files->setWritablePath(scratchFolder() + "save");
}

void useBuiltAssets() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(ZEMBRAK_ASSETS);
    files->setSearchPaths({"interfaces/SD", "levels/SD"});
    // Writes still go to the scratch folder, which keeps the asset tree unchanged.
    files->setWritablePath(scratchFolder() + "save");
}

std::string writeResource(const std::string& relative, const uint8_t* data, size_t size) {
    return writeFile(scratchFolder() + "res/" + relative, data, size);
}

std::string writeResource(const std::string& relative, const std::string& bytes) {
    return writeResource(relative, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

std::string writeWritable(const std::string& relative, const uint8_t* data, size_t size) {
    return writeFile(scratchFolder() + "save/" + relative, data, size);
}

void headlessDirector() {
    static engine::Director* made = nullptr;
    // Reuse needs the same instance with a scene still running; a Director replaced or destroyed
    // elsewhere is built again.
    if (made && engine::Director::getInstance() == made && made->getRunningScene()) return;
    made = makeDirector();
}

bool offscreenRenderer() {
    static int state = 0;  // 0 not tried, 1 drawing, -1 no renderer
    if (state == 0) {
        // Must precede the SDL video start, which picks its driver from this variable.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) state = -1;
        engine::RunOptions options;
        options.headless = true;
        options.rendererName = "software";
        engine::Application::getInstance()->setOptions(options);
        if (state == 0) state = engine::GLView::createWithRect("fuzz", engine::Rect(0.f, 0.f, float(kOffscreenWidth),
                                                                          float(kOffscreenHeight)))
                                    ? 1
                                    : -1;
        // Runs after the view is created so that it picks up its renderer and size, and also after
        // a failure, so callers that ignore the result still have a running scene.
        makeDirector();
    }
    return state == 1;
}

void dropObjects() {
    engine::Director* director = engine::Director::getInstance();
    // The scene itself stays, so headlessDirector can reuse its Director for the next input.
    if (engine::Scene* scene = director->getRunningScene()) scene->removeAllChildren();
    engine::SpriteFrameCache::destroyInstance();
    engine::TextureCache::destroyInstance();
    engine::AutoreleasePool::instance().drain();
}

}  // namespace fuzz
