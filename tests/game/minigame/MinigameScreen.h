#pragma once
// What the hacking screen's tests share: opening the screen as the level does, waiting for play, and
// finding and dragging grid tiles through the engine's touch dispatcher.

#include <functional>

#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "game/minigame/ServerCode.h"
#include "game/minigame/ServerInterface.h"

namespace minigame_test {

constexpr int kFramesPerSecond = 60;
constexpr float kFrame = 1.f / 60.f;

inline engine::EventDispatcher& input() { return engine::Director::getInstance()->getEventDispatcher(); }

/// Runs one frame as the level does while its hacking screen is open: the screen's update, then the rest.
inline void runFrame(ServerInterface* screen, bool draw = false) {
    screen->update(kFrame);
    engine::Director::getInstance()->runFrame(draw);
}

/// Runs frames until `done` holds; the number it took, or limit + 1.
inline int runUntil(ServerInterface* screen, const std::function<bool()>& done, int limit = 70 * kFramesPerSecond,
                       bool draw = false) {
    for (int n = 1; n <= limit; ++n) {
        runFrame(screen, draw);
        if (done()) return n;
    }
    return limit + 1;
}

/// Opens the screen on server `serverId` as the level does.
inline void open(ServerInterface* screen, int serverId = 3) {
    screen->setServerId(serverId);
    screen->setVisible(true);
    screen->reset();
    screen->load();
}

/// Where grid tile `index` is on the screen now.
inline engine::Vec2 onScreen(const ServerCode* tile) {
    return tile->getParent()->convertToWorldSpace(tile->getPosition());
}

/// The middle of gathered slot `slot` on the screen.
inline engine::Vec2 gatheredSlotCentre(const ServerInterface* screen, int slot) {
    return onScreen(screen->gatheredTile(slot));
}

/// The first grid tile well inside the grid (so that it does not wrap during a drag) whose code passes
/// `test`, or -1.
inline int gridTileWhere(const ServerInterface* screen, const std::function<bool(int code)>& test) {
    for (int i = 0; i < minigame_rules::kGridTiles; ++i) {
        const float y = screen->game().tilePosition(i).y;
        if (test(screen->game().tileCode(i)) && y > 0.f && y < 380.f) return i;
    }
    return -1;
}
inline int gridTileWithCode(const ServerInterface* screen, int code) {
    return gridTileWhere(screen, [code](int c) { return c == code; });
}

/// Presses on `from`, moves over two frames to `to` and lets go there.
inline void drag(ServerInterface* screen, engine::Vec2 from, engine::Vec2 to, bool draw = false) {
    input().touchBegan(from);
    runFrame(screen, draw);
    input().touchMoved((from + to) * 0.5f);
    runFrame(screen, draw);
    input().touchMoved(to);
    runFrame(screen, draw);
    input().touchEnded(to);
}

/// Drags a grid tile of the slot's target code onto the slot, waiting for one to scroll in if needed.
/// False when none came before the clock ran out.
inline bool gather(ServerInterface* screen, int slot, bool draw = false) {
    const int code = screen->game().targetCode(slot);
    if (runUntil(screen, [&] { return gridTileWithCode(screen, code) >= 0; }, 50 * kFramesPerSecond, draw) >
        50 * kFramesPerSecond)
        return false;
    drag(screen, onScreen(screen->gridTile(gridTileWithCode(screen, code))), gatheredSlotCentre(screen, slot), draw);
    return screen->game().locked(slot);
}

}  // namespace minigame_test
