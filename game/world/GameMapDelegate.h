#pragma once
// How the level world reports to the level scene. The scene implements it and hands itself to
// GameMap::setDelegate.

#include <string>

class GameMapDelegate {
public:
    virtual ~GameMapDelegate() = default;
    /// The debrief is about to be shown.
    virtual void onLevelCompleted() = 0;
    /// The alert rose by `amount` (a bot, a switch, a lost hack): the level model has raised it
    /// already; the scene shows the meter.
    virtual void onIncreaseAlertDelegate(int amount) = 0;
    /// Reserved: nothing raises it.
    virtual void onLoadLevelEndDelegate() = 0;
    virtual void onConsoleMessageDelegate(const std::string& text) = 0;
    /// The server hacking screen or a server action ended.
    virtual void onInterfaceClosedDelegate() = 0;
    /// The server hacking screen or a hub action started.
    virtual void onInterfaceStartedDelegate() = 0;
    /// The HUD must redraw its counts.
    virtual void onInterfaceRefreshHudDelegate() = 0;
    /// The level model lost the attempt: `type` 0 caught, 1 the alert filled up.
    virtual void onAttemptLostDelegate(int type) = 0;
};
