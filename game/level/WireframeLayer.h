#pragma once
// The hexagon wireframe over the map while the tactical view is open, built from the level's
// "wireframe" tile layer (WireframeGrid describes the cells). Showing it lights the grid diagonal
// by diagonal from its bottom-left corner and sends a highlight wandering up the grid, hexagon
// after hexagon, a new walk each time one reaches its end; hiding it fades every hexagon out.

#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Node.h"
#include "game/model/WireframeGrid.h"

namespace engine {
class Animation;
class Sprite;
class TMXLayer;
}  // namespace engine

namespace wireframe_fx {
constexpr const char* kSheet = "FX.plist";
constexpr const char* kFrameFormat = "fxGridHex%i.png";
constexpr int kFrames = 33;
constexpr float kFrameSeconds = 0.02f;
constexpr uint8_t kShownOpacity = 100;
constexpr float kRevealFadeSeconds = 0.03f;  // per diagonal
constexpr float kHighlightStepSeconds = 0.2f;
constexpr float kHideFadeSeconds = 0.1f;
}  // namespace wireframe_fx

class WireframeLayer : public engine::Node {
public:
    /// Hides `layer` and builds the hexagons of its wireframe tiles (null without a layer).
    static WireframeLayer* createWithLayer(engine::TMXLayer* layer);
    bool init(engine::TMXLayer* layer);
    ~WireframeLayer() override;

    void showWireframe();
    void hideWireframe();

    const WireframeGrid& grid() const { return grid_; }
    /// The hexagon of a cell (null for a cell without one).
    engine::Sprite* hexagon(wireframe::Cell cell) const;
    int hexagonCount() const;
    /// The wandering highlight's current walk.
    const std::vector<wireframe::Cell>& walk() const { return walk_; }

private:
    void addHexagons(engine::TMXLayer* layer, int tileX, int tileY);
    void resetHexagons();
    void revealFrom(int diagonal);
    void startWalk();
    void highlightStep(size_t k);

    WireframeGrid grid_{0, 0};
    std::vector<engine::Sprite*> hexagons_;  // by cell, row after row; children of this layer
    std::vector<wireframe::Cell> walk_;
    engine::RefPtr<engine::SpriteFrame> restFrame_;
    engine::Animation* highlight_ = nullptr;  // retained
};
