/*
 * Plays a looping ring animation with a sound on one tile at a time. init loads the layout hidden
 * and keeps its timeline; showMarker records the tile, moves the node there and restarts the loop;
 * hideMarker stops the loop but keeps the record, which showMarker checks first.
 */
#include "game/functions/TargetPing.h"

#include "engine/layout/ActionTimeline.h"
#include "engine/layout/CSLoader.h"
#include "game/core/Constants.h"
#include "game/core/UserProfile.h"
#include "game/world/LibHelper.h"

TargetPing* TargetPing::create() { return engine::createObject<TargetPing>(); }

bool TargetPing::init() {
    if (!Node::init()) return false;
    node_ = engine::CSLoader::createNode(ping_fx::kLayout);
    if (!node_) return false;
    node_->setVisible(false);
    addChild(node_);
    timeline_ = engine::CSLoader::createTimeline(ping_fx::kLayout);
    // Held here too, so that stopAllActions can drop the running timeline and a later showMarker
    // can run it again.
    if (timeline_) timeline_->retain();
    return true;
}

TargetPing::~TargetPing() {
    if (timeline_) timeline_->release();
}

bool TargetPing::markerShown() const { return node_->isVisible(); }

void TargetPing::showMarker(engine::Vec2 tile) {
    if (marked_ && tile == tile_) return;  // already marked: the rings go on undisturbed
    node_->stopAllActions();
    tile_ = tile;
    marked_ = true;
    node_->setVisible(true);
    node_->setPosition(LibHelper::getInstance()->tilePixelCoordinateFromTile(tile));
    if (!timeline_) return;
    node_->runAction(timeline_);
    timeline_->setLastFrameCallFunc(
        [] { UserProfile::getInstance()->playSoundEffect(constants::kSoundPing); });
    timeline_->play(ping_fx::kLoop, true);
}

void TargetPing::hideMarker() {
    node_->setVisible(false);
    node_->stopAllActions();
}
