/*
 * Turns the network map's objects into device spots, joins neighbouring spots with cable paths
 * through the node graph, and decides what the map shows and how it answers taps. The functions
 * keep no state: the spot list from deviceSpots() feeds networkCables() and tapDevices(), and its
 * order links them, since a device's index is also its level. openingView() uses the same
 * numbering for its device and cable flags.
 */
#include "game/model/NetworkRules.h"

#include <algorithm>
#include <cmath>

using engine::Vec2;

namespace network_rules {

namespace {

float numberProperty(const engine::ValueMap& object, const char* key) {
    const engine::Value* value = object.find(key);
    return value ? value->asFloat() : 0.f;
}

int intProperty(const engine::ValueMap& object, const char* key) {
    const engine::Value* value = object.find(key);
    return value ? value->asInt() : 0;
}

struct CableAnimation {
    int gid;
    const char* name;
};

// The gid of a cable piece names the way the cable runs through its tile: the direction it comes in
// and the one it leaves by (left x - 1, right x + 1, up y - 1, down y + 1).
constexpr CableAnimation kCableAnimations[] = {
    {33, "animAppearRight"},     {34, "animAppearUp"},      {35, "animAppearUpRight"},
    {36, "animAppearRightUp"},   {37, "animAppearRightDown"}, {38, "animAppearLeftUp"},
    {41, "animAppearLeft"},      {42, "animAppearDown"},    {43, "animAppearLeftDown"},
    {44, "animAppearDownLeft"},  {45, "animAppearUpLeft"},  {46, "animAppearDownRight"},
};

}  // namespace

std::vector<NETWORK_SPOT> deviceSpots(const std::vector<engine::ValueMap>& objects, const MapGeometry& geometry) {
    std::vector<NETWORK_SPOT> spots;
    if (geometry.tileHeight <= 0.f) return spots;
    for (const engine::ValueMap& object : objects) {
        const float x = numberProperty(object, "x");
        const float y = numberProperty(object, "y");
        NETWORK_SPOT spot;
        spot.tile = geometry.objectTile(x, y);
        spot.position = geometry.objectPosition(x, y);
        spot.gid = intProperty(object, "gid");
        // Taken before the push, so the level equals the spot's index: the first object is level
        // 0.
        spot.level = int(spots.size());
        spots.push_back(spot);
    }
    return spots;
}

NET_PATH_INFO cablePath(NodeGraph& graph, const MapGeometry& geometry, Vec2 from, Vec2 to) {
    NET_PATH_INFO cable;
    const std::vector<Vec2> route = graph.path(from, to);
    // A route that stops short of the target yields an empty cable, not a partial one.
    if (route.size() < 2 || route.back() != to) return cable;  // not joined (or the same tile)
    const size_t steps = std::min(route.size(), size_t(kMaxPathSteps));
    for (size_t i = 0; i < steps; ++i) {
        cable.tiles.push_back(route[i]);
        cable.positions.push_back(geometry.tilePixelCoordinateFromTile(route[i]));
        cable.gids.push_back(graph.gid(route[i]));
    }
    return cable;
}

std::vector<NET_PATH_INFO> networkCables(NodeGraph& graph, const MapGeometry& geometry,
                                         const std::vector<NETWORK_SPOT>& spots) {
    std::vector<NET_PATH_INFO> cables;
    // Cable i joins devices i and i + 1. An unjoined pair still adds an empty entry, which keeps
    // that numbering. Writing i + 1 < size() avoids the unsigned wrap of size() - 1 on an empty
    // list.
    for (size_t i = 0; i + 1 < spots.size(); ++i)
        cables.push_back(cablePath(graph, geometry, spots[i].tile, spots[i + 1].tile));
    return cables;
}

int lastLevel(const std::vector<int>& recordedLevels, int deviceCount) {
    int last = 0;
    for (int level : recordedLevels) last = std::max(last, level);
    // The outer max comes last because with no devices the min gives -1, which must become 0.
    return std::max(0, std::min(last, deviceCount - 1));
}

NetworkOpening openingView(int lastLevel, int deviceCount, bool lastLevelCompleted) {
    NetworkOpening view;
    const int count = std::max(0, deviceCount);
    view.lastLevel = std::max(0, std::min(lastLevel, count - 1));
    view.deviceVisible.assign(size_t(count), true);
    view.cableHidden.assign(size_t(std::max(0, count - 1)), false);
    if (count == 0) return view;
    view.done = view.lastLevel + 1 == count && lastLevelCompleted;
    if (view.done) return view;
    // The last level's own device starts hidden along with the cable leading to it, since that
    // cable is to be animated. With lastLevel 2 and 5 devices, devices 2..4 and cables 1..3 are
    // hidden. Starting at 1 or later keeps device 0 visible and i - 1 from going negative.
    for (int i = std::max(view.lastLevel, 1); i < count; ++i) {
        view.deviceVisible[size_t(i)] = false;
        view.cableHidden[size_t(i - 1)] = true;
    }
    view.animateCable = view.lastLevel > 0;
    return view;
}

bool deviceUnlocked(int device, int lastLevel) { return device >= 0 && device <= lastLevel; }

const char* cableAnimation(int gid) {
    for (const CableAnimation& entry : kCableAnimations)
        if (entry.gid == gid) return entry.name;
    return nullptr;
}

// The cable's two end tiles don't count: 5 tiles give 3 segments. Converting to int before
// subtracting lets an empty cable reach -2 and be raised to 0.
int animatedSegments(const NET_PATH_INFO& cable) { return std::max(0, int(cable.tiles.size()) - 2); }

Vec2 touchTile(Vec2 tileUnderFinger, int frameWidth) {
    Vec2 tile = tileUnderFinger + kTouchTileOffset;
    for (int wide : kWideFrameWidths) {
        if (frameWidth == wide) tile = tile + Vec2(kWideFrameExtra, kWideFrameExtra);
    }
    return tile;
}

DeviceTap tapDevices(const std::vector<NETWORK_SPOT>& spots, const std::vector<bool>& visible, Vec2 tile,
                     Vec2 selectedTile, bool moved) {
    DeviceTap tap;
    tap.selectedTile = selectedTile;
    if (moved) return tap;
    for (size_t i = 0; i < spots.size(); ++i) {
        const Vec2 at = spots[i].tile;
        const bool near = std::fabs(at.x - tile.x) < kDeviceReach && std::fabs(at.y - tile.y) < kDeviceReach;
        // A device with no entry in visible counts as hidden.
        if (!near || i >= visible.size() || !visible[i]) continue;
        // Tapping the device that is already selected starts its level. The loop runs on after a
        // hit, so with several devices in reach the last one ends up selected, while startLevel
        // keeps the first match.
        if (at == tap.selectedTile && tap.startLevel < 0) tap.startLevel = int(i);
        tap.selected = int(i);
        tap.selectedTile = at;
    }
    return tap;
}

ChallengeTally missionChallenges(const std::vector<DEVICE_DATA>& devices,
                                 const std::function<int(int level)>& completedFlags) {
    ChallengeTally tally;
    for (size_t level = 0; level < devices.size(); ++level) {
        tally.available += usedSlots(devices[level]);
        // Calling an empty std::function would throw, so without one completed keeps its initial
        // value.
        if (completedFlags) tally.completed += completedFlags(int(level));
    }
    return tally;
}

}  // namespace network_rules
