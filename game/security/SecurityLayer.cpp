// The level world's security layer: the model decides (game/model/SecurityTurn.cpp) and
// these steps show what it reports, each phase starting when the animations of the one before have
// ended: the detection phase waits for the red cones' blinking, the move phase for the bots' walks;
// then the turn loop hears that the turn is over, and the bots look once more.

#include "game/security/SecurityLayer.h"

#include <string>

#include "engine/base/Log.h"
#include "game/core/Constants.h"
#include "game/core/LocalizationManager.h"
#include "game/core/Trace.h"
#include "game/core/UserProfile.h"
#include "game/hud/HudVisionBots.h"
#include "game/world/GameMapDelegate.h"
#include "game/world/LevelWorld.h"
#include "game/world/LibHelper.h"
#include "game/world/Player.h"
#include "game/model/BotRules.h"
#include "game/security/Bot.h"
#include "game/world/MapObjects.h"

using engine::Vec2;
using K = LevelEventKind;

namespace {

namespace console_key {
constexpr const char* kVision = "system_alert_vision";
constexpr const char* kCrash = "system_alert_crash";
constexpr const char* kBlock = "system_alert_block";
constexpr const char* kStalled = "DDOS_attack";
constexpr const char* kLootLost = "function_loot_lost";
}  // namespace console_key

void playSound(const char* path) { UserProfile::getInstance()->playSoundEffect(path); }

std::string tileText(Vec2 tile) { return std::to_string(int(tile.x)) + "," + std::to_string(int(tile.y)); }

void traceEvent(const std::string& line) {
    if (trace::enabled()) trace::event(line);
}

}  // namespace

/// The actor at an index when it is of kind T, else null.
template <class T>
T* SecurityLayer::actorOf(int index) const {
    // An index below zero or past the end gives null, and so does an actor of another class, so
    // callers test the result and not the index.
    return index >= 0 && index < int(world_.actors().size()) ? dynamic_cast<T*>(world_.actors()[size_t(index)]) : nullptr;
}

SecurityLayer::SecurityLayer(LevelWorld& world) : world_(world) {}

LevelModel& SecurityLayer::model() const { return world_.model(); }

// The held callback marks a turn from processIA until the last walk ends, covering moments when
// both counters are zero. A turn started with an empty callback shows through the counters alone.
bool SecurityLayer::turnInFlight() const { return pendingBotMoves_ > 0 || pendingVisionAlerts_ > 0 || bool(securityCallback_); }

Bot* SecurityLayer::botAt(int index) const { return actorOf<Bot>(index); }

// A bot's place in the model's bot list, used in trace lines, as opposed to its actor index. With
// bots at actors 4 and 9, index 9 gives 1 and index 5 gives -1.
int SecurityLayer::botNumber(int index) const {
    const std::vector<int>& bots = model().botIndices();
    for (size_t k = 0; k < bots.size(); ++k)
        if (bots[k] == index) return int(k);
    return -1;
}

// ---- the phases -----------------------------------------------------------------------------------

void SecurityLayer::processIA(Callback callback) {
    // Start a turn when turnInFlight() is false: a callback still held would be replaced without
    // running, and the count reset under walks in progress.
    securityCallback_ = std::move(callback);
    pendingBotMoves_ = 0;
    traceEvent("security-turn " + std::to_string(++securityTurns_));
    botsVisionDetect();
}

// The node graphs count their blocks down in the model's detection phase; the block markers with them.
void SecurityLayer::botsVisionDetect() {
    const LevelEvents events = model().botsVisionDetect();
    world_.countDownBlockMarkers();
    pendingVisionAlerts_ = 0;
    // An alert may report its end while the events are still being played. The flag keeps
    // onVisionBotsEnded from starting the move phase inside that loop; the check after the loop
    // does it instead. If two alerts are still blinking by then, the end of the second starts it.
    detecting_ = true;
    playSecurityEvents(events);
    detecting_ = false;
    if (pendingVisionAlerts_ == 0) processIATurn();
}

void SecurityLayer::onVisionBotsEnded() {
    if (pendingVisionAlerts_ > 0) --pendingVisionAlerts_;
    if (pendingVisionAlerts_ == 0 && !detecting_) processIATurn();
}

void SecurityLayer::processIATurn() {
    const LevelEvents events = model().processIATurn();
    playSecurityEvents(events);
    // No walk means no callback to wait for, so the phase is closed directly.
    if (pendingBotMoves_ == 0) onIAMoveEnded();
}

// Serves both as a walk's callback and as the direct call when nobody walked, hence the test
// before counting down. Three walks take the count through 3, 2, 1 and 0, and the turn ends at 0.
void SecurityLayer::onIAMoveEnded() {
    if (pendingBotMoves_ > 0) --pendingBotMoves_;
    if (pendingBotMoves_ > 0) return;
    // The turn loop hears of the end first; the after-move look then runs in its own turn.
    Callback callback = std::move(securityCallback_);
    // Cleared before the call so that turnInFlight() no longer sees it and the callback may store
    // a new one.
    securityCallback_ = nullptr;
    if (callback) callback();
    showBotsVision();
}

