#pragma once
// The delivery of a function to a bot: a spinning cube with its shadow travels the path node by node,
// 0.3 s a node, and at the last node the effect lands (the callback) and the cube bursts. One cube
// only: a delivery asked for while one is travelling is refused (false), so that the caller can still
// show its effect; the level takes no new function while one travels.
//
// The path's points are the nodes' pixel positions on the tile map; the cube is drawn 35 px left of
// and 126 px above each, where it floats over the node.

#include <functional>

#include "engine/base/Types.h"
#include "engine/scene/Node.h"
#include "game/model/BotsFile.h"

namespace engine {
class Sprite;
}

namespace function_action {
constexpr const char* kSheet = "FX.plist";
constexpr const char* kSpinFrame = "fxCubeSpin%i.png";
constexpr int kSpinFrames = 16;
constexpr const char* kExplodeFrame = "fxCubeExplode%i.png";
constexpr int kExplodeFrames = 15;
constexpr float kFrameSeconds = 0.03f;
constexpr const char* kShadowFrame = "fxFunctionObjectShadow.png";
inline const engine::Vec2 kShadowPosition{209.f, -21.f};
inline const engine::Vec2 kFloatOffset{-35.f, 126.f};
constexpr float kStepSeconds = 0.3f;
// Where the level puts the layer on its tile map.
constexpr int kZ = 12;
constexpr int kTag = 52;
}  // namespace function_action

class HudFunctionAction : public engine::Node {
public:
    using Callback = std::function<void()>;

    static HudFunctionAction* create();
    bool init() override;

    /// Carries a function along `path` and runs `callback` on arrival. An empty path has nowhere to
    /// travel: the callback runs at once. False, and nothing runs, while busy.
    bool showPath(const PATH_INFO& path, Callback callback);

    bool busy() const { return !free_; }
    /// The node of the path reached last (-1 before the first step).
    int nodeIndex() const { return node_; }
    engine::Sprite* object() const { return object_; }
    engine::Sprite* shadow() const { return shadow_; }

private:
    void step();
    void arrive();
    void finish();

    engine::Sprite* object_ = nullptr;
    engine::Sprite* shadow_ = nullptr;
    PATH_INFO path_;
    int node_ = -1;
    Callback callback_;
    bool free_ = true;
};
