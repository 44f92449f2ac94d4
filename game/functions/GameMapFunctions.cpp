// The level world's side of the hacking functions: targeting shows what the level model finds in
// reach, a touch uses the function on what it chose, and the delivery's arrival lands the effect.
// The choices are the level model's (game/model/FunctionTargets.cpp); charges and cooldowns live in
// the profile; the drawings are the target overlay, the block markers and the delivery cube.

#include <algorithm>
#include <iterator>

#include "engine/tilemap/TMXTiledMap.h"
#include "game/app/Constants.h"
#include "game/app/LocalizationManager.h"
#include "game/app/Trace.h"
#include "game/app/UserProfile.h"
#include "game/functions/HighlightPath.h"
#include "game/functions/HighlightPathLoad.h"
#include "game/functions/TargetBlock.h"
#include "game/hud/HudFunctionAction.h"
#include "game/hud/HudVisionBots.h"
#include "game/level/GameMap.h"
#include "game/level/MapConnections.h"
#include "game/model/FunctionRules.h"

using engine::Vec2;
using namespace function_rules;

namespace {

UserProfile* profile() { return UserProfile::getInstance(); }

// The caller builds the string even when tracing is off, so a loop of trace lines is better put
// behind its own trace::enabled() test, as onActionEffectPlayer does.
void traceEvent(const std::string& line) {
    if (trace::enabled()) trace::event(line);
}

std::string tileText(Vec2 tile) { return std::to_string(int(tile.x)) + "," + std::to_string(int(tile.y)); }

// The id is checked before it indexes the profile's arrays, so any int may be passed. A charge
// count other than zero passes, negative ones included, and a cooldown blocks the function while
// it is above zero. With 2 charges and a cooldown of 1 the answer is false; once the cooldown is 0
// it is true.
bool usable(int id) {
    const PROFILE_HEADER& header = profile()->header();
    return validFunction(id) && header.functionUses[id] != 0 && header.functionCooldown[id] <= 0;
}

}  // namespace

bool GameMap::equippedFunction(int id) const {
    const auto& slots = profile()->header().equippedFunctions;
    return std::find(std::begin(slots), std::end(slots), id) != std::end(slots);
}

// Read from the profile at every call, so targeting and the later touch both go by the tier held
// at that moment.
int GameMap::functionReach(int id) const { return profile()->functionTierUpgrade(id, kDistance); }

// The map's current scale and position go into the conversion, so a touch still finds its tile
// after the map was zoomed or moved.
Vec2 GameMap::touchedTile(Vec2 touch) const {
    return geometry().tileCoordinateFromPixel(touch.x, touch.y, tileMap_->getScale(), tileMap_->getPosition());
}

// Console lines are translated here (strings section "hud") and shown as they come.
void GameMap::consoleMessage(const char* key) {
    if (delegate_)
        delegate_->onConsoleMessageDelegate(
            LocalizationManager::getInstance()->getStringForKey(LocalizationManager::kSectionHud, key));
}

// ---- targeting ---------------------------------------------------------------------------------------

void GameMap::startFunction(int id, bool fade) {
    // An invalid id leaves before the tactical view opens and before it could index the message
    // keys.
    if (!validFunction(id)) return;
    if (fade) tacticalViewMap(TacticalMode::Open);
    const int reach = functionReach(id);
    // Block and teleport aim at nodes, which get single markers and no path; the other functions
    // aim at bots and get the path tree.
    if (id == kBlock || id == kTeleport) {
        const std::vector<Vec2> nodes = model_->nodeTargets(id, reach);
        traceEvent("function-targets " + std::to_string(id) + " " + std::to_string(nodes.size()));
        if (!nodes.empty()) consoleMessage(constants::kFunctionKeys[id]);
        // With no node in reach only block says so; teleport stays silent.
        if (nodes.empty() && id == kBlock) consoleMessage(constants::kFunctionBlockNoTarget);
        if (highlightPath_)
            for (const Vec2 node : nodes) highlightPath_->showMarker(geometry().tilePixelCoordinateFromTile(node), node);
        return;
    }
    const std::vector<int> bots = model_->botTargets(id, reach);
    traceEvent("function-targets " + std::to_string(id) + " " + std::to_string(bots.size()));
    // A tactical view opened above stays open here; endFunction with fade closes it.
    if (bots.empty()) {
        consoleMessage(constants::kFunctionNoTargets);
        return;
    }
    if (highlightPath_) {
        // All paths are merged before the reveal starts, because showPath walks the tree level by
        // level. The tree keeps what it was given until hidePath, which endFunction calls.
        for (int index : bots) highlightPath_->addPath(model_->pathToActor(index));
        highlightPath_->showPath();
    }
    consoleMessage(constants::kFunctionKeys[id]);
}