// detecting_ is false here, so alerts shown by this look hold nothing up.
void SecurityLayer::showBotsVision() { playSecurityEvents(model().showBotsVision()); }

// ---- what the events show -------------------------------------------------------------------------

void SecurityLayer::playSecurityEvents(const LevelEvents& events) {
    // Some events make sense beside the one before them, so that one goes along as the cause. The
    // first of a batch has none, and causes do not carry over between batches.
    for (size_t i = 0; i < events.size(); ++i) playSecurityEvent(events[i], i > 0 ? &events[i - 1] : nullptr);
}

// The model has raised the alert already; the scene only hears of it to show it.
void SecurityLayer::raiseAlert(int amount) {
    // Amounts add up while no delegate is set: 2 and then 3 are told later as one rise of 5.
    if (world_.getDelegate())
        world_.getDelegate()->onIncreaseAlertDelegate(amount);
    else
        deferredAlert_ += amount;  // the level scene is not listening yet: the first update tells it
}

// While deferred, just the latest type is held. tellDeferredOutcome takes a negative value as
// none, so types must be zero or more.
void SecurityLayer::loseAttempt(int type) {
    if (world_.getDelegate())
        world_.getDelegate()->onAttemptLostDelegate(type);
    else
        deferredDefeat_ = type;
}

// Harmless to call repeatedly: it waits for a delegate, and each value is cleared before it is
// told, so a call back into this method cannot tell it twice. The alert goes before the defeat.
void SecurityLayer::tellDeferredOutcome() {
    if (!world_.getDelegate()) return;
    if (deferredAlert_ > 0) {
        const int amount = deferredAlert_;
        deferredAlert_ = 0;
        world_.getDelegate()->onIncreaseAlertDelegate(amount);
    }
    if (deferredDefeat_ >= 0) {
        const int type = deferredDefeat_;
        deferredDefeat_ = -1;
        world_.getDelegate()->onAttemptLostDelegate(type);
    }
}

