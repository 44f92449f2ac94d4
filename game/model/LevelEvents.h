#pragma once
// What a rule of the level model reports: one event per thing that happened, in the order the scene
// must show it (sounds, animations and callbacks follow this order). Events are plain values, so a
// test, a benchmark or a solver can read them without a scene.

#include <vector>

#include "engine/base/Types.h"

enum class LevelEventKind {
    MoveTutorialDismissed,   // the first move of the first level hides the movement tutorial
    AvatarWalks,             // the avatar walks to `tile` (its record already stands there)
    BotKilled,               // the avatar walked onto bot `actor`
    CameraFollows,           // the view travels to `tile` (a move onto a tile that is not locked)
    InteractChanged,         // actor `actor` became touchable (value 1) or not (value 0)
    LootCollected,           // loot `actor` was picked up
    LootLost,                // loot `actor` expired before it was picked up
    KeyCollected,            // server hub key `actor` was picked up; value: its id
    ExitReached,             // the avatar stands on the exit; value: the exit's type (its gid)
    TeleportPadActivated,    // pad `actor` shows its particles
    TeleportPadDeactivated,  // pad `actor` stops them
    TeleportStarted,         // the avatar vanishes from pad `actor` towards `tile` on floor `value`
    AvatarAppears,           // the avatar reappears where it was sent
    TurnContinues,           // the avatar's action is over: the turn goes on
};

struct LevelEvent {
    LevelEvent(LevelEventKind kind, int actor = -1, engine::Vec2 tile = {}, int value = 0)
        : kind(kind), actor(actor), tile(tile), value(value) {}

    LevelEventKind kind;
    int actor = -1;     // index in the model's actor list
    engine::Vec2 tile;  // where, for events that name a tile
    int value = 0;

    bool operator==(const LevelEvent& other) const {
        return kind == other.kind && actor == other.actor && tile == other.tile && value == other.value;
    }
};

using LevelEvents = std::vector<LevelEvent>;
