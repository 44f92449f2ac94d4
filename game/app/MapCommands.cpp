#include "game/app/MapCommands.h"

#include <SDL.h>
#include <SDL_image.h>
#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>

#include "engine/app/Application.h"
#include "engine/data/TmxMap.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "game/model/NodeLayer.h"
#include "game/model/TMXPathfinding.h"

namespace fs = std::filesystem;

namespace mapcommands {

namespace {

// The node layers' gids as the level loads them: nodes 1..18, walkable up to 21.
constexpr int kLastNodeGid = 18;
constexpr int kLastWalkableGid = 21;
// Render-target side used for big maps, drawn piece by piece.
constexpr int kRenderChunk = 2048;

/// True when `inner` is `outer` or lies below it (both normalised absolute paths).
bool isInside(const fs::path& inner, const fs::path& outer) {
    auto o = outer.begin(), i = inner.begin();
    for (; o != outer.end(); ++o, ++i) {
        if (o->empty()) continue;  // a trailing separator
        if (i == inner.end() || *i != *o) return false;
    }
    return true;
}

/// Straight alpha from the premultiplied colours SDL's blending leaves in a target cleared to 0.
void unpremultiply(std::vector<uint8_t>& rgba) {
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const unsigned a = rgba[i + 3];
        if (a == 0 || a == 255) continue;
        for (int c = 0; c < 3; ++c) rgba[i + c] = uint8_t(std::min(255u, (rgba[i + c] * 255u + a / 2) / a));
    }
}

bool writePng(const std::string& file, std::vector<uint8_t>& rgba, int width, int height) {
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), width, height, 32, width * 4, SDL_PIXELFORMAT_ABGR8888);
    if (!s) return false;
    const bool ok = IMG_SavePNG(s, file.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

/// SDL with the offscreen driver and a renderer, torn down on leaving the scope.
class OffscreenRenderer {
public:
    OffscreenRenderer() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
        engine::RunOptions options;
        options.headless = true;
        engine::Application::getInstance()->setOptions(options);
        ok_ = engine::GLView::createWithRect("zembrak", engine::Rect(0.f, 0.f, 64.f, 64.f)) != nullptr;
    }
    ~OffscreenRenderer() { engine::Application::getInstance()->shutdown(); }
    bool ok() const { return ok_; }

private:
    bool ok_ = false;
};

}  // namespace

bool parseTile(const std::string& text, int& x, int& y) {
    const size_t comma = text.find(',');
    if (comma == std::string::npos) return false;
    auto number = [](const std::string& part, int& out) {
        if (part.empty() || std::isspace(static_cast<unsigned char>(part[0]))) return false;
        errno = 0;
        char* end = nullptr;
        const long v = std::strtol(part.c_str(), &end, 10);
        if (errno != 0 || *end != '\0' || v < INT_MIN || v > INT_MAX) return false;
        out = int(v);
        return true;
    };
    return number(text.substr(0, comma), x) && number(text.substr(comma + 1), y);
}

bool resolveMapFile(const std::string& path, const std::string& mapRoot, std::string& name, std::string& error) {
    std::error_code ec;
    const fs::path file = fs::weakly_canonical(fs::absolute(path, ec), ec);
    if (ec || !fs::is_regular_file(file, ec)) {
        error = path + ": no such map file";
        return false;
    }
    fs::path root = file.parent_path();
    if (!mapRoot.empty()) {
        root = fs::weakly_canonical(fs::absolute(mapRoot, ec), ec);
        if (ec || !fs::is_directory(root, ec)) {
            error = mapRoot + ": no such folder";
            return false;
        }
        if (!isInside(file, root)) {
            error = path + ": the map is not inside " + mapRoot;
            return false;
        }
    }
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(root.string());
    files->setSearchPaths({});
    name = file.lexically_relative(root).generic_string();
    return true;
}

