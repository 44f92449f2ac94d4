/*
 * Lends a fixed pool of cone nodes to tiles: showing takes the first free entry, and hiding looks
 * it up again by the same tile. An entry becomes free as soon as its fade-out begins, so
 * startEntry has to clear leftover actions before reuse. The alert flag outlives a release, which
 * carries the red colour into the entry's next showing.
 */
#include "game/hud/HudVisionBots.h"

#include <string>

#include "engine/actions/Action.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/CSLoader.h"

namespace {

// Length 1 to the left gives "animShortLeft"; every other length uses the Long variant. The table
// must follow the order of directionIndex.
std::string animationName(Direction direction, int length) {
    static const char* kDirections[kDirectionCount] = {"Left", "Right", "Up", "Down"};
    return std::string("anim") + (length == 1 ? "Short" : "Long") + kDirections[directionIndex(direction)];
}

}  // namespace

HudVisionBots* HudVisionBots::create() { return engine::createObject<HudVisionBots>(); }

bool HudVisionBots::init() {
    if (!Node::init()) return false;
    for (Entry& entry : entries_) {
        entry.node = engine::CSLoader::createNode(vision_fx::kLayout);
        if (!entry.node) continue;
        entry.timeline = engine::CSLoader::createTimeline(vision_fx::kLayout);
        // Kept alive between showings, as stopAllActions drops the node's hold on it; the
        // destructor gives the reference back.
        if (entry.timeline) entry.timeline->retain();
        entry.node->setVisible(false);
        addChild(entry.node);
    }
    return true;
}

HudVisionBots::~HudVisionBots() {
    for (Entry& entry : entries_)
        if (entry.timeline) entry.timeline->release();
}

// Entries whose layout failed to load have no node and are passed over, so startEntry and release
// can use the node unchecked.
HudVisionBots::Entry* HudVisionBots::freeEntry() {
    for (Entry& entry : entries_)
        if (entry.free && entry.node) return &entry;
    return nullptr;
}

// Tiles are compared exactly, and when two used entries share a tile the first one is returned.
HudVisionBots::Entry* HudVisionBots::usedEntry(engine::Vec2 tile) {
    for (Entry& entry : entries_)
        if (!entry.free && entry.tile == tile) return &entry;
    return nullptr;
}

int HudVisionBots::usedEntries() const {
    int used = 0;
    for (const Entry& entry : entries_) used += entry.free ? 0 : 1;
    return used;
}

void HudVisionBots::startEntry(Entry& entry, Direction direction, engine::Vec2 position, engine::Vec2 tile,
                               int length) {
    entry.tile = tile;
    entry.free = false;
    entry.position = position;
    // Ends a fade-out from the previous use, which would otherwise dim the new cone.
    entry.node->stopAllActions();
    entry.node->setPosition(position);
    entry.node->setVisible(true);
    if (entry.timeline) {
        entry.node->runAction(entry.timeline);
        entry.timeline->play(animationName(direction, length), true);
    }
}

void HudVisionBots::showVision(Direction direction, engine::Vec2 position, engine::Vec2 tile, int length) {
    Entry* entry = freeEntry();
    if (!entry) return;
    entry->node->setColor(entry->alert ? vision_fx::kAlertColour : vision_fx::kNormalColour);
    // Cleared after the colour is chosen: one plain showing after an alert is red, the next plain
    // one is green.
    entry->alert = false;
    startEntry(*entry, direction, position, tile, length);
    entry->node->setOpacity(0);
    entry->node->runAction(engine::FadeIn::create(vision_fx::kFadeSeconds));
}

void HudVisionBots::showVisionAlert(Direction direction, engine::Vec2 position, engine::Vec2 tile, int length,
                                    bool blinking, Callback callback) {
    Entry* entry = freeEntry();
    if (!entry) {
        if (callback) callback();
        return;
    }
    entry->node->setColor(vision_fx::kAlertColour);
    entry->alert = true;
    startEntry(*entry, direction, position, tile, length);
    entry->node->setOpacity(255);
    std::vector<engine::FiniteTimeAction*> steps;
    if (blinking) {
        steps.push_back(engine::FadeIn::create(vision_fx::kBlinkSeconds));
        steps.push_back(engine::FadeOut::create(vision_fx::kBlinkSeconds));
        steps.push_back(engine::FadeIn::create(vision_fx::kBlinkSeconds));
    }
    // Last in the sequence, so a blinking cone calls back after 3 * 0.3 = 0.9 s.
    steps.push_back(engine::CallFunc::create([callback] {
        if (callback) callback();
    }));
    entry->node->runAction(engine::Sequence::create(steps));
}

void HudVisionBots::release(Entry& entry) {
    entry.free = true;
    if (entry.alert) entry.node->setColor(vision_fx::kAlertColour);
    entry.node->runAction(engine::FadeOut::create(vision_fx::kFadeSeconds));
}

void HudVisionBots::hideVision(engine::Vec2 tile) {
    if (Entry* entry = usedEntry(tile)) release(*entry);
}

void HudVisionBots::hideVisions() {
    for (Entry& entry : entries_)
        if (!entry.free) release(entry);
}

// The entry keeps its tile and stays out of the free pool, so hideVision can still find it.
void HudVisionBots::setVisible(engine::Vec2 tile, bool /*visible*/) {
    if (Entry* entry = usedEntry(tile)) entry->node->runAction(engine::FadeOut::create(vision_fx::kFadeSeconds));
}
