#pragma once
// The network map's rules as plain data: where a mission's devices stand on its tile map, the cables
// that join consecutive devices, which devices the player has reached, what the opening view shows
// and animates, and what a tap on the map selects or starts. No scene: the network map screen
// (game/desktop/Network) draws what these decide, over the same node graph (MapConnections' own).

#include <functional>
#include <vector>

#include "engine/base/Types.h"
#include "engine/data/TmxMap.h"
#include "game/model/Challenges.h"
#include "game/model/MapGeometry.h"
#include "game/model/NodeGraph.h"

/// One cable between two devices: its tiles in order (both devices' tiles included), the centre of
/// each tile in the tile map's own space, and each tile's gid (its shape).
struct NET_PATH_INFO {
    std::vector<engine::Vec2> tiles;
    std::vector<engine::Vec2> positions;
    std::vector<int> gids;
};

/// Where a device stands: from its object of the map's "devices" group.
struct NETWORK_SPOT {
    engine::Vec2 tile;      // the tile the object marks
    engine::Vec2 position;  // its icon's position in the tile map's own space
    int gid = 0;            // the icon's number, "mapObject%i.png"
    int level = 0;          // = the object's place in the group
};

namespace network_rules {

// The "path" layer's graph: every gid 1..50 is a node, so a route lists every cable tile.
inline constexpr int kFirstNodeGid = 1;
inline constexpr int kLastNodeGid = 50;
inline constexpr int kLastWalkableGid = 50;
inline constexpr const char* kPathLayer = "path";
inline constexpr const char* kDevicesGroup = "devices";
/// The cable animation holds this many steps; a longer cable is cut there (shipped cables are shorter).
inline constexpr int kMaxPathSteps = 20;
/// A touch moving further than this on either axis in one step drags the map and starts no level.
inline constexpr float kDragThreshold = 3.f;
/// A tap lands on a device when the tap's tile is less than this from the device's tile on both axes.
inline constexpr float kDeviceReach = 3.f;
/// Added to the tile under the finger before it is compared with the devices' tiles (the icons stand
/// above their tiles), and added again on the wide tablet frames.
inline constexpr engine::Vec2 kTouchTileOffset{1.f, 3.f};
inline constexpr float kWideFrameExtra = 2.f;
inline constexpr int kWideFrameWidths[] = {1024, 2048, 2732};

/// The devices of the map's "devices" group (its objects), in group order (= level order): tile and
/// position from the object's "x" and "y", icon from its "gid".
std::vector<NETWORK_SPOT> deviceSpots(const std::vector<engine::ValueMap>& objects, const MapGeometry& geometry);

/// The cable from one device's tile to another's along the graph, with positions and gids; empty when
/// the two are not joined. At most kMaxPathSteps steps.
NET_PATH_INFO cablePath(NodeGraph& graph, const MapGeometry& geometry, engine::Vec2 from, engine::Vec2 to);

/// The cables between consecutive devices: entry i joins device i to device i + 1.
std::vector<NET_PATH_INFO> networkCables(NodeGraph& graph, const MapGeometry& geometry,
                                         const std::vector<NETWORK_SPOT>& spots);

/// The last reached level of a mission: the highest of the levels its profile records hold, 0 for
/// none. Kept below `deviceCount` so that a record beyond the network names its last device.
int lastLevel(const std::vector<int>& recordedLevels, int deviceCount);

/// What the screen shows when it opens, and what it animates.
struct NetworkOpening {
    int lastLevel = 0;
    bool done = false;                 // the last device's level is completed: everything shows at once
    std::vector<bool> deviceVisible;   // at the start, before any animation
    std::vector<bool> cableHidden;     // entry i: the cable from device i to i + 1 starts hidden (not its first tile)
    bool animateCable = false;         // the cable into the last reached device draws itself
};

/// The opening view for `deviceCount` devices, `lastLevel` reached, and whether that level is completed.
NetworkOpening openingView(int lastLevel, int deviceCount, bool lastLevelCompleted);

/// A device is unlocked (shown and tappable) once the player has reached its level.
bool deviceUnlocked(int device, int lastLevel);

/// The animation of "mapPath.csb" that draws a cable piece of this gid, or null for a gid that shows
/// its piece without one.
const char* cableAnimation(int gid);

/// The pieces a cable animates: the tiles strictly between its two devices.
int animatedSegments(const NET_PATH_INFO& cable);

/// The tile a tap is compared with: the tile under the finger moved by kTouchTileOffset (and by
/// kWideFrameExtra more on the wide frames).
engine::Vec2 touchTile(engine::Vec2 tileUnderFinger, int frameWidth);

/// What a tap on the map does.
struct DeviceTap {
    int startLevel = -1;        // the device whose level starts (tapped while selected), or -1
    int selected = -1;          // the device selected by the tap, or -1 when none was touched
    engine::Vec2 selectedTile;  // the selected tile after the tap
};

/// A tap at `tile` (already through touchTile) with `selectedTile` selected: the first visible device
/// within kDeviceReach that is the selected one starts its level; any device touched becomes the
/// selection. A tap that dragged the map touches nothing.
DeviceTap tapDevices(const std::vector<NETWORK_SPOT>& spots, const std::vector<bool>& visible, engine::Vec2 tile,
                     engine::Vec2 selectedTile, bool moved);

/// Completed and available challenges of a mission, as the jobs screen counts them.
struct ChallengeTally {
    int completed = 0;
    int available = 0;
};

/// Available: every id that is not an empty slot; completed: `completedFlags(level)`, the number of
/// challenge flags set in the profile's record of that level (0 without one).
ChallengeTally missionChallenges(const std::vector<DEVICE_DATA>& devices,
                                 const std::function<int(int level)>& completedFlags);

}  // namespace network_rules
