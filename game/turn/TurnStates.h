#pragma once
// The level scene's turn state (Gameplay). The level world's interaction state is MapState
// (game/level/GameMap.h). The numbers are fixed, so each enumerator carries its value.

enum class TurnState {
    PlayerTurn = 0,         // waiting for a touch, a swipe, a key or a button
    PlayerActionEnded = 1,  // the security turn starts on the next frame
    SecurityTurn = 2,       // the bots are acting
    PlayerMoving = 3,       // the avatar is walking (or teleporting)
    Paused = 4,             // the pause window is shown
    PlayerDead = 5,         // the defeat window is coming
    FunctionSelected = 6,   // a function waits for its target
    TacticalView = 7,       // tactical mode without a selected function
    LevelScreen = 8,        // a level-world screen is open (server hacking, hub action)
    Leaving = 10,           // the scene is being replaced
    LevelCompleted = 11,    // the debrief runs
    AlertWindow = 12,       // the alert window is shown
};
