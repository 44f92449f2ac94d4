/*
 * Shows a panel of countdown bars beside a bot, with the outer node placing the panel and the
 * inner one managing three reusable slots. Slots keep their bars for good; a separate rank says
 * which row a bar stands on, so slot order and row order can differ. Ranks of the used slots run
 * from 0 without gaps: showBar appends at the end and turn closes the gaps. A turn counts down
 * first, frees the spent bars, then slides the rest.
 */
#include "game/hud/HudEffectsBot.h"

#include "engine/actions/Action.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "game/hud/TurnBar.h"

using engine::Vec2;
namespace fx = bot_effects_fx;

// ---- the panel ------------------------------------------------------------------------------------

EffectsBot* EffectsBot::create() { return engine::createObject<EffectsBot>(); }

bool EffectsBot::init() {
    if (!Node::init()) return false;
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(fx::kSheet);
    back_ = engine::Sprite::createWithSpriteFrameName(fx::kBackFrame);
    back_->setOpacity(0);
    addChild(back_);
    line_ = engine::Sprite::createWithSpriteFrameName(fx::kLineFrame);
    line_->setOpacity(0);
    back_->addChild(line_);
    for (Slot& slot : slots_) {
        slot.bar = TurnBar::create();
        if (!slot.bar) return false;
        back_->addChild(slot.bar);
    }
    return true;
}

Vec2 EffectsBot::rowPosition(int rank) { return fx::kFirstRow + Vec2{0.f, fx::kRowHeight * float(rank)}; }

int EffectsBot::usedSlots() const {
    int used = 0;
    for (const Slot& slot : slots_) used += slot.free ? 0 : 1;
    return used;
}

int EffectsBot::currentTurn() const {
    int turns = 0;
    for (const Slot& slot : slots_)
        if (!slot.free) turns += slot.bar->currentTurn();
    return turns;
}

TurnBar* EffectsBot::bar(int slot) const { return slot >= 0 && slot < fx::kSlotCount ? slots_[slot].bar : nullptr; }
int EffectsBot::rank(int slot) const { return slot >= 0 && slot < fx::kSlotCount ? slots_[slot].rank : -1; }

EffectsBot::Slot* EffectsBot::firstFreeSlot() {
    for (Slot& slot : slots_)
        if (slot.free) return &slot;
    return nullptr;
}

// Stops the running fade first, so a panel reopened while closing does not have two fades working
// against each other.
void EffectsBot::fadePanel(bool in) {
    for (engine::Sprite* sprite : {back_, line_}) {
        sprite->stopAllActions();
        sprite->runAction(in ? static_cast<engine::FiniteTimeAction*>(engine::FadeIn::create(fx::kFadeSeconds))
                             : engine::FadeOut::create(fx::kFadeSeconds));
    }
}

void EffectsBot::showBar(Vec2 offset, int effect, int turns, bool mirrored) {
    back_->setPosition(offset);
    line_->setPosition(fx::kLinePosition);
    line_->setFlippedX(mirrored);
    fadePanel(true);
    // Counted before the slot is claimed, so the count is the next free row: two used slots give
    // rank 2, at y 70 + 2 * 20 = 110.
    const int rank = usedSlots();
    Slot* slot = firstFreeSlot();
    if (!slot) return;  // three bars already: the newest effect still runs, unshown
    slot->rank = rank;
    slot->free = false;
    slot->shift = 0;
    slot->bar->stopAllActions();  // a slide from its earlier use
    slot->bar->showBar(rowPosition(rank), turns, effect);
}

// Only ranks and pending shifts change here; the move waits for slideDown. If ranks 0 and 1 run
// out in the same turn, the bar of rank 2 ends at rank 0 with shift 2 and slides 40 px in one move
// instead of starting two.
void EffectsBot::releaseSlot(Slot& slot) {
    const int freedRank = slot.rank;
    slot.bar->hideBar();
    slot.free = true;
    slot.rank = -1;
    for (Slot& other : slots_) {
        if (other.free || other.rank <= freedRank) continue;
        --other.rank;
        ++other.shift;
    }
}

void EffectsBot::slideDown() {
    for (Slot& slot : slots_) {
        if (slot.free || slot.shift == 0 || slot.bar->currentTurn() == 0) continue;
        slot.bar->runAction(engine::MoveBy::create(fx::kShiftSeconds, {0.f, -fx::kRowHeight * float(slot.shift)}));
        // Cleared so that the next turn does not slide the bar again.
        slot.shift = 0;
    }
}

void EffectsBot::turn() {
    for (Slot& slot : slots_) {
        if (slot.free) continue;
        slot.bar->turn();
        if (slot.bar->currentTurn() == 0) releaseSlot(slot);
    }
    slideDown();
    if (usedSlots() == 0) fadePanel(false);
}

// No ranks are closed up here, since all bars leave together. The slots can be taken again at
// once, while the fade still runs.
void EffectsBot::hide() {
    fadePanel(false);
    for (Slot& slot : slots_) {
        if (slot.free) continue;
        slot.bar->hideBar();
        slot.free = true;
        slot.rank = -1;
        slot.shift = 0;
    }
}

// ---- the bot's display ----------------------------------------------------------------------------

HudEffectsBot* HudEffectsBot::create() { return engine::createObject<HudEffectsBot>(); }

bool HudEffectsBot::init() {
    if (!Node::init()) return false;
    effects_ = EffectsBot::create();
    if (!effects_) return false;
    addChild(effects_);
    return true;
}

// Rank 1 with column 2 gives (20, 70). Rank 4 is past the table and gives (0, 0), which puts the
// panel at the display's own position.
Vec2 HudEffectsBot::panelOffset(int rank, Direction direction) {
    const int column = directionIndex(direction);
    if (rank < 0 || rank >= fx::kPlacedRanks || column < 0 || column >= kDirectionCount) return {0.f, 0.f};
    return fx::kPanelOffsets[rank][column];
}

void HudEffectsBot::showEffect(Vec2 position, int effect, int turns, int rank, Direction direction) {
    setPosition(position);
    effects_->showBar(panelOffset(rank, direction), effect, turns, rank == fx::kMirroredRank);
}

void HudEffectsBot::turn() {
    effects_->turn();
    if (effects_->currentTurn() == 0) stopAllActions();  // nothing left to carry along with the bot
}

void HudEffectsBot::hideEffect() { effects_->hide(); }
