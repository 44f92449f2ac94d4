#pragma once
// The cable animation of the network map and its level selector. A cable is handed over as the tiles
// between two devices; showing it draws one piece ("mapPath.csb") per tile strictly between the two
// devices, one after the other, each with the appear animation its tile's gid names, then runs the
// final action. The selector is a blinking ring shown over one device.

#include <functional>

#include "engine/layout/ActionTimeline.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "game/model/NetworkRules.h"

class NetworkPath : public engine::Node {
public:
    static constexpr const char* kSegmentLayout = "mapPath.csb";
    static constexpr const char* kSelectorFrame = "mapLevelSelector.png";
    static constexpr const char* kSheet = "map.plist";
    static constexpr float kSelectorBlinkSeconds = 0.4f;
    static constexpr int kMaxSteps = network_rules::kMaxPathSteps;

    static NetworkPath* create();
    bool init() override;
    ~NetworkPath() override;

    /// Takes the cable's steps (at most kMaxSteps).
    void addPath(const NET_PATH_INFO& path);
    /// Draws the cable piece by piece, then runs `action` (at once when there is nothing to draw).
    void showPath(std::function<void()> action);
    /// Shows the blinking selector at a position of the tile map.
    void showLevelSelector(engine::Vec2 position);

    int stepCount() const { return count_; }
    /// The step being drawn (1 .. count - 2), or count - 1 once the cable is drawn.
    int animatedStep() const { return step_; }
    engine::Node* segmentNode(int index) const;
    engine::Sprite* levelSelector() const { return selector_; }

private:
    struct PathStep {
        engine::Vec2 tile;
        engine::Vec2 position;
        int segment = 0;
        int gid = 0;
    };
    struct Segment {
        engine::Node* node = nullptr;              // child
        engine::ActionTimeline* timeline = nullptr;  // retained: its own copy of the layout's timeline
        int gid = 0;
    };

    void animateSegment();
    void onSegmentAnimationEnd();
    void finish();

    PathStep steps_[kMaxSteps];
    Segment segments_[kMaxSteps];
    int count_ = 0;
    int step_ = 0;
    engine::Sprite* selector_ = nullptr;  // child
    std::function<void()> action_;
};
