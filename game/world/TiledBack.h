#pragma once
// A background of one frame of the desktop sheet repeated over an area, from its bottom-left
// corner, with a tile to spare on the right and at the top.

#include <string>

#include "engine/base/Types.h"
#include "engine/scene/Node.h"

namespace tiled_back {
constexpr const char* kSheet = "desktop.plist";
constexpr int kExtraTiles = 2;
}  // namespace tiled_back

class TiledBack : public engine::Node {
public:
    static TiledBack* createWithPosition(engine::Vec2 position, int width, int height, const std::string& frame);
    bool init(engine::Vec2 position, int width, int height, const std::string& frame);
};
