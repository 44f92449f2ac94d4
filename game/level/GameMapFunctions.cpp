// The level world's side of the hacking functions: targeting shows what the level model finds in
// reach, and a touch asks the model to use the function. The model settles the use at once (charge,
// cooldown, targets, effect: game/model/FunctionUse.cpp); this side shows it: the block markers at
// once, a bot function's effect when its delivery cube arrives. The profile keeps the model's charges.

#include <algorithm>
#include <iterator>

#include "engine/tilemap/TMXTiledMap.h"
#include "game/core/Constants.h"
#include "game/core/LocalizationManager.h"
#include "game/core/Trace.h"
#include "game/core/UserProfile.h"
#include "game/functions/HighlightPath.h"
#include "game/functions/HighlightPathLoad.h"
#include "game/functions/TargetBlock.h"
#include "game/hud/HudFunctionAction.h"
#include "game/hud/HudVisionBots.h"
#include "game/level/GameMap.h"
#include "game/world/MapConnections.h"
#include "game/model/BotRules.h"
#include "game/model/FunctionRules.h"

using engine::Vec2;
using namespace function_rules;

namespace {

UserProfile* profile() { return UserProfile::getInstance(); }

void traceEvent(const std::string& line) {
    if (trace::enabled()) trace::event(line);
}

std::string tileText(Vec2 tile) { return std::to_string(int(tile.x)) + "," + std::to_string(int(tile.y)); }

}  // namespace

bool GameMap::equippedFunction(int id) const { return model_->functions().equips(id); }

int GameMap::functionReach(int id) const { return model_->functionReach(id); }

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
    if (!validFunction(id)) return;
    if (fade) tacticalViewMap(TacticalMode::Open);
    const int reach = functionReach(id);
    if (id == kBlock || id == kTeleport) {
        const std::vector<Vec2> nodes = model_->nodeTargets(id, reach);
        traceEvent("function-targets " + std::to_string(id) + " " + std::to_string(nodes.size()));
        if (!nodes.empty()) consoleMessage(constants::kFunctionKeys[id]);
        if (nodes.empty() && id == kBlock) consoleMessage(constants::kFunctionBlockNoTarget);
        if (highlightPath_)
            for (const Vec2 node : nodes) highlightPath_->showMarker(geometry().tilePixelCoordinateFromTile(node), node);
        return;
    }
    const std::vector<int> bots = model_->botTargets(id, reach);
    traceEvent("function-targets " + std::to_string(id) + " " + std::to_string(bots.size()));
    if (bots.empty()) {
        consoleMessage(constants::kFunctionNoTargets);
        return;
    }
    if (highlightPath_) {
        for (int index : bots) highlightPath_->addPath(model_->pathToActor(index));
        highlightPath_->showPath();
    }
    consoleMessage(constants::kFunctionKeys[id]);
}

void GameMap::endFunction(int id, bool fade) {
    if (fade) tacticalViewMap(TacticalMode::Close);
    if (!validFunction(id)) return;
    if (highlightPath_) highlightPath_->hidePath();
    if (id != kBlock && id != kTeleport) model_->clearTargets();
}

bool GameMap::validTeleportLocation(Vec2 touch) {
    return model_->functionUsable(kTeleport) && model_->validTeleportLocation(touchedTile(touch), teleportTile_);
}

// ---- a use ---------------------------------------------------------------------------------------------

bool GameMap::selectTarget(int id, Vec2 touch) {
    if (id == kTeleport) return false;
    const LevelEvents events = model_->useFunction(id, touchedTile(touch));
    if (events.empty()) return false;
    playFunctionUse(events);
    keepFunctionsInProfile();
    closeSpentFunctions();
    return true;
}

// What the model settled is shown in its order; a bot function's events after FunctionSent wait for
// the delivery to arrive (the turn takes no new action meanwhile: actionInFlight).
void GameMap::playFunctionUse(const LevelEvents& events) {
    for (size_t i = 0; i < events.size(); ++i) {
        const LevelEvent& event = events[i];
        switch (event.kind) {
            case LevelEventKind::FunctionUsed:
                traceFunctionUse(event);
                break;
            case LevelEventKind::NodeBlocked:
                traceEvent("effect " + std::to_string(kBlock) + " node " + tileText(event.tile) + " " +
                           std::to_string(event.value));
                traceCooldown(kBlock);
                if (targetBlock_) targetBlock_->showMarker(geometry().tilePixelCoordinateFromTile(event.tile), event.value);
                if (highlightPath_) highlightPath_->hideMarker(event.tile);
                break;
            case LevelEventKind::FunctionTargetChosen:
                if (highlightPath_) highlightPath_->hideMarker(event.tile);
                break;
            case LevelEventKind::FunctionSent:
                sendFunction(event, LevelEvents(events.begin() + long(i) + 1, events.end()));
                return;
            default:
                break;
        }
    }
}

