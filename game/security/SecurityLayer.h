#pragma once
// The level world's security layer: it plays the security events the level model reports (the
// security turn's phases, the bots' and the map objects' events, the alert and a lost attempt) and
// holds the state of the turn in progress. GameMap owns one and forwards its security operations.

#include <functional>

#include "game/model/LevelEvents.h"

class Bot;
class HudVisionBots;
class LevelModel;
class LevelWorld;

class SecurityLayer {
public:
    using Callback = std::function<void()>;

    explicit SecurityLayer(LevelWorld& world);

    /// Runs one security turn: the bots look (the turn waits for their alert animations), move (it
    /// waits for their walks), then `callback` runs, then the bots look again.
    void processIA(Callback callback);
    void botsVisionDetect();
    void processIATurn();
    /// A bot's walk is over (and the end of moves when none walked).
    void onIAMoveEnded();
    /// The after-move look; also run when the level has been built.
    void showBotsVision();
    void onVisionBotsEnded();
    /// A security turn is still being shown: its callback has not run, or a walk or an alert plays.
    bool turnInFlight() const;

    /// What a bot's event shows (its walks and poses, cones, sounds, alerts, console lines, the
    /// avatar caught, the trace); `cause` is the event before it.
    void playSecurityEvent(const LevelEvent& event, const LevelEvent* cause);
    /// The same for a list of the model's events, in order (the map objects' too: loot, switches,
    /// the alert and a lost attempt).
    void playSecurityEvents(const LevelEvents& events);
    /// Tells the level scene what the level's first look decided before it listened: the alert,
    /// a lost attempt.
    void tellDeferredOutcome();

    /// The bot at an actor index, or null.
    Bot* botAt(int index) const;
    /// The bot's number in the bots file's order (from 0), for the trace; -1 for another actor.
    int botNumber(int index) const;
    HudVisionBots* visionDisplay() const { return vision_; }
    /// The cones' drawing (a child of the tile map, made with the level's overlays).
    void setVisionDisplay(HudVisionBots* vision) { vision_ = vision; }

private:
    LevelModel& model() const;
    template <class T>
    T* actorOf(int index) const;
    void raiseAlert(int amount);
    void loseAttempt(int type);

    LevelWorld& world_;
    Callback securityCallback_;
    int pendingBotMoves_ = 0;
    int pendingVisionAlerts_ = 0;
    bool detecting_ = false;  // the detection phase's events are being played
    int securityTurns_ = 0;
    int deferredAlert_ = 0;    // raised before the level scene listens (the first look)
    int deferredDefeat_ = -1;  // lost before the level scene listens
    HudVisionBots* vision_ = nullptr;
};
