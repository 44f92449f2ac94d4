/*
 * Turns scripted level lines into touches and key presses on whatever level is running. The
 * callbacks that install registers look the level up afresh each time they are called, so no
 * pointer to a level outlives its scene here. A turn line goes through answerTurn, which settles
 * whether it must wait or can never play, then hands it to hackingDrag or playersLine. These fill
 * the caller's event list with frames counted from the line's own frame, and their answer says
 * whether the line is done, waits, fails or needs another round.
 */
#include "game/app/ScriptTargets.h"

#include <string>

#include "engine/app/Application.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "game/level/GameMap.h"
#include "game/minigame/ServerCode.h"
#include "game/minigame/ServerInterface.h"
#include "game/model/Minigame.h"
#include "game/turn/GameMapMoves.h"
#include "game/turn/Gameplay.h"

namespace script_targets {

namespace {

using engine::InputEvent;
using engine::TurnAnswer;
using engine::Vec2;
using Kind = InputEvent::Kind;

// A scripted drag into a hacking slot: this many moves between its down and its up, a frame each.
constexpr int kDragMoves = 4;
// Grid tiles this close below the wrap line are left alone: they could wrap while dragged.
constexpr float kDragTopMargin = 60.f;
// The keys that press the HUD's function slots, by slot.
constexpr const char* kSlotKeys[] = {"1", "2", "3"};

/// The level layer of the running scene, when that scene is a level with its world and moves.
Gameplay* runningLevel() {
    // Looks only at the scene's direct children. A level counts once it has both its map and its
    // moves, which is why the callers below use gameMap() and moves() without testing them.
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return nullptr;
    for (engine::Node* child : scene->getChildren()) {
        auto* level = dynamic_cast<Gameplay*>(child);
        if (level && level->gameMap() && level->moves()) return level;
    }
    return nullptr;
}

// The upper bounds are exclusive: on a map 20 tiles wide, x 19 is on the map and x 20 is not.
bool onMap(const GameMap& map, Vec2 tile) {
    if (!map.tileMap()) return false;
    const engine::Size& size = map.tileMap()->getMapSize();
    return tile.x >= 0.f && tile.y >= 0.f && tile.x < size.width && tile.y < size.height;
}

// On false the output point is left untouched, so callers must test the result before using it.
bool tileScreenPoint(int x, int y, Vec2& screenPoint) {
    const Gameplay* level = runningLevel();
    if (!level || !onMap(*level->gameMap(), {float(x), float(y)})) return false;
    screenPoint = level->gameMap()->screenPointOfTile({float(x), float(y)});
    return true;
}

bool avatarScreenPoint(Vec2& screenPoint) {
    const Gameplay* level = runningLevel();
    if (!level) return false;
    screenPoint = level->moves()->avatarScreenPoint();
    return true;
}

// ---- when a turn line plays ---------------------------------------------------------------------

bool levelOver(const Gameplay& level) {
    return level.state() == TurnState::LevelCompleted || level.gameMap()->model().leavingLevel();
}

/// A screen point found now is still the same tile's on the next frames: no zoom or pan under way.
bool cameraStill(const GameMap& map) { return map.tileMap() && map.tileMap()->getNumberOfRunningActions() == 0; }

bool playersTurn(const Gameplay& level) {
    const TurnState state = level.state();
    const MapState map = level.gameMap()->model().mapState();
    // A selected function or the tactical view still counts as the player's turn, so a later line
    // can tap the target of a function chosen by an earlier one.
    const bool choosing = state == TurnState::PlayerTurn || state == TurnState::FunctionSelected ||
                          state == TurnState::TacticalView;
    return choosing && !level.gameMap()->actionInFlight() && (map == MapState::Play || map == MapState::MoveTutorial) &&
           cameraStill(*level.gameMap());
}

// ---- what a turn line becomes -------------------------------------------------------------------

InputEvent keyEvent(const InputEvent& line, const std::string& key) {
    InputEvent event;
    event.frame = line.frame;
    event.kind = Kind::Key;
    event.key = key;
    return event;
}

/// The tile of the bot, server or hub a line names; false when the level has none such.
bool namedActorTile(const LevelModel& model, const InputEvent& line, Vec2& tile) {
    const ActorRecord* actor = nullptr;
    if (line.kind == Kind::Bot) {
        const std::vector<int>& bots = model.botIndices();
        // A bot's id is its position in botIndices(), not the id stored in its record. A negative
        // id becomes a huge size_t and so fails the bounds test.
        if (size_t(line.id) < bots.size()) actor = model.actor(bots[size_t(line.id)]);
    } else {
        const int tag = line.kind == Kind::Server ? ActorTag::kServer : ActorTag::kServerHub;
        // Servers and hubs are matched by tag as well as id, since the two kinds may share an id.
        // The loop runs to the end, so the last match wins.
        for (const ActorRecord& candidate : model.actors())
            if (candidate.tag == tag && candidate.id == line.id) actor = &candidate;
    }
    if (actor) tile = actor->tile;
    return actor != nullptr;
}

TurnAnswer tapTile(const GameMap& map, const InputEvent& line, Vec2 tile, std::vector<InputEvent>& events) {
    if (!onMap(map, tile)) return TurnAnswer::Never;
    // The screen point is computed once for the whole touch, so it relies on playersTurn having
    // found the camera still.
    events = engine::touchesForNode(line, map.screenPointOfTile(tile));
    return TurnAnswer::Play;
}

TurnAnswer pressFunction(const Gameplay& level, const InputEvent& line, std::vector<InputEvent>& events) {
    const function_rules::FunctionLoadout& functions = level.gameMap()->model().functions();
    for (int slot = 0; slot < function_rules::kSlots; ++slot) {
        // The line names a function, not a slot, so the key depends on the loadout: a function
        // held in slot 1 is pressed with "2". If two slots held it, the first would be used.
        if (functions.slotFunction(slot) != line.id) continue;
        events = {keyEvent(line, kSlotKeys[slot])};
        return TurnAnswer::Play;
    }
    return TurnAnswer::Never;
}

TurnAnswer playersLine(const Gameplay& level, const InputEvent& line, std::vector<InputEvent>& events) {
    const GameMap& map = *level.gameMap();
    Vec2 tile;
    switch (line.kind) {
        case Kind::Node: return tapTile(map, line, {float(line.tileX), float(line.tileY)}, events);
        case Kind::Swipe: events = engine::touchesForSwipe(line, level.moves()->avatarScreenPoint()); return TurnAnswer::Play;
        case Kind::Key: events = {keyEvent(line, line.key)}; return TurnAnswer::Play;
        case Kind::Function: return pressFunction(level, line, events);
        case Kind::Bot:
        case Kind::Server:
        case Kind::Hub:
            return namedActorTile(map.model(), line, tile) ? tapTile(map, line, tile, events) : TurnAnswer::Never;
        default: return TurnAnswer::Never;
    }
}

// ---- the hacking screen ---------------------------------------------------------------------------

/// A grid tile in reach that shows the code `slot` wants; -1 when none is.
int tileFor(const Minigame& game, int slot) {
    // Several tiles may show the same code; the lowest index within reach is taken.
    for (int i = 0; i < minigame_rules::kGridTiles; ++i)
        if (game.tileCode(i) == game.targetCode(slot) &&
            game.tilePosition(i).y < minigame_rules::kWrapAboveY - kDragTopMargin)
            return i;
    return -1;
}

int firstOpenSlot(const Minigame& game) {
    for (int slot = 0; slot < minigame_rules::kSlots; ++slot)
        if (!game.locked(slot)) return slot;
    return -1;
}

std::vector<InputEvent> drag(const InputEvent& line, Vec2 from, Vec2 to) {
    std::vector<InputEvent> touches;
    const auto touch = [&](Kind kind, long later, Vec2 point) {
        InputEvent event;
        event.frame = line.frame + later;
        event.kind = kind;
        event.point = point;
        touches.push_back(event);
    };
    // For a line at frame 100 the touch goes down at 100, moves at 101 to 104 through 25, 50, 75
    // and 100 percent of the way, and lifts at 105. The last move already rests on the target
    // before the release.
    touch(Kind::Down, 0, from);
    for (int i = 1; i <= kDragMoves; ++i) touch(Kind::Move, i, from + (to - from) * (float(i) / float(kDragMoves)));
    touch(Kind::Up, kDragMoves + 1, to);
    return touches;
}

/// One drag towards winning the open hacking game; Play once it is won, Never once it is lost.
TurnAnswer hackingDrag(const GameMap& map, const InputEvent& line, std::vector<InputEvent>& events) {
    const ServerInterface* screen = map.hackingScreen();
    if (!screen) return TurnAnswer::Wait;
    const MinigameState state = screen->game().state();
    // The outcome is tested before the map state, so a won or lost game is still reported when the
    // map is no longer in its hacking state.
    if (state == MinigameState::Hacked) return TurnAnswer::Play;
    if (state == MinigameState::Failed || state == MinigameState::Failing) return TurnAnswer::Never;
    if (map.model().mapState() != MapState::HackingScreen || state != MinigameState::Playing) return TurnAnswer::Wait;
    const int slot = firstOpenSlot(screen->game());
    // With no open slot, tileFor is skipped, so it is never asked about slot -1. That case and a
    // wanted code out of reach both end in Wait.
    const int tile = slot < 0 ? -1 : tileFor(screen->game(), slot);
    if (tile < 0) return TurnAnswer::Wait;
    events = drag(line, gridTilePoint(*screen, tile), slotDropPoint(*screen, slot));
    // One call makes one drag; slot and tile are chosen anew on the next, from the grid as it then
    // stands.
    return TurnAnswer::Again;
}

}  // namespace

engine::Vec2 gridTilePoint(const ServerInterface& screen, int index) {
    const engine::Node* tile = screen.gridTile(index);
    // A node's position is in its parent's space, so the parent does the conversion. The index
    // must name an existing tile.
    return tile->getParent()->convertToWorldSpace(tile->getPosition());
}

engine::Vec2 slotDropPoint(const ServerInterface& screen, int slot) {
    // Slots count from 0 here but from 1 in the node names: slot 0 looks for the prefix followed
    // by "1".
    const engine::Node* node = screen.child(server_interface::kGatheredSlotPrefix + std::to_string(slot + 1));
    const engine::Vec2 corner = node && node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition())
                                                  : screen.convertToWorldSpace(engine::Vec2());
    // The centre offset is added in the screen's own space, then converted back, so any scaling of
    // the screen applies to it too. Without a slot node, the offset counts from the screen's
    // origin.
    return screen.convertToWorldSpace(screen.convertToNodeSpace(corner) +
                                      engine::Vec2(minigame_rules::kSlotCentreX, minigame_rules::kSlotCentreY));
}

TurnAnswer answerTurn(const Gameplay* level, const InputEvent& line, std::vector<InputEvent>& events) {
    if (!level) return TurnAnswer::Wait;
    // Must come before the turn test: a finished level would otherwise answer Wait for ever.
    if (levelOver(*level)) return TurnAnswer::Never;
    if (line.kind == Kind::Hack) return hackingDrag(*level->gameMap(), line, events);
    return playersTurn(*level) ? playersLine(*level, line, events) : TurnAnswer::Wait;
}

void install() {
    engine::Application* app = engine::Application::getInstance();
    app->setScriptTargets(tileScreenPoint, avatarScreenPoint);
    app->setScriptTurns([](const InputEvent& line, std::vector<InputEvent>& events) {
        return answerTurn(runningLevel(), line, events);
    });
}

}  // namespace script_targets
