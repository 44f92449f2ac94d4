#pragma once
// What a rule of the level model reports: one event per thing that happened, in the order the scene
// must show it (sounds, animations and callbacks follow this order). Events are plain values, so a
// test, a benchmark or a solver can read them without a scene.

#include <cstdint>
#include <vector>

#include "engine/base/Types.h"

enum class LevelEventKind : uint8_t {
    MoveTutorialDismissed,   // the first move of the first level hides the movement tutorial
    AvatarWalks,             // the avatar walks to `tile` (its record already stands there)
    BotKilled,               // bot `actor` is destroyed (the avatar walked onto it, or the delete function)
    CameraFollows,           // the view travels to `tile` (a move onto a tile that is not locked)
    InteractChanged,         // actor `actor` became touchable (value 1) or not (value 0)
    LootCollected,           // loot `actor` was picked up
    LootLost,                // loot `actor` expired before it was picked up
    KeyCollected,            // server hub key `actor` was picked up; value: its id
    ServerTaken,             // server `actor` was hacked: it is no longer offered
    HubShapeLit,             // hub `actor` lights the shape of key `value` (1 diamond, 2 pyramid, 3 cube)
    ExitReached,             // the avatar stands on the exit; value: the exit's type (its gid)
    TeleportPadActivated,    // pad `actor` shows its particles
    TeleportPadDeactivated,  // pad `actor` stops them
    TeleportStarted,         // the avatar vanishes from pad `actor` towards `tile` on floor `value`
    AvatarAppears,           // the avatar reappears where it was sent
    TurnContinues,           // the avatar's action is over: the turn goes on
    // Security bots (the bot is `actor`).
    BotWalks,                 // it walks to `tile` facing direction `value` (its record already stands there)
    BotPingMarkerHidden,      // its ping marker goes
    BotSecuresMarker,         // it reached the ping marker without having seen the avatar
    BotPingHighlightDropped,  // the drawing of its ping path goes
    BotRecovered,             // its crash is over: the idle body again
    BotPlaced,                // it takes its place for rank `value` on its node at once
    BotAlerted,               // a ping alerts it (its alert animation and sound)
    BotPingStarted,           // it sets out for the marker on `tile`
    BotTurned,                // it turned where it stands (toward the avatar)
    BotAffected,              // effect `value` (0 crash, 1 ping, 2 virus) was applied to it
    BotEffectTurns,           // ... for `value` turns (its counter bar; always right after BotAffected)
    BotTurnStarted,           // its own turn of the security turn begins: its effect counters count one
    BotCrashed,               // it shows its crash body
    // The security turn.
    BotVisionsHidden,         // every vision cone goes
    BotVisionHidden,          // the cone of `actor` goes
    BotVisionShown,           // `actor` draws its cone from `tile` over `value` nodes
    BotVisionAlert,           // ... and it saw something (the alert animation; the turn waits for it)
    BotVisionAlertBlinking,   // the same, blinking first: the bot saw nothing at its test before
    AvatarSeen,               // `actor` newly sees the avatar (an AlertRaised follows)
    AvatarLost,               // `actor` no longer sees the avatar
    CrashedBotSeen,           // `actor` sees crashed bot `value`
    BotBlocked,               // `actor` was refused by a blocked node (reported once per episode)
    BotsWalk,                 // at least one bot walks this turn
    AvatarKilled,             // a bot's step landed on the avatar's node `tile`
    AlertRaised,              // the alert rises by `value` to `total` (for what the event before it says)
    AttemptLost,              // the attempt is lost: `value` 0 caught, 1 the alert filled up
    // Functions.
    FunctionUsed,            // function `value` was used (a charge spent, its cooldown started): on
                             // node `tile` (block), or towards bot `actor` (the bot functions)
    NodeBlocked,             // node `tile` of the avatar's floor is blocked for `value` security turns
    FunctionTargetChosen,    // the touch chose bot `actor` for the function being used
    FunctionSent,            // the delivery of function `value` sets out for bot `actor`: the events
                             // after it are what it does when it arrives
    FunctionLanded,          // function `value` reached bot `actor`; the effects on the bots follow
    // Map objects.
    LootTicked,              // loot `actor` has `value` moves left (its timer pip goes)
    LootSpawned,             // loot `actor` appears with `value` moves on its timer
    SwitchToggled,           // alert switch `actor` turned red (value 1) or green (value 0)
    SwitchAlert,             // the avatar stepped on red switch `actor` (an AlertRaised follows)
    TurnSkipTaken,           // the avatar took turn skip `actor`: the next security turn is skipped
    SecurityStalled,         // the skip's attack: every bot crashed for two turns (BotAffected each)
    FunctionPickedUp,        // the avatar took function pickup `actor` on `tile` (after the turn went on)
};

struct LevelEvent {
    LevelEvent(LevelEventKind kind, int actor = -1, engine::Vec2 tile = {}, int value = 0, int total = 0)
        : kind(kind), total(static_cast<int16_t>(total)), actor(actor), tile(tile), value(value) {}

    // Laid out to keep an event at 20 bytes: the rules return many of them on every move.
    LevelEventKind kind;
    int16_t total = 0;  // a small running total after the event (the alert, 0..10, for AlertRaised)
    int actor = -1;     // index in the model's actor list
    engine::Vec2 tile;  // where, for events that name a tile
    int value = 0;

    bool operator==(const LevelEvent& other) const {
        return kind == other.kind && actor == other.actor && tile == other.tile && value == other.value &&
               total == other.total;
    }
};

static_assert(sizeof(LevelEvent) == 20, "a level event stays small");

using LevelEvents = std::vector<LevelEvent>;

/// The kind's name as written above, for tests, tools and diagnostics.
const char* levelEventName(LevelEventKind kind);
