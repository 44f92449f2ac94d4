#pragma once
// The server hacking minigame as plain data: a 5 x 3 grid of code tiles that scrolls upward and wraps,
// four target codes, four gathered slots under them, the countdown and the bypass. No renderer, no
// scene: the hacking screen (game/minigame/ServerInterface) asks these rules for every decision and
// animates the events they return; its timed steps (the entry animation, the tutorial, the typing of
// the result) call back the step functions below when they end.
//
// A game:  reset(pack)  ->  targetsShown()  ->  gridShown(tutorial)  [-> tutorialEnded()]
//          -> update(dt), grab/moveDrag/release while playing  ->  AllGathered or TimeUp
//          -> markHacked() (the win's label has typed) or failShown() (the failure's label has typed).
// bypass() may end any game that is not already won.
//
// The target codes are drawn once, when the rules are made, and serve every server of the level; so do
// the hacked flags and the last-ten-seconds warning (it starts once per level). Codes come from the
// draw function given at construction, so a replay with the same random seed draws the same codes.

#include <array>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "game/model/ProgressPrices.h"

namespace minigame_rules {
constexpr int kCodes = 14;  // code ids 1..14
constexpr int kRows = 5;
constexpr int kColumns = 3;
constexpr int kGridTiles = kRows * kColumns;  // tile index = row x kColumns + column
constexpr int kSlots = 4;
// The grid, in the coordinates of its container.
constexpr float kFirstColumnX = 120.f;
constexpr float kColumnStep = 245.f;
constexpr float kFirstRowY = 50.f;
constexpr float kRowStep = 95.f;
constexpr float kWrapAboveY = 430.f;  // a tile that rises above this ...
constexpr float kWrapToY = -40.f;     // ... starts again here with a new code
constexpr float kScrollSpeed = 100.f;  // units a second, upward
// A touch grabs the first grid tile whose on-screen centre is this close on each axis.
constexpr float kGrabReachX = 100.f;
constexpr float kGrabReachY = 50.f;
// A gathered slot's centre lies this far from the slot's position (its top-left corner); a dropped
// tile lands in the slot when it is nearer than kDropReach to that centre on each axis.
constexpr float kSlotCentreX = 88.f;
constexpr float kSlotCentreY = -35.f;
constexpr float kDropReach = 50.f;
// The countdown: 59 s in the first two packs, 45 s afterwards.
constexpr int kLastLongClockPack = 1;
constexpr float kLongClockSeconds = 59.f;
constexpr float kShortClockSeconds = 45.f;
constexpr float kSecondsPerMinute = 60.f;
constexpr int kWarningSeconds = 9;  // 00:09 and below is the last-ten-seconds warning
constexpr int kBypassPrice = progress::kMinigameBypassPrice;

/// Whether a balance of `bitcoins` pays the bypass: the screen dims the offer when it does not.
inline bool bypassAffordable(int bitcoins) { return bitcoins >= kBypassPrice; }

/// The seconds on the clock when a game starts in `pack` (0-based).
float clockSeconds(int pack);
/// Where grid tile `index` starts: its row's y and its column's x.
engine::Vec2 gridPosition(int index);
}  // namespace minigame_rules

/// The screen's states; the numbers are fixed (the level reads 5 as failed).
enum class MinigameState : int {
    Playing = 1,    // the clock runs and touches act
    Prepared = 2,   // reset: nothing shown
    Appearing = 3,  // the grid appears tile by tile
    Hacked = 4,     // all four gathered: the result label types, then the server is marked hacked
    Failed = 5,     // the level reads this as failure
    Failing = 6,    // the clock ran out: the failure label types
    Tutorial = 7,   // the first game ever shows how to play; the clock waits
};

/// What moves the screen from one state to the next.
enum class MinigameStep {
    Reset,                  // a new game is prepared
    TargetsShown,           // the entry animation showed the four targets: the grid appears
    GridShown,              // the last grid tile appeared
    GridShownWithTutorial,  // ... and the tutorial is still to be seen
    TutorialEnded,
    AllGathered,  // the fourth slot locked
    TimeUp,       // the clock reached 00:00
    FailShown,    // the failure label has typed and been read
};

/// The state after a step; steps that do not apply in a state leave it unchanged.
MinigameState nextMinigameState(MinigameState state, MinigameStep step);

enum class MinigameEventKind {
    TileWrapped,     // grid tile `index` went back to the bottom and shows code `value`
    WarningStarted,  // the clock entered its last ten seconds for the first time in the level
    TimeUp,          // the clock ran out: the game fails
    TileGrabbed,     // grid tile `index` was picked up; the dragged tile shows code `value`
    TileReleased,    // the dragged tile was let go (a SlotMatched or SlotMismatched may follow)
    SlotMatched,     // gathered slot `index` shows code `value`, its target's: it locks
    SlotMismatched,  // gathered slot `index` shows code `value`, not its target's: it is thrown back
    AllGathered,     // the fourth slot locked: the server is hacked
    BypassPaid,      // `value` bitcoins were paid and the server is hacked
    BypassRefused,   // too few bitcoins: nothing changes
};

