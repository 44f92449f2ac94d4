#pragma once
// What the HUD asks of the tactical view, the frame drawn over the map while the function panel is
// open. The HUD owns it as a child and only switches it on and off; the view calls
// Hud::onTacticalViewEnd when it has finished closing. The view itself is built on its own layout;
// until it is set, the HUD has none and switching does nothing.

namespace engine {
class Node;
}

class HudTacticalView {
public:
    virtual ~HudTacticalView() = default;
    /// The node the HUD adds as its child.
    virtual engine::Node* tacticalViewNode() = 0;
    virtual void show(bool open) = 0;
};