void GameMap::traceFunctionUse(const LevelEvent& used) {
    profile()->playSoundEffect(constants::kSoundFunctionUse);
    const int id = used.value;
    if (id == kBlock) traceEvent("function-use " + std::to_string(kBlock) + " " + tileText(used.tile));
    if (id != kBlock && id != kTeleport) {
        traceEvent("function-use " + std::to_string(id) + " bot " + std::to_string(security_->botNumber(used.actor)));
        traceCooldown(id);
    }
}

// A block's cooldown line follows its effect line; a bot function's its use.
void GameMap::traceCooldown(int id) {
    const int cooldown = model_->functions().cooldown[size_t(id)];
    if (cooldown > 0) traceEvent("cooldown " + std::to_string(id) + " " + std::to_string(cooldown));
}

// The cube carries the function along the path; its arrival shows the effect. The delivery is never
// asked twice at once (the turn waits for it), but should it be busy the effect still shows, at once.
void GameMap::sendFunction(const LevelEvent& sent, LevelEvents landing) {
    landingFunction_ = sent.value;
    landingBot_ = sent.actor;
    landingEvents_ = std::move(landing);
    landingPending_ = true;
    auto land = [this] { onActionEffectPlayer(tileMap_, landingBot_, landingFunction_); };
    if (!functionAction_ || !functionAction_->showPath(model_->pathToActor(sent.actor), land)) land();
}

bool GameMap::actionInFlight() const {
    return landingPending_ || (functionAction_ && functionAction_->busy()) || security_->turnInFlight() ||
           model_->movePending() || model_->leavingLevel() ||
           model_->mapState() == MapState::FunctionTeleport;
}

// A function without charges, or whose cooldown runs, closes itself.
void GameMap::closeSpentFunctions() {
    for (int id = 0; id < kFunctionCount; ++id)
        if (!model_->functions().charged(id)) endFunction(id, false);
}

// ---- the effects -------------------------------------------------------------------------------------

void GameMap::onActionEffectPlayer(engine::Node* /*node*/, int index, int id) {
    if (!landingPending_) return;
    landingPending_ = false;
    const LevelEvents events = std::move(landingEvents_);
    landingEvents_.clear();
    const int duration = model_->functionDuration(id);
    if (trace::enabled())
        for (const LevelEvent& event : events)
            if (event.kind == LevelEventKind::BotVisionHidden)  // one per bot the effect lands on
                trace::event("effect " + std::to_string(id) + " bot " + std::to_string(security_->botNumber(event.actor)) + " " +
                             std::to_string(id == kPing || id == kDelete ? 0 : duration));
    playSecurityEvents(events);
    if (events.empty()) return;  // the bot was gone: nothing landed
    switch (id) {
        case kVirus:
            consoleMessage(constants::kSystemAlertVirus);
            break;
        case kPing:
            if (const BotState* bot = model_->botState(index)) showPathPing(index, bot->pingTarget);
            consoleMessage(constants::kSystemAlertPing);
            break;
        case kDelete:
            for (const LevelEvent& event : events)
                if (event.kind == LevelEventKind::BotKilled) consoleMessage(constants::kSystemAlertDelete);
            break;
        default:
            break;
    }
}

void GameMap::showPathPing(int botIndex, Vec2 origin) {
    const ActorRecord* bot = model_->actor(botIndex);
    MapConnections* graph = bot ? mapConnections(bot->floor) : nullptr;
    if (!graph) return;
    auto free = std::find_if(pingDrawings_.begin(), pingDrawings_.end(),
                             [](HighlightPathLoad* drawing) { return drawing->enabled(); });
    if (free == pingDrawings_.end()) return;  // all busy: the ping still happens, undrawn
    PATH_INFO path;
    path.tiles = graph->path(bot->tile, origin);
    for (const Vec2 tile : path.tiles) path.positions.push_back(geometry().tilePixelCoordinateFromTile(tile));
    dropPingDrawing(botIndex);
    (*free)->addPathLoad(path);
    (*free)->showPathLoad();
    pingDrawingOfBot_.emplace_back(botIndex, *free);
}

void GameMap::countDownBlockMarkers() {
    if (targetBlock_) targetBlock_->turn();
}

void GameMap::dropPingDrawing(int botIndex) {
    for (auto it = pingDrawingOfBot_.begin(); it != pingDrawingOfBot_.end(); ++it) {
        if (it->first != botIndex) continue;
        it->second->hidePathLoad();
        pingDrawingOfBot_.erase(it);
        return;
    }
}
