// The level world's side of the hacking functions: targeting shows what the level model finds in
// reach, and a touch asks the model to use the function. The model settles the use at once (charge,
// cooldown, targets, effect: game/model/FunctionUse.cpp); this side shows it: the block markers at
// once, a bot function's effect when its delivery cube arrives. The profile keeps the model's charges.

#include "game/functions/FunctionsLayer.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "engine/tilemap/TMXTiledMap.h"
#include "game/core/Constants.h"
#include "game/core/Trace.h"
#include "game/core/UserProfile.h"
#include "game/functions/HighlightPath.h"
#include "game/functions/HighlightPathLoad.h"
#include "game/functions/TargetBlock.h"
#include "game/hud/HudFunctionAction.h"
#include "game/model/BotRules.h"
#include "game/model/FunctionRules.h"
#include "game/model/LevelModel.h"
#include "game/model/MapGeometry.h"
#include "game/world/LevelWorld.h"
#include "game/world/MapConnections.h"

using engine::Vec2;
using namespace function_rules;

namespace {

UserProfile* profile() { return UserProfile::getInstance(); }

void traceEvent(const std::string& line) {
    if (trace::enabled()) trace::event(line);
}

std::string tileText(Vec2 tile) { return std::to_string(int(tile.x)) + "," + std::to_string(int(tile.y)); }

}  // namespace

FunctionsLayer::FunctionsLayer(LevelWorld& world) : world_(world) {}

LevelModel& FunctionsLayer::model() const { return world_.model(); }

bool FunctionsLayer::equippedFunction(int id) const { return model().functions().equips(id); }

Vec2 FunctionsLayer::touchedTile(Vec2 touch) const {
    const engine::TMXTiledMap* map = world_.tileMap();
    return world_.geometry().tileCoordinateFromPixel(touch.x, touch.y, map->getScale(), map->getPosition());
}

Vec2 FunctionsLayer::pixelOfTile(Vec2 tile) const { return world_.geometry().tilePixelCoordinateFromTile(tile); }

// ---- the drawings ------------------------------------------------------------------------------------

void FunctionsLayer::createPingDrawings(engine::TMXTiledMap* tileMap) {
    using namespace functions_layer;
    for (int i = 0; i < kPathLoadHighlightCount; ++i) {
        HighlightPathLoad* drawing = HighlightPathLoad::create();
        if (!drawing) continue;
        tileMap->addChild(drawing, kPathLoadHighlightZ, kPathLoadHighlightFirstTag + i);
        pingDrawings_.push_back(drawing);
    }
}

void FunctionsLayer::createDrawings(engine::TMXTiledMap* tileMap) {
    using namespace functions_layer;
    if ((functionAction_ = HudFunctionAction::create())) tileMap->addChild(functionAction_, kFunctionMarkerZ, kFunctionMarkerTag);
    if ((highlightPath_ = HighlightPath::create())) tileMap->addChild(highlightPath_, kPathHighlightZ, kPathHighlightTag);
    if ((targetBlock_ = TargetBlock::create())) tileMap->addChild(targetBlock_, kBlockTargetZ, kBlockTargetTag);
}

// ---- targeting ---------------------------------------------------------------------------------------

void FunctionsLayer::startFunction(int id, bool fade) {
    if (!validFunction(id)) return;
    if (fade) world_.tacticalViewMap(TacticalMode::Open);
    const int reach = model().functionReach(id);
    if (id == kBlock || id == kTeleport) {
        const std::vector<Vec2> nodes = model().nodeTargets(id, reach);
        traceEvent("function-targets " + std::to_string(id) + " " + std::to_string(nodes.size()));
        if (!nodes.empty()) world_.consoleMessage(constants::kFunctionKeys[id]);
        if (nodes.empty() && id == kBlock) world_.consoleMessage(constants::kFunctionBlockNoTarget);
        if (highlightPath_)
            for (const Vec2 node : nodes) highlightPath_->showMarker(pixelOfTile(node), node);
        return;
    }
    const std::vector<int> bots = model().botTargets(id, reach);
    traceEvent("function-targets " + std::to_string(id) + " " + std::to_string(bots.size()));
    if (bots.empty()) {
        world_.consoleMessage(constants::kFunctionNoTargets);
        return;
    }
    if (highlightPath_) {
        for (int index : bots) highlightPath_->addPath(model().pathToActor(index));
        highlightPath_->showPath();
    }
    world_.consoleMessage(constants::kFunctionKeys[id]);
}

void FunctionsLayer::endFunction(int id, bool fade) {
    if (fade) world_.tacticalViewMap(TacticalMode::Close);
    if (!validFunction(id)) return;
    if (highlightPath_) highlightPath_->hidePath();
    if (id != kBlock && id != kTeleport) model().clearTargets();
}

bool FunctionsLayer::validTeleportLocation(Vec2 touch) {
    return model().functionUsable(kTeleport) && model().validTeleportLocation(touchedTile(touch), teleportTile_);
}

// ---- a use ---------------------------------------------------------------------------------------------

bool FunctionsLayer::selectTarget(int id, Vec2 touch) {
    if (id == kTeleport) return false;
    const LevelEvents events = model().useFunction(id, touchedTile(touch));
    if (events.empty()) return false;
    playFunctionUse(events);
    keepFunctionsInProfile();
    closeSpentFunctions();
    return true;
}