bool renderMapPixels(const std::string& name, std::vector<uint8_t>& rgba, int& width, int& height,
                     std::string& error) {
    engine::TMXTiledMap* map = engine::TMXTiledMap::create(name, &error);
    if (!map) return false;
    engine::RefPtr<engine::TMXTiledMap> keep(map);
    const engine::Size size = map->getMapPixelSize();
    width = int(size.width);
    height = int(size.height);
    if (width <= 0 || height <= 0 || int64_t(width) * int64_t(height) > kMaxRenderPixels) {
        error = name + ": " + std::to_string(width) + " x " + std::to_string(height) +
                " pixels is too large to render at scale 1";
        return false;
    }
    if (!engine::Renderer::current()) {
        error = "no renderer";
        return false;
    }
    map->setCullingEnabled(false);
    rgba.assign(size_t(width) * size_t(height) * 4, 0);
    const int chunkW = std::min(width, kRenderChunk), chunkH = std::min(height, kRenderChunk);
    engine::RefPtr<engine::RenderTexture> target(engine::RenderTexture::create(chunkW, chunkH));
    if (!target || target->readPixels().empty()) {
        error = "cannot create a render target of " + std::to_string(chunkW) + " x " + std::to_string(chunkH);
        return false;
    }
    // Piece (left, top) of the image, counted in pixels from the top-left corner.
    for (int top = 0; top < height; top += chunkH) {
        for (int left = 0; left < width; left += chunkW) {
            target->clear(engine::Color4B(0, 0, 0, 0));
            map->setPosition(float(-left), float(-(height - top - chunkH)));
            target->drawNode(map);
            std::vector<uint8_t> piece = target->readPixels();
            const int rows = std::min(chunkH, height - top), cols = std::min(chunkW, width - left);
            for (int r = 0; r < rows; ++r)
                std::copy_n(piece.begin() + size_t(r) * chunkW * 4, size_t(cols) * 4,
                            rgba.begin() + (size_t(top + r) * width + left) * 4);
        }
    }
    unpremultiply(rgba);
    return true;
}

int runRenderMap(const std::string& path, const std::string& outFile, const std::string& mapRoot,
                 std::ostream& err) {
    std::string name, error;
    if (!resolveMapFile(path, mapRoot, name, error)) {
        err << "zembrak: " << error << '\n';
        return kExitRefused;
    }
    OffscreenRenderer offscreen;
    if (!offscreen.ok()) {
        err << "zembrak: no offscreen renderer (" << SDL_GetError() << ")\n";
        return kExitFailed;
    }
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    if (!renderMapPixels(name, rgba, width, height, error)) {
        err << "zembrak: " << error << '\n';
        return kExitRefused;
    }
    if (!writePng(outFile, rgba, width, height)) {
        err << "zembrak: cannot write " << outFile << '\n';
        return kExitFailed;
    }
    return kExitOk;
}

int runRoute(const std::vector<std::string>& args, const std::string& mapRoot, std::ostream& out,
             std::ostream& err) {
    if (args.size() != 4) {
        err << "zembrak: --route needs FILE.tmx LAYER X1,Y1 X2,Y2\n";
        return kExitRefused;
    }
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (!parseTile(args[2], x1, y1) || !parseTile(args[3], x2, y2)) {
        err << "zembrak: tiles are written X,Y in whole numbers\n";
        return kExitRefused;
    }
    std::string name, error;
    if (!resolveMapFile(args[0], mapRoot, name, error)) {
        err << "zembrak: " << error << '\n';
        return kExitRefused;
    }
    engine::TmxMap map;
    engine::TmxLoadResult loaded = map.loadFromFile(name);
    if (!loaded) {
        err << "zembrak: " << loaded.error << '\n';
        return kExitRefused;
    }
    const engine::TmxLayer* layer = map.layer(args[1]);
    if (!layer) {
        err << "zembrak: " << args[0] << " has no tile layer '" << args[1] << "'\n";
        return kExitRefused;
    }
    GridNodeLayer grid(layer->width, layer->height);
    for (int y = 0; y < layer->height; ++y)
        for (int x = 0; x < layer->width; ++x) grid.setGid(x, y, int(layer->gid(x, y)));
    for (const auto& [x, y] : {std::pair<int, int>{x1, y1}, {x2, y2}}) {
        if (!grid.contains(x, y)) {
            err << "zembrak: tile " << x << ',' << y << " is outside layer '" << args[1] << "' (" << layer->width
                << " x " << layer->height << ")\n";
            return kExitRefused;
        }
    }
    TMXPathfinding search(grid, kLastNodeGid, kLastWalkableGid);
    const engine::Vec2 from{float(x1), float(y1)}, to{float(x2), float(y2)};
    const std::vector<engine::Vec2> route = search.path(from, to);
    if (route.empty() || route.back() != to) {
        err << "zembrak: no route from " << x1 << ',' << y1 << " to " << x2 << ',' << y2 << '\n';
        return kExitNoRoute;
    }
    for (const engine::Vec2& tile : route) out << int(tile.x) << ',' << int(tile.y) << '\n';
    return kExitOk;
}

}  // namespace mapcommands