// bot is null when the actor is no Bot, and number is then -1; cases that need the bot test for
// it, while sounds and traces may go ahead without one. The meaning of event.value changes with
// the kind: a direction, an amount, an effect, a number of turns or an actor index.
void SecurityLayer::playSecurityEvent(const LevelEvent& event, const LevelEvent* cause) {
    Bot* bot = botAt(event.actor);
    const std::string number = std::to_string(botNumber(event.actor));
    auto console = [this](const char* key) { world_.consoleMessage(key); };
    switch (event.kind) {
        case K::BotWalks:
            // Left before the count goes up: a walk that never starts would never end, and the
            // turn would wait for it forever.
            if (!bot) break;
            traceEvent("bot-tile " + number + " " + tileText(event.tile) + " floor " + std::to_string(bot->floor()));
            ++pendingBotMoves_;
            bot->walk(LibHelper::getInstance()->tilePixelCoordinateFromTile(event.tile),
                      static_cast<Direction>(event.value), [this] { onIAMoveEnded(); });
            break;
        case K::BotsWalk:
            playSound(constants::kSoundMove);
            break;
        case K::AvatarKilled:
            traceEvent("avatar-dies " + tileText(event.tile));
            if (Player* avatar = world_.player()) avatar->kill();
            break;
        case K::BotBlocked:
            traceEvent("bot-blocked " + number);
            playSound(constants::kSoundBotBlocked);
            break;
        case K::AvatarSeen:
            traceEvent("bot-seen " + number);
            playSound(constants::kSoundBotDetected);
            break;
        case K::AvatarLost:
            traceEvent("bot-lost " + number);
            playSound(constants::kSoundBotLost);
            break;
        case K::CrashedBotSeen:
            // Here event.value is the actor index of the crashed bot, turned into a bot number for
            // the trace.
            traceEvent("bot-crash-seen " + number + " " + std::to_string(botNumber(event.value)));
            playSound(constants::kSoundBotMalfunction);
            break;
        case K::AlertRaised:
            traceEvent("alert +" + std::to_string(event.value) + " " + std::to_string(event.total));
            // The console names what raised it: the event just before.
            raiseAlert(event.value);
            // An alert with another cause still reaches the scene but prints no console line.
            if (cause && cause->kind == K::AvatarSeen) console(console_key::kVision);
            if (cause && cause->kind == K::CrashedBotSeen) console(console_key::kCrash);
            if (cause && cause->kind == K::BotBlocked) console(console_key::kBlock);
            break;
        case K::AttemptLost:
            loseAttempt(event.value);
            break;
        case K::BotVisionsHidden:
            if (vision_) vision_->hideVisions();
            break;
        case K::BotVisionHidden:
            if (vision_) vision_->hideVision(event.tile);
            break;
        case K::BotVisionShown:
            if (vision_ && bot)
                vision_->showVision(bot->direction(), LibHelper::getInstance()->tilePixelCoordinateFromTile(event.tile),
                                    event.tile, event.value);
            break;
        case K::BotVisionAlert:
        case K::BotVisionAlertBlinking: {
            // Without cones or a bot nothing would report back, so this leaves before counting and
            // the move phase does not wait.
            if (!vision_ || !bot) break;
            // Only the detection phase waits for the alert to be shown.
            Callback done;
            if (detecting_) {
                ++pendingVisionAlerts_;
                done = [this] { onVisionBotsEnded(); };
            }
            vision_->showVisionAlert(bot->direction(), LibHelper::getInstance()->tilePixelCoordinateFromTile(event.tile),
                                     event.tile, event.value, event.kind == K::BotVisionAlertBlinking,
                                     std::move(done));
            break;
        }
        // The 0.1 s slide is not counted in pendingBotMoves_, so the turn may end while it runs.
        case K::BotPlaced:
            if (bot) bot->placeInTile();
            break;
        case K::BotRecovered:
            if (bot) bot->recover();
            break;
        case K::BotCrashed:
            if (bot) bot->crash();
            break;
        case K::BotAffected:
            // Other effects make no sound here; the counter is left to BotEffectTurns.
            if (event.value == bot_rules::kEffectCrash || event.value == bot_rules::kEffectVirus)
                playSound(constants::kSoundBotAffected);
            break;
        // event.value is the number of turns, the cause's value the effect. Right after
        // BotAffected for actor 4, a value of 3 shows that effect for 3 turns; after another kind
        // of event, or for another actor, nothing is shown.
        case K::BotEffectTurns:
            // The effect is the one the event before applied.
            if (bot && cause && cause->kind == K::BotAffected && cause->actor == event.actor)
                bot->showEffect(cause->value, event.value);
            break;
        case K::BotTurnStarted:
            if (bot) bot->tickEffects();
            break;
        case K::BotKilled:
            world_.dropPingDrawing(event.actor);
            // A bot killed midway through a walk runs that walk's callback in here, so the move
            // count comes down without waiting for the animation.
            if (bot) bot->kill();
            if (vision_) vision_->hideVision(event.tile);
            playSound(constants::kSoundPlayerDeath);
            break;
        case K::BotTurned:
            // Redraws the body and the arrow from the bot's present direction, so the turn itself
            // carries no direction in the event.
            if (bot) bot->idle();
            break;
        case K::BotAlerted:
            if (bot) bot->alert();
            playSound(constants::kSoundBotAlert);
            break;
        case K::BotSecuresMarker:
            playSound(constants::kSoundBotSecure);
            break;
        case K::BotPingStarted:
            if (bot) bot->startPing(event.tile);
            break;
        case K::BotPingMarkerHidden:
            if (bot) bot->hidePingMarker();
            break;
        case K::SecurityStalled:
            console(console_key::kStalled);
            break;
        case K::TurnSkipTaken:
            traceEvent("turn-skip " + std::to_string(model().securityTurnsToSkip()));
            playSound(constants::kSoundDDOS);
            if (auto* skip = actorOf<TurnSkip>(event.actor)) skip->taken();
            break;
        case K::SwitchToggled:
            if (auto* alertSwitch = actorOf<AlertSwitch>(event.actor)) alertSwitch->turn(event.value != 0);
            break;
        case K::SwitchAlert:
            traceEvent("alert-switch");
            playSound(constants::kSoundSwitch);
            if (auto* alertSwitch = actorOf<AlertSwitch>(event.actor)) alertSwitch->alert();
            break;
        case K::LootSpawned:
            playSound(constants::kSoundLootOn);
            if (auto* loot = actorOf<LootTurn>(event.actor)) loot->spawn(event.value);
            break;
        case K::LootTicked:
            if (auto* loot = actorOf<LootTurn>(event.actor)) loot->tick(event.value);
            break;
        case K::LootCollected:
            // Without a loot record just the trace line is left out; the sound and the collection
            // still follow. The trace names the actor by its id, not its index.
            if (const LOOT_INFO* loot = model().lootInfo(event.actor))
                traceEvent("loot " + std::to_string(world_.actorId(event.actor)) + " " + std::to_string(loot->lootType) + " " +
                           std::to_string(loot->total));
            playSound(constants::kSoundPickup2);
            if (auto* loot = actorOf<LootTurn>(event.actor)) loot->collect();
            break;
        case K::LootLost:
            playSound(constants::kSoundLootOff);
            console(console_key::kLootLost);
            if (auto* loot = actorOf<LootTurn>(event.actor)) loot->lose();
            break;
        case K::BotPingHighlightDropped:
            world_.dropPingDrawing(event.actor);
            break;
        // Kinds with nothing to show or play in this layer are passed over.
        default:
            break;
    }
}
