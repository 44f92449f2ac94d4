// Saving and restoring what play changes in a level, for a search that returns to the states it has
// found. Kept beside the model's members it copies: a member that play changes belongs here too.

#include "game/model/BotRules.h"
#include "game/model/LevelModel.h"

// Servers and hubs are saved by position and only in the fields listed here, so a snapshot fits
// only a level built with the same servers and hubs in the same order.
void LevelModel::saveSnapshot(Snapshot& into) const {
    into.actors = actors_;
    into.bots = bots_;
    into.loot = loot_;
    into.serversHacked.resize(servers_.size());
    for (size_t i = 0; i < servers_.size(); ++i) into.serversHacked[i] = servers_[i].hacked;
    into.hubs.resize(hubs_.size());
    for (size_t i = 0; i < hubs_.size(); ++i) into.hubs[i] = {hubs_[i].stageIndex, hubs_[i].pendingKeys, hubs_[i].lastKey};
    for (int floor = 0; floor < kFloorCount; ++floor) {
        const NodeGraph* floorGraph = floors_[size_t(floor)].graph.get();
        // A floor without a graph still writes an empty list and zero repairs, so a reused
        // snapshot keeps nothing from an earlier save.
        into.blocks[size_t(floor)] = floorGraph ? floorGraph->blockedTiles() : std::vector<BLOCK_TILE>{};
        into.repairs[size_t(floor)] = floorGraph ? floorGraph->repairedGroups() : 0u;
    }
    into.counters = counters_;
    into.functions = functions_;
    into.alert = alert_;
    into.securityTurnsToSkip = securityTurnsToSkip_;
    into.endType = endType_;
    into.defeat = defeat_;
    into.mapState = mapState_;
    into.movePending = movePending_;
    into.cooling = cooling_;
}

void LevelModel::restoreSnapshot(const Snapshot& from) {
    actors_ = from.actors;
    bots_ = from.bots;
    loot_ = from.loot;
    // The shorter of the two lists ends the loop, so a server with no saved entry keeps its
    // present flag. The hub loop below works the same way.
    for (size_t i = 0; i < servers_.size() && i < from.serversHacked.size(); ++i)
        servers_[i].hacked = from.serversHacked[i] != 0;
    for (size_t i = 0; i < hubs_.size() && i < from.hubs.size(); ++i) {
        hubs_[i].stageIndex = from.hubs[i].stageIndex;
        hubs_[i].pendingKeys = from.hubs[i].pendingKeys;
        hubs_[i].lastKey = from.hubs[i].lastKey;
    }
    for (int floor = 0; floor < kFloorCount; ++floor) {
        Floor& built = floors_[size_t(floor)];
        // The graph needs the floor's own `pristine` as well as the saved blocks and repairs,
        // because the snapshot does not hold it.
        if (built.graph) built.graph->restore(from.blocks[size_t(floor)], from.repairs[size_t(floor)], built.pristine);
    }
    counters_ = from.counters;
    functions_ = from.functions;
    alert_ = from.alert;
    securityTurnsToSkip_ = from.securityTurnsToSkip;
    endType_ = from.endType;
    defeat_ = from.defeat;
    mapState_ = from.mapState;
    movePending_ = from.movePending;
    cooling_ = from.cooling;
    // The cache is not part of a snapshot. It is emptied last because steps worked out before the
    // restore may not hold for the restored bots, blocks and actors.
    stepsCache_ = StepsCache{};
}