// What the model settled is shown in its order; a bot function's events after FunctionSent wait for
// the delivery to arrive (the turn takes no new action meanwhile: turnInFlight).
void FunctionsLayer::playFunctionUse(const LevelEvents& events) {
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
                if (targetBlock_) targetBlock_->showMarker(pixelOfTile(event.tile), event.value);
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

void FunctionsLayer::traceFunctionUse(const LevelEvent& used) {
    profile()->playSoundEffect(constants::kSoundFunctionUse);
    const int id = used.value;
    if (id == kBlock) traceEvent("function-use " + std::to_string(kBlock) + " " + tileText(used.tile));
    if (id != kBlock && id != kTeleport) {
        traceEvent("function-use " + std::to_string(id) + " bot " + std::to_string(world_.botNumber(used.actor)));
        traceCooldown(id);
    }
}

// A block's cooldown line follows its effect line; a bot function's its use.
void FunctionsLayer::traceCooldown(int id) {
    const int cooldown = model().functions().cooldown[size_t(id)];
    if (cooldown > 0) traceEvent("cooldown " + std::to_string(id) + " " + std::to_string(cooldown));
}

// The cube carries the function along the path; its arrival shows the effect. The delivery is never
// asked twice at once (the turn waits for it), but should it be busy the effect still shows, at once.
void FunctionsLayer::sendFunction(const LevelEvent& sent, LevelEvents landing) {
    landingFunction_ = sent.value;
    landingBot_ = sent.actor;
    landingEvents_ = std::move(landing);
    landingPending_ = true;
    auto land = [this] { onActionEffectPlayer(world_.tileMap(), landingBot_, landingFunction_); };
    if (!functionAction_ || !functionAction_->showPath(model().pathToActor(sent.actor), land)) land();
}

bool FunctionsLayer::turnInFlight() const { return landingPending_ || (functionAction_ && functionAction_->busy()); }

// A function without charges, or whose cooldown runs, closes itself.
void FunctionsLayer::closeSpentFunctions() {
    for (int id = 0; id < kFunctionCount; ++id)
        if (!model().functions().charged(id)) endFunction(id, false);
}

// The profile carries charges across levels; the model is the one to change them while the level
// lives, and the profile keeps what it says (saved with the next save).
void FunctionsLayer::keepFunctionsInProfile() {
    PROFILE_HEADER& header = profile()->header();
    const FunctionLoadout& functions = model().functions();
    std::copy(functions.equipped.begin(), functions.equipped.end(), std::begin(header.equippedFunctions));
    std::copy(functions.uses.begin(), functions.uses.end(), std::begin(header.functionUses));
    std::copy(functions.cooldown.begin(), functions.cooldown.end(), std::begin(header.functionCooldown));
}

// ---- the effects -------------------------------------------------------------------------------------

void FunctionsLayer::onActionEffectPlayer(engine::Node* /*node*/, int index, int id) {
    if (!landingPending_) return;
    landingPending_ = false;
    const LevelEvents events = std::move(landingEvents_);
    landingEvents_.clear();
    traceLanding(id, events);
    world_.playSecurityEvents(events);
    if (events.empty()) return;  // the bot was gone: nothing landed
    switch (id) {
        case kVirus:
            world_.consoleMessage(constants::kSystemAlertVirus);
            break;
        case kPing:
            if (const BotState* bot = model().botState(index)) showPathPing(index, bot->pingTarget);
            world_.consoleMessage(constants::kSystemAlertPing);
            break;
        case kDelete:
            for (const LevelEvent& event : events)
                if (event.kind == LevelEventKind::BotKilled) world_.consoleMessage(constants::kSystemAlertDelete);
            break;
        default:
            break;
    }
}

// One effect line per bot the effect lands on (each loses its cone).
void FunctionsLayer::traceLanding(int id, const LevelEvents& events) {
    if (!trace::enabled()) return;
    const int duration = model().functionDuration(id);
    for (const LevelEvent& event : events)
        if (event.kind == LevelEventKind::BotVisionHidden)
            trace::event("effect " + std::to_string(id) + " bot " + std::to_string(world_.botNumber(event.actor)) + " " +
                         std::to_string(id == kPing || id == kDelete ? 0 : duration));
}

void FunctionsLayer::showPathPing(int botIndex, Vec2 origin) {
    const ActorRecord* bot = model().actor(botIndex);
    MapConnections* graph = bot ? world_.mapConnections(bot->floor) : nullptr;
    if (!graph) return;
    auto free = std::find_if(pingDrawings_.begin(), pingDrawings_.end(),
                             [](HighlightPathLoad* drawing) { return drawing->enabled(); });
    if (free == pingDrawings_.end()) return;  // all busy: the ping still happens, undrawn
    PATH_INFO path;
    path.tiles = graph->path(bot->tile, origin);
    for (const Vec2 tile : path.tiles) path.positions.push_back(pixelOfTile(tile));
    dropPingDrawing(botIndex);
    (*free)->addPathLoad(path);
    (*free)->showPathLoad();
    pingDrawingOfBot_.emplace_back(botIndex, *free);
}

void FunctionsLayer::countDownBlockMarkers() {
    if (targetBlock_) targetBlock_->turn();
}

void FunctionsLayer::dropPingDrawing(int botIndex) {
    for (auto it = pingDrawingOfBot_.begin(); it != pingDrawingOfBot_.end(); ++it) {
        if (it->first != botIndex) continue;
        it->second->hidePathLoad();
        pingDrawingOfBot_.erase(it);
        return;
    }
}
