#pragma once
// The monkey run (--monkey N): N random events fed through every screen of the real game, headless,
// as fast as the frames run. An event is a tap, a drag or a key. Taps and drags go mostly to what the
// running screen offers (its visible, enabled widgets, the network map's devices and, in a level, the
// avatar's neighbour nodes and other node tiles); the rest land anywhere. Keys come from the game's
// own key set. The events enter through the application's input path, so --record writes them as a
// script that replays the run.
//
// The monkey never lets the game stay on one screen for ever: a screen that has shown no change for a
// long while (or a scene that has run very long) gets Escape, then a back button, then, as a last
// resort, a restart at the desktop; each is counted.
//
// A failure ends the run with one line on stderr naming what happened and at which event, and a
// non-zero exit: a stuck turn state machine (its consistency check is on during the run), a crash or
// a sanitizer report (the line is written before the process dies), or a hang — a watchdog thread
// aborts the program when one frame has run longer than kHangSeconds.
//
// The game's own trace events (heard through the trace's listener) are both counted and checked: a
// function used, or a defeat, after the avatar has vanished through the exit (the debrief is up) is a
// failure too.
//
// A rich run (--monkey-profile rich) starts from a profile with every function unlocked, charged,
// equipped and upgraded, plenty of bitcoins and every pack, mission and level open. In a level it then
// aims at the HUD's function buttons, at the targets a selected function offers (their markers, the
// bots, the nodes) and at the servers, and walks towards the nearest server not yet hacked (or bot); a
// level it has played very long, it leaves through the pause window; on the
// hacking screen it drags the grid's codes into the slots to win, lose or bypass each game; in an
// episode's chat it taps the replies; and now and then it opens a story episode from the desktop or
// the jobs list, sometimes through the console a finished mission shows first (counted as a jump; like
// a restart, a jump ends the replay of a recording).
//
// At the end one line on stdout: events fed, frames, the distinct screens visited (by the names the
// trace gives them), the escapes, backs, restarts and jumps, what was played (avatar moves, function
// uses per function, minigames opened, won, lost and bypassed, chats played and the episodes they were
// played in, episodes started, upgrade screen
// visits), and the resident memory at the start, when the last new screen was first seen, and at the
// end.

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <iterator>
#include <thread>
#include <typeinfo>
#include <vector>

#include "engine/input/InputScript.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine
class Gameplay;
class ServerInterface;

