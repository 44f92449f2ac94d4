#pragma once
// The effect counters above a bot: a panel with a leader line down to the bot and up to three turn
// bars stacked in it, the oldest at the bottom. Each security turn every bar counts down; a bar that
// runs out goes and the bars above it slide down a row. The panel sits beside the bot where the
// bot's place on its node and its facing leave room, so bots sharing a node keep their panels apart.
// These are pictures only: the level model decides what a bot suffers and for how long.

#include "engine/base/Types.h"
#include "engine/scene/Node.h"
#include "game/model/LevelTypes.h"

namespace engine {
class Sprite;
}
class TurnBar;

namespace bot_effects_fx {
constexpr const char* kSheet = "FX.plist";
constexpr const char* kBackFrame = "fxBotEffectsBack.png";
constexpr const char* kLineFrame = "fxBotEffectsLine.png";
constexpr int kSlotCount = 3;
constexpr engine::Vec2 kLinePosition{70.f, 50.f};
constexpr engine::Vec2 kFirstRow{50.f, 70.f};  // the bar of rank 0, in the back
constexpr float kRowHeight = 20.f;
constexpr float kFadeSeconds = 0.2f;
constexpr float kShiftSeconds = 0.3f;
/// The rank whose panel is drawn mirrored (it stands on the other side of its bot).
constexpr int kMirroredRank = 1;
/// Where the panel goes, from the display's position, by the bot's rank on its node (rows 0..3) and
/// its facing (columns Left, Right, Up, Down).
constexpr int kPlacedRanks = 4;
constexpr engine::Vec2 kPanelOffsets[kPlacedRanks][kDirectionCount] = {
    {{-150.f, 90.f}, {-140.f, 80.f}, {-160.f, 80.f}, {-140.f, 80.f}},
    {{10.f, 90.f}, {15.f, 100.f}, {20.f, 70.f}, {0.f, 60.f}},
    {{-170.f, 60.f}, {-150.f, 60.f}, {-140.f, 110.f}, {-180.f, 100.f}},
    {{0.f, 70.f}, {-80.f, 160.f}, {-140.f, 80.f}, {-40.f, 170.f}},
};
}  // namespace bot_effects_fx

/// The panel and its three slots of turn bars.
class EffectsBot : public engine::Node {
public:
    static EffectsBot* create();
    bool init() override;

    /// Moves the panel to `offset` and adds a bar of `turns` for `effect` (its style) on the next
    /// free row; with three bars shown nothing is added.
    void showBar(engine::Vec2 offset, int effect, int turns, bool mirrored);
    /// Every bar counts one turn; bars that run out go and those above them slide down.
    void turn();
    /// Fades the panel and every bar out; the slots are free again.
    void hide();
    /// The turns left on all bars shown.
    int currentTurn() const;

    int usedSlots() const;
    /// The bar of slot 0..2 and its row (rank, -1 while the slot is free).
    TurnBar* bar(int slot) const;
    int rank(int slot) const;
    engine::Sprite* back() const { return back_; }
    engine::Sprite* line() const { return line_; }

private:
    struct Slot {
        TurnBar* bar = nullptr;  // child of the back
        bool free = true;
        int rank = -1;
        int shift = 0;  // rows to slide down
    };
    static engine::Vec2 rowPosition(int rank);
    Slot* firstFreeSlot();
    /// Frees a slot whose bar ran out; the bars above it drop a row.
    void releaseSlot(Slot& slot);
    void slideDown();
    void fadePanel(bool in);

    engine::Sprite* back_ = nullptr;
    engine::Sprite* line_ = nullptr;  // child of the back
    Slot slots_[bot_effects_fx::kSlotCount];
};

/// The bot's effect counters display: a layer, child of the bot, holding its panel.
class HudEffectsBot : public engine::Node {
public:
    static HudEffectsBot* create();
    bool init() override;

    /// Shows a bar for `effect` with `turns`, the panel placed for the bot's rank and facing.
    void showEffect(engine::Vec2 position, int effect, int turns, int rank, Direction direction);
    /// A security turn went by.
    void turn();
    void hideEffect();

    EffectsBot* effects() const { return effects_; }
    /// The panel's offset for a rank and a facing; (0, 0) outside the table.
    static engine::Vec2 panelOffset(int rank, Direction direction);

private:
    EffectsBot* effects_ = nullptr;
};
