#pragma once
// The marker on the node a pinged bot is lured to: sonar rings on the ground, with a ping sound at
// the end of each loop. One per bot, owned by the bot. The marker remembers the last tile it marked
// even once hidden: marking that tile again shows nothing until another tile has been marked. A
// marker that has marked nothing yet shows on any tile, (0, 0) too.

#include "engine/base/Types.h"
#include "engine/scene/Node.h"

namespace engine {
class ActionTimeline;
}

namespace ping_fx {
constexpr const char* kLayout = "fxFunctionPing.csb";
constexpr const char* kLoop = "animLoop";
/// Where the bot keeps it: below its bodies, shadow and arrow aside.
constexpr int kZ = -9;
constexpr int kTag = 56;
}  // namespace ping_fx

class TargetPing : public engine::Node {
public:
    static TargetPing* create();
    bool init() override;
    ~TargetPing() override;

    /// Shows the marker on `tile`, unless it is the tile last marked.
    void showMarker(engine::Vec2 tile);
    void hideMarker();
    engine::Vec2 tileCoordinate() const { return tile_; }

    /// Whether the marker is on the map now.
    bool markerShown() const;
    engine::Node* marker() const { return node_; }

private:
    engine::Node* node_ = nullptr;
    engine::ActionTimeline* timeline_ = nullptr;  // retained
    engine::Vec2 tile_;
    bool marked_ = false;  // a tile was marked once
};