void GameMap::endFunction(int id, bool fade) {
    // The view closes before the id is checked, so even an invalid id brings the map back from the
    // tactical view.
    if (fade) tacticalViewMap(TacticalMode::Close);
    if (!validFunction(id)) return;
    if (highlightPath_) highlightPath_->hidePath();
    // Only the bot functions clear the model's targets; for block and teleport the overlay alone
    // is hidden.
    if (id != kBlock && id != kTeleport) model_->clearTargets();
}

bool GameMap::validTeleportLocation(Vec2 touch) {
    return model_->validTeleportLocation(touchedTile(touch), functionReach(kTeleport), teleportTile_);
}

// Takes the charge without testing that one is left, so callers check usable() first. With 3
// charges and a tier cooldown of 2 it leaves 2 charges and a cooldown of 2, and usable() is false
// until that has run down. A tier cooldown of 0 leaves the function ready at once.
void GameMap::spendFunction(int id) {
    if (!validFunction(id)) return;
    PROFILE_HEADER& header = profile()->header();
    header.functionUses[id] -= 1;
    header.functionCooldown[id] = profile()->functionTierUpgrade(id, kCooldown);
    if (header.functionCooldown[id] > 0)
        traceEvent("cooldown " + std::to_string(id) + " " + std::to_string(header.functionCooldown[id]));
}

// ---- a use ---------------------------------------------------------------------------------------------

bool GameMap::selectTarget(int id, Vec2 touch) {
    // Teleport is refused here whatever its charges; its touch is judged by validTeleportLocation.
    if (!usable(id) || id == kTeleport) return false;
    const Vec2 tile = touchedTile(touch);
    const int duration = profile()->functionTierUpgrade(id, kDuration);
    bool used = false;
    if (id == kBlock) {
        // Every target node whose touch area holds the touch is blocked (nodes are three tiles apart,
        // so in practice one).
        const int avatarFloor = model_->avatar() ? model_->avatar()->floor : 0;
        // Each node blocked costs a charge of its own and sets the cooldown again. If a touch held
        // two nodes, with 2 charges and no cooldown both would be blocked; with a cooldown of 3
        // the loop would stop after the first.
        for (const Vec2 node : model_->blockNodesTouched(tile, functionReach(kBlock))) {
            profile()->playSoundEffect(constants::kSoundFunctionUse);
            traceEvent("function-use " + std::to_string(kBlock) + " " + tileText(node));
            traceEvent("effect " + std::to_string(kBlock) + " node " + tileText(node) + " " + std::to_string(duration));
            const Vec2 pixel = geometry().tilePixelCoordinateFromTile(node);
            if (targetBlock_) targetBlock_->showMarker(pixel, duration);
            if (highlightPath_) highlightPath_->hideMarker(node);
            // The block is put on the graph of the avatar's floor, with the same duration as the
            // marker's turn bar, so that the two run out together.
            if (MapConnections* graph = mapConnections(avatarFloor)) graph->blockTile(node, duration);
            spendFunction(kBlock);
            used = true;
            if (!usable(kBlock)) break;
        }
    } else {
        std::vector<int> chosen = model_->botsTouched(id, tile);
        // A virus and a ping reach one bot, the first the touch chose.
        if ((id == kVirus || id == kPing) && chosen.size() > 1) chosen.resize(1);
        if (!chosen.empty()) {
            // The avatar's tile at the moment of use is kept, because the delivery takes time and
            // the avatar may stand elsewhere when it lands. The model's landing and the ping's
            // route both start from this stored tile.
            functionOriginTile_ = model_->avatar() ? model_->avatar()->tile : Vec2();
            functionTargets_ = chosen;
            for (int index : chosen) {
                // The flag goes on every chosen bot before the delivery sets off, though the
                // delivery travels to the first one only.
                model_->actors()[size_t(index)].functionWaitEffect = true;
                if (highlightPath_) highlightPath_->hideMarker(model_->actors()[size_t(index)].tile);
            }
            profile()->playSoundEffect(constants::kSoundFunctionUse);
            const int first = chosen.front();
            traceEvent("function-use " + std::to_string(id) + " bot " + std::to_string(botNumber(first)));
            // The closure holds only the first bot and the id, by value; the full list of targets
            // is read from functionTargets_ on landing, since the local list is gone by then.
            // Without a delivery drawing the same closure runs at once, so the effect does not
            // depend on the animation.
            auto land = [this, first, id] { onActionEffectPlayer(tileMap_, first, id); };
            if (functionAction_)
                functionAction_->showPath(model_->pathToActor(first), land);
            else
                land();
            // The charge is taken for the use as a whole, not per bot: a function that chose three
            // bots still costs one.
            spendFunction(id);
            used = true;
        }
    }
    // Reached after a touch that hit nothing too, so the return value alone tells whether a charge
    // was spent.
    closeSpentFunctions();
    return used;
}

