#pragma once
// The level designers' command-line tools:
//   zembrak --render-map FILE.tmx --out FILE.png [--map-root DIR] [--background COLOR] [--objects]
//     draws every visible tile and image layer of an orthogonal or isometric map at scale 1 into a
//     PNG of the map's pixel size, without a display: on transparent pixels, or over COLOR
//     ("#RRGGBB" or "#AARRGGBB" as Tiled writes colours); with --objects the tile objects of the
//     visible object groups too, placed as Tiled shows them;
//   zembrak --route FILE.tmx LAYER X1,Y1 X2,Y2 [--map-root DIR]
//     prints the route the level's path search takes between two tiles of a node layer, one
//     "x,y" per line.
// FILE is an ordinary path. The map's own references (tilesets, images, templates) resolve
// relative to the map's folder and may not leave it; --map-root DIR widens that to DIR, which must
// contain the map (for maps that share tilesets with a parent folder through "../").

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "engine/base/Types.h"

namespace mapcommands {

/// Exit codes: 0 done, 1 no route between two nodes (route command only), 2 refused input (among
/// them a route end that is not a node), 3 nothing could be written or drawn.
constexpr int kExitOk = 0;
constexpr int kExitNoRoute = 1;
constexpr int kExitRefused = 2;
constexpr int kExitFailed = 3;

/// Largest image the render command writes (pixels): 4096 x 4096, 64 MiB of RGBA, so that a legal
/// but huge map cannot take gigabytes (the largest shipped level is about 11 million pixels).
constexpr int64_t kMaxRenderPixels = int64_t(1) << 24;

/// Points the file access at the map: the resource root becomes `mapRoot` (or the map's folder)
/// and `name` receives the map's name under it. False with a one-line `error` when the file does
/// not exist or lies outside `mapRoot`.
bool resolveMapFile(const std::string& path, const std::string& mapRoot, std::string& name, std::string& error);

/// What --render-map draws besides the tile and image layers.
struct RenderOptions {
    /// Composited under the map; fully transparent by default.
    engine::Color4B background{0, 0, 0, 0};
    /// Also the tile objects (objects with a gid) of the visible object groups.
    bool objects = false;
};

/// Draws the map `name` (under the current resource root) into RGBA pixels, top row first, with
/// straight (not premultiplied) alpha. Needs a renderer (Renderer::current()).
bool renderMapPixels(const std::string& name, std::vector<uint8_t>& rgba, int& width, int& height,
                     std::string& error, const RenderOptions& options = RenderOptions());

/// The whole --render-map command: starts a headless renderer, renders, writes the PNG.
/// `background` is the --background text (empty: transparent).
int runRenderMap(const std::string& path, const std::string& outFile, const std::string& mapRoot,
                 const std::string& background, bool objects, std::ostream& err);

/// The whole --route command; `args` are FILE LAYER X1,Y1 X2,Y2.
int runRoute(const std::vector<std::string>& args, const std::string& mapRoot, std::ostream& out,
             std::ostream& err);

/// "12,7" -> (12, 7); false unless both are whole numbers in int range.
bool parseTile(const std::string& text, int& x, int& y);

/// Tiled's colour forms "#RRGGBB" (opaque) and "#AARRGGBB", in hex digits of either case. The '#'
/// may be left out, since a shell takes an unquoted word starting with '#' for a comment.
bool parseColor(const std::string& text, engine::Color4B& color);

}  // namespace mapcommands
