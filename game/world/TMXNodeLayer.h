#pragma once
// A node layer of the tile map ("nodes0", "nodes1") seen through the NodeLayer interface: gids are
// read from and written to the tile map's layer, and the broken pieces' pictures are the layer's
// tile sprites. The layer node is retained, so the graph keeps working while the map lives on.

#include "engine/tilemap/TMXLayer.h"
#include "game/model/NodeLayer.h"

class TMXNodeLayer : public DrawnNodeLayer {
public:
    explicit TMXNodeLayer(engine::TMXLayer* layer);
    ~TMXNodeLayer() override;
    TMXNodeLayer(const TMXNodeLayer&) = delete;
    TMXNodeLayer& operator=(const TMXNodeLayer&) = delete;

    int width() const override { return width_; }
    int height() const override { return height_; }
    int gid(int x, int y) const override;
    void setGid(int x, int y, int gid) override;
    void setTileVisible(int x, int y, bool visible) override;
    bool isTileVisible(int x, int y) const override;
    engine::Vec2 tilePosition(int x, int y) const override;

    engine::TMXLayer* tmxLayer() const { return layer_; }

private:
    static engine::Vec2 cell(int x, int y) { return {static_cast<float>(x), static_cast<float>(y)}; }

    engine::TMXLayer* layer_;
    int width_ = 0;
    int height_ = 0;
};