// A function without charges, or whose cooldown runs, closes itself.
void GameMap::closeSpentFunctions() {
    // Goes over all functions, not just the one used. The fade argument is false, so the tactical
    // view is left as it is.
    const PROFILE_HEADER& header = profile()->header();
    for (int id = 0; id < kFunctionCount; ++id)
        if (header.functionUses[id] == 0 || header.functionCooldown[id] > 0) endFunction(id, false);
}

// ---- the effects -------------------------------------------------------------------------------------

void GameMap::onActionEffectPlayer(engine::Node* /*node*/, int index, int id) {
    // The duration is looked up on landing, not carried along from the touch.
    const int duration = profile()->functionTierUpgrade(id, kDuration);
    const LevelEvents events = model_->landFunction(id, index, functionTargets_, functionOriginTile_, duration);
    // Tracing is tested once outside the loop to spare the string building. Ping and delete are
    // reported with duration 0, whatever their tier gives.
    if (trace::enabled())
        for (const LevelEvent& event : events)
            if (event.kind == LevelEventKind::BotVisionHidden)  // one per bot the effect lands on
                trace::event("effect " + std::to_string(id) + " bot " + std::to_string(botNumber(event.actor)) + " " +
                             std::to_string(id == kPing || id == kDelete ? 0 : duration));
    playSecurityEvents(events);
    switch (id) {
        case kVirus:
            consoleMessage(constants::kSystemAlertVirus);
            break;
        case kPing:
            // Drawn for the first chosen bot only, the one the delivery went to.
            showPathPing(index, functionOriginTile_);
            consoleMessage(constants::kSystemAlertPing);
            break;
        case kDelete:
            // One console line per bot killed: two kills give two lines, and a delete that killed
            // none gives no line.
            for (const LevelEvent& event : events)
                if (event.kind == LevelEventKind::BotKilled) consoleMessage(constants::kSystemAlertDelete);
            break;
        default:
            break;
    }
}

// Draws the way from the pinged bot to the tile the ping was sent from. A bot that no longer
// exists and a floor without a graph both end in a null graph, so one test covers them.
void GameMap::showPathPing(int botIndex, Vec2 origin) {
    const ActorRecord* bot = model_->actor(botIndex);
    MapConnections* graph = bot ? mapConnections(bot->floor) : nullptr;
    if (!graph) return;
    // enabled() means free here, not visible or running.
    auto free = std::find_if(pingDrawings_.begin(), pingDrawings_.end(),
                             [](HighlightPathLoad* drawing) { return drawing->enabled(); });
    if (free == pingDrawings_.end()) return;  // all busy: the ping still happens, undrawn
    PATH_INFO path;
    path.tiles = graph->path(bot->tile, origin);
    // Positions are added in the order of the tiles, because the drawing looks both up with the
    // same index.
    for (const Vec2 tile : path.tiles) path.positions.push_back(geometry().tilePixelCoordinateFromTile(tile));
    // A bot pinged again loses its earlier drawing first, so it has one at most. The free drawing
    // was picked before this, and a drawing in use is not free, so the two cannot be the same.
    dropPingDrawing(botIndex);
    (*free)->addPathLoad(path);
    (*free)->showPathLoad();
    pingDrawingOfBot_.emplace_back(botIndex, *free);
}

// A bot without a drawing is no error: the loop ends and nothing changes. Erasing invalidates the
// iterator, so the method returns straight after it, which is enough as a bot has one entry at
// most.
void GameMap::dropPingDrawing(int botIndex) {
    for (auto it = pingDrawingOfBot_.begin(); it != pingDrawingOfBot_.end(); ++it) {
        if (it->first != botIndex) continue;
        it->second->hidePathLoad();
        pingDrawingOfBot_.erase(it);
        return;
    }
}