namespace monkey {
inline constexpr int kExitFailure = 4;
/// A frame that runs longer than this (wall time) is a hang.
inline constexpr int kHangSeconds = 10;
/// Frames (of 1/60 s) between two events: drawn evenly from this range.
inline constexpr int kMinGapFrames = 1, kMaxGapFrames = 12;
/// A screen whose targets have not changed for this many frames is stuck; each further step of the
/// way out (Escape, a back button, the desktop) comes after as many frames again.
inline constexpr long kStuckFrames = 3600;
/// A scene that has run this long is left the same way, however much it changes.
inline constexpr long kSceneFrames = 72000;
/// Frames run after the last event, so that its effects play out.
inline constexpr long kFramesAfterLastEvent = 120;
/// Shares of the events, in percent: keys, taps and drags on targets; the rest are taps anywhere.
inline constexpr int kKeyPercent = 15, kTargetTapPercent = 60, kDragPercent = 15;
/// The keys the game reads (the level's moves, functions, panel, pause, continue; the consoles' hurry).
inline constexpr const char* kKeys[] = {"Escape", "Return", "Keypad_Enter", "Space", "Tab", "1", "2", "3",
                                        "Left", "Right", "Up", "Down", "A", "D", "W", "S"};
/// Widget names that read as a way back, for a stuck screen.
inline constexpr const char* kBackNames[] = {"back", "close", "exit", "cancel", "resume"};
/// The level HUD's function buttons (the slots, and the panel that shows them).
inline constexpr const char* kFunctionButtonPrefix = "buttonFunction";
inline constexpr const char* kFunctionPanelButton = "buttonShowFunctions";
/// A rich run's shares of the aimed events in a level, in percent: while a function waits for its
/// target, taps on what it offers; during the player's turn, taps on the function buttons and on the
/// level's actors (servers among them).
inline constexpr int kTargetingPercent = 70, kFunctionButtonPercent = 8, kActorPercent = 8;
/// ... and, next to a server or a hub, taps on it.
inline constexpr int kInteractPercent = 40;
/// A rich run's share of the events on a level's pause window that go back to play.
inline constexpr const char* kResumeButton = "buttonResume";
inline constexpr int kResumePercent = 90;
/// A rich run leaves a level it has played this long, its restarts included, through the pause
/// window's stop button (a level it cannot win would otherwise hold the rest of the run).
inline constexpr const char* kStopButton = "buttonStop";
inline constexpr const char* kLevelScreen = "Gameplay";
inline constexpr long kLevelStayFrames = 60000;
inline constexpr const char* kNetworkScreen = "Network";
/// A rich run's share of the events on the network map that choose a device (two taps on it).
inline constexpr int kDevicePercent = 60;
/// A rich run opens a story episode from the desktop or the jobs list once in this many events there.
inline constexpr int kEpisodeJumpEvents = 400;
/// The names the closing line gives functions 0..5.
inline constexpr const char* kFunctionNames[] = {"block", "virus", "teleport", "crash", "ping", "delete"};
/// The screen that upgrades a function.
inline constexpr const char* kUpgradeScreen = "DebriefScreenCustomize";
/// The screens a rich run jumps from ...
inline constexpr const char* kEpisodeJumpScreens[] = {"Desktop", "Jobs"};
/// ... and, while more episodes' chats (or the console that opens an episode after its mission) are
/// still to be seen, also these, once in this many events there.
inline constexpr const char* kEpisodeJumpScreensWhileUnseen[] = {"Network", "DebriefScreenFunctions"};
inline constexpr int kEpisodeJumpEventsWhileUnseen = 8;
/// The console a finished mission shows before its episode; a rich run's jump goes through it this
/// share of the time (in percent), and always while it has not been seen.
inline constexpr const char* kEpisodeConsoleScreen = "ConsoleLoadDesktop";
inline constexpr int kConsoleJumpPercent = 25;
/// A rich run's share of the events in a level's player turn that step towards the nearest server not
/// yet hacked on the avatar's floor (along the shortest walk over the joined nodes); on a floor without
/// one, a smaller share steps towards the nearest bot, where the functions find their targets.
inline constexpr int kSeekServerPercent = 30, kSeekBotPercent = 15;
/// A rich run plays each hacking game to one plan, drawn when the screen opens: to win (dragging the
/// code a slot wants into it on kAnswerPercent of the events, otherwise touching the grid at random),
/// to lose (only touching at random, so the clock runs out) or to pay the bypass (tapping its button
/// on kBypassTapPercent of the events). The shares of the plans, in percent: win, lose, the rest bypass.
inline constexpr int kHackToWinPercent = 45, kHackToLosePercent = 45;
inline constexpr int kAnswerPercent = 40, kBypassTapPercent = 30;
/// A grid tile this near the top of the grid (its container's y) may wrap while dragged: not aimed at.
inline constexpr float kAnswerTopMargin = 60.f;
/// A rich run's share of the events in an episode's chat that tap one of its replies; the chat's close
/// button is left to a stuck chat, so that the chat is played through.
inline constexpr int kChatReplyPercent = 60;
}  // namespace monkey

class Monkey {
public:
    Monkey(unsigned long long seed, long events, bool rich = false);
    ~Monkey();
    Monkey(const Monkey&) = delete;
    Monkey& operator=(const Monkey&) = delete;

    /// Hooks the run: the application's input source, the turn check, the watchdog, the crash report.
    void install();
    /// After the run: stops the watchdog, prints the summary line and returns the exit code (a failure
    /// overrides the run's own code).
    int finish(int runCode);
    /// Writes the rich run's profile as the save file of the writable folder (before the desktop
    /// reads it).
    static void writeRichProfile();