struct MinigameEvent {
    MinigameEvent(MinigameEventKind kind, int index = -1, int value = 0) : kind(kind), index(index), value(value) {}

    MinigameEventKind kind;
    int index = -1;  // a grid tile or a slot
    int value = 0;   // a code or an amount

    bool operator==(const MinigameEvent& other) const {
        return kind == other.kind && index == other.index && value == other.value;
    }
};

using MinigameEvents = std::vector<MinigameEvent>;

/// The kind's name as written above, for tests and diagnostics.
const char* minigameEventName(MinigameEventKind kind);

class Minigame {
public:
    /// A uniform integer in [low, high].
    using CodeDraw = std::function<int(int low, int high)>;

    /// Draws the grid's fifteen codes and the level's four targets, in that order.
    explicit Minigame(CodeDraw draw);

    // --- the game's course ---------------------------------------------------------------------------
    /// Prepares a new game in `pack` (0-based): the full clock, open slots, nothing dragged. The grid
    /// keeps its tiles where they are; the hacked flags and the warning stay.
    void reset(int pack);
    void targetsShown();
    /// The grid has appeared; with `tutorialPending` the tutorial runs before play.
    MinigameState gridShown(bool tutorialPending);
    void tutorialEnded();
    /// The win's label has been read: the server is marked hacked.
    void markHacked();
    /// The failure's label has been read: the game is failed.
    void failShown();

    // --- playing -------------------------------------------------------------------------------------
    /// One frame of play: the clock counts down, the grid scrolls. Nothing outside play.
    MinigameEvents update(float dt);
    /// A touch began at `point` (screen space): the first grid tile near it is picked up.
    MinigameEvents grab(engine::Vec2 point);
    /// The finger moved: the dragged tile follows.
    void moveDrag(engine::Vec2 point);
    /// The finger was lifted: the dragged tile lands in the open gathered slot under it, if any; it is
    /// only let go when the game is no longer being played.
    MinigameEvents release();
    /// Pays the bypass from a balance of `bitcoins`. Nothing happens once the server is hacked or the
    /// game is won: the player never pays for a server already taken.
    MinigameEvents bypass(int bitcoins);

    // --- where things are on the screen ----------------------------------------------------------------
    /// Maps the grid container's coordinates to screen space (where touches are).
    void setGridToScreen(const engine::AffineTransform& transform) { gridToScreen_ = transform; }
    /// The position of gathered slot `slot` in screen space.
    void setSlotPosition(int slot, engine::Vec2 position);

    // --- reading -------------------------------------------------------------------------------------
    MinigameState state() const { return state_; }
    void setServerId(int id) { serverId_ = id; }
    int serverId() const { return serverId_; }
    /// The current server's hacked flag.
    bool hacked() const { return hackedServers_.count(serverId_) > 0; }
    bool failed() const { return state_ == MinigameState::Failed; }

    float minutes() const { return minutes_; }
    float seconds() const { return seconds_; }
    /// "MM:SS", both truncated to whole numbers.
    std::string timerText() const;
    /// The clock shows its last ten seconds.
    bool timerWarning() const;
    bool warningShown() const { return warningShown_; }

    engine::Vec2 tilePosition(int index) const { return tiles_[size_t(index)].position; }
    int tileCode(int index) const { return tiles_[size_t(index)].code; }
    int targetCode(int slot) const { return targets_[size_t(slot)]; }
    /// The code last dropped on a slot (0 before any).
    int gatheredCode(int slot) const { return gathered_[size_t(slot)].code; }
    bool locked(int slot) const { return gathered_[size_t(slot)].locked; }
    bool dragging() const { return dragging_; }
    int draggedCode() const { return draggedCode_; }
    engine::Vec2 dragPoint() const { return dragPoint_; }

private:
    struct Tile {
        engine::Vec2 position;
        int code = 1;
    };
    struct Slot {
        int code = 0;
        bool locked = false;
    };

    void step(MinigameStep step) { state_ = nextMinigameState(state_, step); }
    int drawCode() const;
    void countDown(float dt, MinigameEvents& events);
    void scroll(float dt, MinigameEvents& events);
    /// The open slot whose centre lies under `point`, or -1.
    int openSlotAt(engine::Vec2 point) const;
    void gather(int slot, MinigameEvents& events);
    bool allLocked() const;

    CodeDraw draw_;
    MinigameState state_ = MinigameState::Prepared;
    std::array<Tile, minigame_rules::kGridTiles> tiles_{};
    std::array<int, minigame_rules::kSlots> targets_{};
    std::array<Slot, minigame_rules::kSlots> gathered_{};
    std::array<engine::Vec2, minigame_rules::kSlots> slotPositions_{};
    engine::AffineTransform gridToScreen_;
    bool dragging_ = false;
    int draggedCode_ = 0;
    engine::Vec2 dragPoint_;
    int serverId_ = 0;
    std::set<int> hackedServers_;
    bool warningShown_ = false;
    float minutes_ = 0.f;
    float seconds_ = minigame_rules::kLongClockSeconds;
};
