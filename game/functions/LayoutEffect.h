#pragma once
// One effect layout on the map with its own copy of the layout's timeline: the unit the function
// overlays keep in pools (target markers, blocked nodes, path segments and nodes). Hidden until
// shown; showing runs the timeline on the node and plays an animation, optionally followed by a
// callback at its last frame. The timeline is retained for the life of the effect.

#include <functional>
#include <string>

#include "engine/base/Types.h"

namespace engine {
class ActionTimeline;
class Node;
}  // namespace engine

class LayoutEffect {
public:
    LayoutEffect() = default;
    ~LayoutEffect();
    LayoutEffect(const LayoutEffect&) = delete;
    LayoutEffect& operator=(const LayoutEffect&) = delete;

    /// Builds the layout's node (hidden) under `parent`, and takes a timeline of its own.
    void load(const std::string& layout, engine::Node* parent, int z = 0);

    /// Shows the node at `position` and plays `animation`; `atEnd` runs once, at its last frame.
    void show(engine::Vec2 position, const std::string& animation, bool loop,
              std::function<void()> atEnd = nullptr);
    /// Plays another animation on the node already shown (the last-frame callback is replaced).
    void play(const std::string& animation, bool loop, std::function<void()> atEnd = nullptr);
    /// Hides the node and stops its animation and actions.
    void hide();

    bool shown() const;
    engine::Node* node() const { return node_; }
    engine::ActionTimeline* timeline() const { return timeline_; }

private:
    engine::Node* node_ = nullptr;                // child of the parent given to load()
    engine::ActionTimeline* timeline_ = nullptr;  // retained
};