    /// What a screen offers to touch, in design coordinates.
    struct Targets {
        std::vector<engine::Vec2> buttons;  // widgets and devices
        std::vector<engine::Vec2> backs;    // among them, those named like a way back
        std::vector<engine::Vec2> nodes;    // a level's neighbour nodes first, then other node tiles
        std::vector<engine::Vec2> near;     // the avatar's joined neighbours (a subset of nodes)
        std::vector<engine::Vec2> devices;    // the network map's devices (among buttons)
        std::vector<engine::Vec2> resume;     // the level's pause window's way back to play
        std::vector<engine::Vec2> stop;       // ... and its way out to the network map
        std::vector<engine::Vec2> functions;  // a level HUD's function buttons (among buttons)
        std::vector<engine::Vec2> marks;      // the nodes a selected block or teleport marks
        std::vector<engine::Vec2> actors;     // the level's bots and servers on the avatar's floor
        std::vector<engine::Vec2> interact;   // among them, those the avatar stands next to and may touch
        std::vector<engine::Vec2> chatReplies;  // an episode's chat's reply buttons (among buttons)
        const Gameplay* gameplay = nullptr;         // the level being played
        const ServerInterface* hacking = nullptr;   // its hacking screen, while it is open
        bool chat = false;                          // an episode's chat is shown
        bool level = false;
        bool paused = false;     // the level's pause window is up
        bool targeting = false;  // a function waits for its target (or the tactical view is open)
        engine::Vec2 avatar;
        uint64_t fingerprint = 0;  // changes when what the screen offers changes
    };
    static Targets findTargets(engine::Scene* scene);

private:
    struct Pending {
        long frame;
        engine::InputEvent event;
    };
    void onFrame(long frame, std::vector<engine::InputEvent>& out);
    void noteScreen(long frame);
    void feedEvent(long frame);
    bool stuck(long frame) const;
    void unstick(long frame, const Targets& targets);
    void queueTap(long frame, engine::Vec2 point);
    void queueDrag(long frame, engine::Vec2 from);
    void queueKey(long frame, const std::string& key);
    void queueTouch(long frame, engine::InputEvent::Kind kind, engine::Vec2 point);
    engine::Vec2 anywhere();
    template <class T>
    const T& pick(const std::vector<T>& from);
    int percent();
    void queueDragTo(long frame, engine::Vec2 from, engine::Vec2 to);
    bool aimInLevel(long frame, const Targets& targets);
    bool leaveLongLevel(long frame, const Targets& targets);
    bool stepTowardGoal(long frame, const Targets& targets, int roll);
    void playHacking(long frame, const ServerInterface& screen);
    bool dragAnswer(long frame, const ServerInterface& screen);
    bool answerChat(long frame, const Targets& targets);
    bool jumpToEpisode(long frame);
    int unseenEpisode();
    void onTrace(const std::string& text);
    void returnFromJump();
    void fail(const std::string& what);
    void watch();
    std::string where() const;

    std::mt19937_64 random_;
    const unsigned long long seed_;
    const long total_;
    long fed_ = 0;
    long nextEventFrame_ = 0;
    long lastFrame_ = 0;
    std::vector<Pending> pending_;
    // The screen.
    engine::Scene* scene_ = nullptr;
    const std::type_info* screenKind_ = nullptr;
    std::string screen_;
    long sceneSince_ = 0;
    long levelSince_ = 0;  // when the level on the screen was entered (its restarts do not count)
    uint64_t fingerprint_ = 0;
    long unchangedSince_ = 0;
    int stuckStep_ = 0;  // ways out tried since the screen last changed
    std::set<std::string> screens_;
    const bool rich_;
    // Counts for the summary.
    long escapes_ = 0, backs_ = 0, restarts_ = 0, jumps_ = 0;
    long avatarMoves_ = 0, minigamesOpened_ = 0, minigamesWon_ = 0, minigamesLost_ = 0, chats_ = 0;
    long minigamesBypassed_ = 0, episodes_ = 0, upgradeVisits_ = 0;
    long functionUses_[std::size(monkey::kFunctionNames)] = {};
    std::set<int> episodeNumbers_;
    std::set<int> chatEpisodes_;  // the episodes whose chat was played
    int episode_ = 0;             // the episode on the screen, 0 for none
    // The plan of the hacking game on the screen.
    enum class HackPlan { Win, Lose, Bypass };
    HackPlan hackPlan_ = HackPlan::Win;
    // The level being played: its avatar has left through the exit (the debrief is up).
    bool avatarGone_ = false;
    // A jump to an episode, and the campaign's place (pack, mission, level, sector) it returns to.
    bool jumped_ = false;
    std::array<int, 4> placeBeforeJump_{};
    long memoryStart_ = -1, memoryAllScreens_ = -1;
    bool failed_ = false;
    // The watchdog.
    std::atomic<long> frameSeen_{-1};
    std::atomic<long> eventSeen_{0};
    std::thread watchdog_;
    std::mutex watchMutex_;
    std::condition_variable watchWake_;
    bool stopWatch_ = false;
};

/// Resident memory of this process in bytes (from /proc/self/statm); -1 when it cannot be read.
long residentBytes();
