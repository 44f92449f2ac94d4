#pragma once
// The network map: between levels the player picks the next device of the mission's network. The
// screen (`Network`) holds the layout, the mission's description and challenge count, and the map
// layer (`NetworkMap`): the mission's isometric tile map with its devices (`NetworkDevice`), the cable
// to a newly reached device drawing itself (`NetworkPath`), and the taps that select a device and,
// on the selected one, start its level. The rules (placement, cables, what is reached, what a tap
// does) are network_rules' (game/model/NetworkRules.h); this file draws them.

#include <string>
#include <vector>

#include "engine/scene/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "game/desktop/NetworkDevice.h"
#include "game/desktop/NetworkPath.h"
#include "game/model/NetworkRules.h"

class MapConnections;
class UserProfile;
namespace engine {
class TMXTiledMap;
}

namespace network_map {
// Files of a mission (pack, mission, each + 1).
inline constexpr const char* kNetworkMapFormat = "networks/pack%i/mission%i/network.tmx";
inline constexpr const char* kNetworkFileFormat = "networks/pack%i/mission%i/network.xml";
inline constexpr const char* kJobsFileFormat = "jobs/pack%i/jobs.xml";
/// A mission file's name from one of the formats above and the 0-based pack and mission.
std::string missionFileName(const char* format, int pack, int mission);

/// The mission's devices from its network file; none when it is missing or unreadable.
std::vector<DEVICE_DATA> loadDevices(int pack, int mission);
/// The "detail" text of the pack's jobs file (language variant) for the mission; "" without one.
std::string jobDetail(int pack, int mission);
/// Whether the level's map (its first sector) exists: a device without one cannot be played.
bool levelMapExists(int pack, int mission, int level);
/// Starting device `index`'s level: its challenge ids go to the profile's current challenges and the
/// index becomes the current level. False, with a --verbose line, when the level has no map: then
/// the profile is left as it was.
bool chooseDevice(UserProfile& profile, int index, const DEVICE_DATA& device);
/// The levels of the profile's records of a mission.
std::vector<int> recordedLevels(const UserProfile& profile, int pack, int mission);

// The map layer's children and timings.
inline constexpr int kTileMapTag = 10;
inline constexpr int kPathTag = 100;
inline constexpr int kPathZ = 2;
inline constexpr int kDeviceZ = 100;
inline constexpr float kCameraSeconds = 1.5f;
}  // namespace network_map

class NetworkMap : public engine::Layer {
public:
    static NetworkMap* create();
    bool init() override;
    /// The opening view starts once the map stands in the screen, where the window's centre is known.
    void onEnter() override;
    ~NetworkMap() override;

    /// Touches handed on by the screen.
    bool onTouchBegan(engine::Touch* touch);
    void onTouchMoved(engine::Touch* touch);
    void onTouchEnded(engine::Touch* touch);

    /// The steps of the opening, in order (public for the screen's tests).
    void loadDevicesNamesFile();
    void populateDevices();
    void cameraLastDevice();
    void networkProgress();
    void onPathAnimationEnd();

    engine::TMXTiledMap* tileMap() const { return tileMap_; }
    MapConnections* connections() const { return connections_; }
    NetworkPath* path() const { return path_; }
    const std::vector<NetworkDevice*>& devices() const { return devices_; }
    const std::vector<DEVICE_DATA>& deviceData() const { return deviceData_; }
    const network_rules::NetworkOpening& opening() const { return opening_; }
    engine::Vec2 selectedTile() const { return selectedTile_; }
    int chosenDevice() const { return chosenDevice_; }

private:
    bool loadTileMap();
    std::vector<bool> devicesVisible() const;
    void selectDevice(int index);
    void revealDevice(int index);
    void setCableVisible(const NET_PATH_INFO& cable, bool visible, bool keepFirst);
    void startLevel(int index);
    engine::Vec2 iconCentre(int index) const;

    engine::TMXTiledMap* tileMap_ = nullptr;  // child, tag 10
    MapConnections* connections_ = nullptr;   // child of the tile map
    NetworkPath* path_ = nullptr;             // child of the tile map, tag 100
    std::vector<NetworkDevice*> devices_;     // children of the tile map, by level
    std::vector<NETWORK_SPOT> spots_;
    std::vector<NET_PATH_INFO> cables_;       // cable i joins device i to i + 1
    std::vector<DEVICE_DATA> deviceData_;
    network_rules::NetworkOpening opening_;
    MapGeometry geometry_;
    engine::Vec2 selectedTile_{-1.f, -1.f};
    int chosenDevice_ = -1;
    bool moved_ = false;
    bool opened_ = false;
};

class Network : public engine::Layer {
public:
    static constexpr const char* kLayout = "debriefingScreenMap.csb";
    static constexpr const char* kBackgroundFrame = "mapBackgroundGrid.png";
    static constexpr int kBackgroundZ = -100;
    static constexpr float kDescriptionFontSize = 22.f;

    /// The screen for the profile's current pack and mission.
    static engine::Scene* createScene();
    /// The screen for a pack and mission (0-based), which become the profile's current ones.
    static engine::Scene* createScene(int pack, int mission);
    static Network* create();
    bool init() override;

    void onTouchButtonBack();
    NetworkMap* map() const { return map_; }
    engine::Node* root() const { return root_; }
    engine::Node* background() const { return background_; }
    void onVisibleSizeChanged() override;

private:
    void registerTouches();
    void loadLayout();
    void bindButtons();
    void setTexts();
    void addDescription(const std::string& detail);
    void showChallengeCount(const std::vector<DEVICE_DATA>& devices);
    void addBackground();

    engine::Node* root_ = nullptr;  // the layout, child
    NetworkMap* map_ = nullptr;     // child of "scrollViewContainer"
    engine::Node* background_ = nullptr;  // child of "scrollViewContainer", the size of it
};
