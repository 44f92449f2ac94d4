#pragma once
// The level world's functions layer: targeting, a use, the delivery of a bot function and its
// landing, the ping paths, and the drawings that show them on the tile map. The level model settles
// every use (game/model/FunctionUse.cpp); this layer shows it. GameMap owns one and forwards its
// function operations.

#include <utility>
#include <vector>

#include "engine/base/Types.h"
#include "game/model/LevelEvents.h"

namespace engine {
class Node;
class TMXTiledMap;
}  // namespace engine

class HighlightPath;
class HighlightPathLoad;
class HudFunctionAction;
class LevelModel;
class LevelWorld;
class TargetBlock;

namespace functions_layer {
// The drawings' places among the tile map's children.
inline constexpr int kPathLoadHighlightCount = 20;
inline constexpr int kPathLoadHighlightZ = 4;
inline constexpr int kPathLoadHighlightFirstTag = 52;
inline constexpr int kFunctionMarkerZ = 12;
inline constexpr int kFunctionMarkerTag = 52;
inline constexpr int kPathHighlightZ = 15;
inline constexpr int kPathHighlightTag = 51;
inline constexpr int kBlockTargetZ = 5;
inline constexpr int kBlockTargetTag = 53;
}  // namespace functions_layer

class FunctionsLayer {
public:
    explicit FunctionsLayer(LevelWorld& world);

    /// The pool of ping-path drawings, one per bot a ping may lure at once, on the tile map.
    void createPingDrawings(engine::TMXTiledMap* tileMap);
    /// The delivery cube, the target paths and markers, and the block markers, on the tile map.
    void createDrawings(engine::TMXTiledMap* tileMap);

    /// Whether one of the three loadout slots holds function `id`.
    bool equippedFunction(int id) const;
    /// Targeting for function `id`: its targets shown on the map and announced on the console.
    void startFunction(int id, bool fade);
    /// The end of targeting: the targets' drawings go and the bots are no longer marked.
    void endFunction(int id, bool fade);
    /// Uses function `id` (not the teleport) on the target at a touched screen point: true when it
    /// was used. A bot function's effect shows when its delivery arrives.
    bool selectTarget(int id, engine::Vec2 touch);
    /// Whether a touched screen point names a legal teleport destination (kept in teleportTile()),
    /// while the teleport may be used.
    bool validTeleportLocation(engine::Vec2 touch);
    engine::Vec2 teleportTile() const { return teleportTile_; }
    /// The profile keeps the loadout and charges the model holds (they carry across levels).
    void keepFunctionsInProfile();
    /// A bot function's delivery is travelling, or its landing has not been shown yet.
    bool turnInFlight() const;
    /// A bot function's delivery has reached bot `index`: the effect the model settled at the
    /// touch is shown (once).
    void onActionEffectPlayer(engine::Node* node, int index, int id);
    /// Draws the path a pinged bot will walk to `origin`.
    void showPathPing(int botIndex, engine::Vec2 origin);
    /// The path drawn for a pinged bot goes.
    void dropPingDrawing(int botIndex);
    /// The node graphs have counted their blocks down: the block markers count with them.
    void countDownBlockMarkers();

    HighlightPath* highlightPath() const { return highlightPath_; }
    TargetBlock* targetBlock() const { return targetBlock_; }
    HudFunctionAction* functionAction() const { return functionAction_; }

private:
    LevelModel& model() const;
    engine::Vec2 touchedTile(engine::Vec2 touch) const;
    engine::Vec2 pixelOfTile(engine::Vec2 tile) const;
    void playFunctionUse(const LevelEvents& events);
    void traceFunctionUse(const LevelEvent& used);
    void traceCooldown(int id);
    void sendFunction(const LevelEvent& sent, LevelEvents landing);
    void traceLanding(int id, const LevelEvents& events);
    void closeSpentFunctions();

    LevelWorld& world_;
    // The drawings, children of the tile map.
    HighlightPath* highlightPath_ = nullptr;
    TargetBlock* targetBlock_ = nullptr;
    HudFunctionAction* functionAction_ = nullptr;
    std::vector<HighlightPathLoad*> pingDrawings_;
    std::vector<std::pair<int, HighlightPathLoad*>> pingDrawingOfBot_;
    // What the last teleport touch chose.
    engine::Vec2 teleportTile_;
    // The bot function on its way: what its arrival shows.
    bool landingPending_ = false;
    int landingFunction_ = -1;
    int landingBot_ = -1;
    LevelEvents landingEvents_;
};
