#pragma once
// The level world's interaction state and the one place where it changes. The numbers are fixed
// (the level scene and the windows read them), so each state carries its value.

enum class MapState : int {
    Play = 0,              // normal play
    HackingScreen = 1,     // the server hacking screen is open
    HubReady = 2,          // a ready server hub was touched; its action starts on the next frame
    HubAction = 3,         // a hub's action is running
    ServerAction = 4,      // a hacked server's action is running
    MoveTutorial = 6,      // first level: the movement tutorial is shown until the first move
    Debrief = 7,           // the debrief is shown
    Completing = 8,        // the level is being completed
    Loading = 9,           // waiting for the avatar to appear
    FunctionTeleport = 10  // the avatar is teleporting by the teleport function
};

enum class MapEvent {
    AvatarAppeared,            // the avatar finished appearing on a level without the movement tutorial
    AvatarAppearedWithHint,    // ... on the first level: the movement tutorial is shown
    MoveStarted,               // the avatar starts a move (the movement tutorial goes)
    ServerScreenOpened,        // a server was touched: the hacking screen opens
    ServerHacked,              // the hacking screen reports hacked: the server's action runs
    ServerHackFailed,          // ... reports failed
    HubTouched,                // a ready hub was touched
    HubActionStarted,          // the next frame: its action runs
    ActionEnded,               // a server's or hub's action is over
    FunctionTeleportStarted,
    TeleportEnded,             // the avatar has reappeared after a teleport
    DebriefShown,
    DebriefFinished,
};

/// The state after an event; events that do not apply in a state leave it unchanged.
MapState nextMapState(MapState state, MapEvent event);
