/*
 * Shows a mission as a network of devices joined by cables, and starts the level of the device the
 * player taps. Network is the screen around it: it loads the layout, texts and background and
 * passes touches on to NetworkMap, which owns the tile map, the devices and the opening animation.
 * Both take the pack and mission from the profile header, so these must be set before the scene is
 * created. On first entry the map slides to the last device, may draw the cable that leads there,
 * then reveals and selects it. Level indexes from 0 tie together the device records, map spots and
 * profile records.
 */
#include "game/desktop/Network.h"

#include <cmath>
#include <cstdio>
#include <pugixml.hpp>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/layout/CSLoader.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "engine/tilemap/TMXLayer.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutComponent.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "game/core/Constants.h"
#include "game/core/LocalizationManager.h"
#include "game/core/SceneFlow.h"
#include "game/core/Scenes.h"
#include "game/world/TiledBack.h"
#include "game/core/UserProfile.h"
#include "game/desktop/DebriefScreenAvatar.h"
#include "game/desktop/Desktop.h"
#include "game/desktop/DesktopScreen.h"
#include "game/model/LevelFiles.h"
#include "game/world/LibHelper.h"
#include "game/world/MapConnections.h"

using engine::Vec2;
using namespace network_map;

namespace {

constexpr int kGeneralSection = 2;
constexpr const char* kTitleKey = "network_map";
constexpr const char* kBackKey = "button_back";
constexpr const char* kContinueKey = "button_continue";
constexpr const char* kChallengesFormat = "%i/%i";
constexpr const char* kDescriptionName = "labelDescriptionJob";
// buttonBack's touch area grows by these (left, bottom, right, top).
constexpr float kBackMargins[4] = {10.f, 30.f, 20.f, 30.f};

void playSound(const char* path) { UserProfile::getInstance()->playSoundEffect(path); }

// A missing file reads as empty text, so callers handle "no file" and "empty file" in the same
// way.
std::string readText(const std::string& name) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    return files->isFileExist(name) ? files->getStringFromFile(name) : std::string();
}

// ---- the screens this one leads to -----------------------------------------------------------------

void switchToLevelLoading() {
    scene_flow::switchTo(scene_flow::Switch::NetworkLevelToConsoleLoadLevel,
                         scenes::create(scenes::SceneId::LevelLoading));
}

void switchToAvatarScreen() {
    scene_flow::switchTo(scene_flow::Switch::NetworkBackToAvatar, DebriefScreenAvatar::createScene());
}

// ---- the layout --------------------------------------------------------------------------------------

engine::Node* findNode(engine::Node* root, const std::string& name) {
    // A null root gives null, so when the layout did not load each lookup simply finds nothing.
    return root ? engine::ui::Helper::seekNodeByName(root, name) : nullptr;
}

// Null both when the name is missing and when the node is of another type, so one check by the
// caller covers both.
template <typename T>
T* findWidget(engine::Node* root, const std::string& name) {
    return dynamic_cast<T*>(findNode(root, name));
}


}  // namespace

// ---- mission files and the profile ------------------------------------------------------------------

std::string network_map::missionFileName(const char* format, int pack, int mission) {
    char name[160];
    // File names count from 1 while the profile counts from 0: pack 0, mission 2 are written as 1
    // and 3. The format must take exactly two ints, and a name longer than 159 characters is cut.
    std::snprintf(name, sizeof(name), format, pack + 1, mission + 1);
    return name;
}

std::vector<DEVICE_DATA> network_map::loadDevices(int pack, int mission) {
    return readNetworkDevices(readText(missionFileName(kNetworkFileFormat, pack, mission)), nullptr);
}

// Gives the description of one job from the mission's translated jobs file, or empty text when the
// file is missing, cannot be parsed or has too few jobs.
std::string network_map::jobDetail(int pack, int mission) {
    const std::string name =
        LocalizationManager::getInstance()->getFilename(missionFileName(kJobsFileFormat, pack, mission));
    const std::string text = readText(name);
    pugi::xml_document document;
    if (text.empty() || !document.load_buffer(text.data(), text.size())) return "";
    // One record is filled from Job to Job: a Job without "detail" keeps the previous one's.
    std::string detail;
    // Counts Job elements from 0 to match the mission index. If only the first Job has a "detail",
    // mission 2 still returns that text, but a mission past the last Job returns nothing.
    int index = 0;
    for (const pugi::xml_node& job : document.child("Jobs").children("Job")) {
        for (const pugi::xml_node& element : job.children("detail")) detail = element.attribute("text").value();
        if (index++ == mission) return detail;
    }
    return "";
}

bool network_map::levelMapExists(int pack, int mission, int level) {
    const std::string name = level_map::levelFileName(level_map::kTileMapFormat, pack, mission, level, 0);
    return engine::FileUtils::getInstance()->isFileExist(name);
}

// Makes a device's level the current one in the profile. The map file is checked before anything
// is written, so a refused device leaves the earlier choice untouched.
bool network_map::chooseDevice(UserProfile& profile, int index, const DEVICE_DATA& device) {
    PROFILE_HEADER& header = profile.header();
    if (!levelMapExists(header.currentPack, header.currentMission, index)) {
        engine::logVerbose("network map: device " + std::to_string(index + 1) + " has no level map (" +
                           level_map::levelFileName(level_map::kTileMapFormat, header.currentPack,
                                                    header.currentMission, index, 0) +
                           "), not playable");
        return false;
    }
    profile.setCurrentChallenges(device.ids[0], device.ids[1], device.ids[2]);
    header.currentLevel = index;
    return true;
}

std::vector<int> network_map::recordedLevels(const UserProfile& profile, int pack, int mission) {
    std::vector<int> levels;
    // The cast only gets past the non-const accessor; the records are read here and must not be
    // changed through it.
    UserProfile& records = const_cast<UserProfile&>(profile);  // levelData() hands out the records
    const LEVEL_DATA* data = records.levelData();
    for (int i = 0; i < profile_limits::kLevelRecords; ++i)
        if (data[i].pack == pack && data[i].mission == mission) levels.push_back(data[i].level);
    return levels;
}

// ---- the map layer -----------------------------------------------------------------------------------

NetworkMap* NetworkMap::create() { return engine::createObject<NetworkMap>(); }

// Pairs with setMap in loadTileMap: the shared helper outlives this layer, and this body runs
// while the map's pointer is still held here.
NetworkMap::~NetworkMap() { LibHelper::getInstance()->clearMap(tileMap_); }

bool NetworkMap::init() {
    if (!Layer::init()) return false;
    // Depth testing is never on in this renderer: the map draws in tree order.
    if (!loadTileMap()) return true;  // no map: an empty layer, and no device to tap
    // populateDevices takes names and slots from deviceData_, so the device file has to be read
    // first.
    loadDevicesNamesFile();
    populateDevices();
    path_ = NetworkPath::create();
    if (path_) tileMap_->addChild(path_, kPathZ, kPathTag);
    return true;
}

void NetworkMap::onEnter() {
    Layer::onEnter();
    // The opening plays once, not each time the layer enters again. It waits for onEnter because
    // it converts window coordinates to this layer's, which needs the parents in place, and during
    // init the layer has none.
    if (opened_ || !tileMap_) return;
    opened_ = true;
    cameraLastDevice();
}

bool NetworkMap::loadTileMap() {
    const PROFILE_HEADER& header = UserProfile::getInstance()->header();
    tileMap_ = engine::TMXTiledMap::create(missionFileName(kNetworkMapFormat, header.currentPack, header.currentMission));
    if (!tileMap_) return false;
    addChild(tileMap_, 0, kTileMapTag);
    const engine::Size size = tileMap_->getContentSize();
    // Starting position before the camera moves: a map of 2000 by 1200 is placed at (-500, -300).
    tileMap_->setPosition(-size.width * 0.25f, -size.height * 0.25f);
    // The helper must know the map before its geometry is asked for on the next line.
    LibHelper::getInstance()->setMap(tileMap_);
    geometry_ = LibHelper::getInstance()->geometry();
    connections_ = MapConnections::createWithInfo(tileMap_->getLayer(network_rules::kPathLayer),
                                                  network_rules::kFirstNodeGid, network_rules::kLastNodeGid,
                                                  network_rules::kLastWalkableGid);
    if (connections_) tileMap_->addChild(connections_);
    return true;
}

void NetworkMap::loadDevicesNamesFile() {
    const PROFILE_HEADER& header = UserProfile::getInstance()->header();
    deviceData_ = loadDevices(header.currentPack, header.currentMission);
}

void NetworkMap::populateDevices() {
    const engine::TMXObjectGroup* group = tileMap_->getObjectGroup(network_rules::kDevicesGroup);
    std::vector<engine::ValueMap> objects;
    if (group) {
        // Only dictionary objects can be turned into spots; other kinds of value are passed over.
        for (const engine::Value& object : group->getObjects())
            if (object.type() == engine::Value::Type::Dict) objects.push_back(object.asMap());
    }
    spots_ = network_rules::deviceSpots(objects, geometry_);
    for (const NETWORK_SPOT& spot : spots_) {
        // The map may hold more devices than the file describes. Such a device is still created,
        // from an empty record.
        const bool described = size_t(spot.level) < deviceData_.size();
        const DEVICE_DATA data = described ? deviceData_[size_t(spot.level)] : DEVICE_DATA{};
        NetworkDevice* device = NetworkDevice::createWithPosition(spot.position, spot.tile, spot.level, spot.gid,
                                                                  data.name, usedSlots(data));
        if (!device) continue;
        tileMap_->addChild(device, kDeviceZ);
        devices_.push_back(device);
    }
    // Created in level order already; the list is by level, as the taps and the opening expect.
    if (connections_) cables_ = network_rules::networkCables(connections_->graph(), geometry_, spots_);
}

// Shows or hides the tiles of one cable. With keepFirst the tile it starts on is left as it is:
// for a cable of five tiles only tiles 1 to 4 change.
void NetworkMap::setCableVisible(const NET_PATH_INFO& cable, bool visible, bool keepFirst) {
    if (!connections_) return;
    for (size_t i = keepFirst ? 1 : 0; i < cable.tiles.size(); ++i) connections_->setTileVisible(cable.tiles[i], visible);
}

// The box is in the coordinates of the icon's parent. The index is not checked here, so it must
// lie within devices_.
Vec2 NetworkMap::iconCentre(int index) const {
    const engine::Rect box = devices_[size_t(index)]->icon()->getBoundingBox();
    return box.origin + Vec2(box.size.width * 0.5f, box.size.height * 0.5f);
}

// Sets up the opening: finds the last level reached from the profile records, shows or hides
// devices and cables to match, then slides the map to that device.
void NetworkMap::cameraLastDevice() {
    UserProfile* profile = UserProfile::getInstance();
    const PROFILE_HEADER& header = profile->header();
    const int count = int(devices_.size());
    const int last = network_rules::lastLevel(recordedLevels(*profile, header.currentPack, header.currentMission), count);
    const bool completed = profile->levelData(header.currentPack, header.currentMission, last).completed != 0;
    opening_ = network_rules::openingView(last, count, completed);
    for (int i = 0; i < count; ++i) devices_[size_t(i)]->setVisible(opening_.deviceVisible[size_t(i)]);
    for (size_t i = 0; i < cables_.size(); ++i) {
        // Showing comes before hiding, so a cable that is marked hidden ends up hidden even when
        // the view is done.
        if (opening_.done) setCableVisible(cables_[i], true, false);
        if (opening_.cableHidden[i]) setCableVisible(cables_[i], false, true);
    }
    // With no devices there is nothing to centre on, and iconCentre would read past the end of the
    // list.
    if (count == 0) return;
    // The icon's centre goes to the centre of the window.
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const Vec2 windowCentre = convertToNodeSpace(Vec2(visible.width * 0.5f, visible.height * 0.5f));
    // Adding the icon's place in the map to the map's position must give the window centre: for a
    // centre of (512, 384) and an icon at (900, 300) the map goes to (-388, 84).
    const Vec2 target = windowCentre - iconCentre(opening_.lastLevel);
    tileMap_->runAction(engine::Sequence::create(engine::MoveTo::create(kCameraSeconds, target),
                                                 engine::CallFunc::create([this] { networkProgress(); })));
}

void NetworkMap::networkProgress() {
    const int last = opening_.lastLevel;
    // The cable to device n is cables_[n - 1]. For device 0 the subtraction gives -1, which
    // becomes a huge size_t and fails the bounds test, so the first device goes straight to the
    // end step.
    if (!opening_.animateCable || !path_ || size_t(last - 1) >= cables_.size()) {
        onPathAnimationEnd();
        return;
    }
    // The selector goes to the device before the cable is drawn; the device itself may stay hidden
    // until onPathAnimationEnd reveals it.
    selectDevice(last);
    playSound(constants::kSoundPath);
    path_->addPath(cables_[size_t(last - 1)]);
    path_->showPath([this] { onPathAnimationEnd(); });
}

// Common end of the opening, reached with or without a cable animation, so the last device is
// revealed and selected in both cases.
void NetworkMap::onPathAnimationEnd() {
    playSound(constants::kSoundMinigameWin);
    revealDevice(opening_.lastLevel);
    selectDevice(opening_.lastLevel);
}

void NetworkMap::revealDevice(int index) {
    if (index < 0 || size_t(index) >= devices_.size()) return;
    devices_[size_t(index)]->setVisible(true);
    // The connection tile at the device's place may have been hidden along with its cable, so it
    // is shown together with the device.
    if (connections_) connections_->setTileVisible(devices_[size_t(index)]->tileCoordinate(), true);
}

// Remembers the device's tile, which onTouchEnded passes to tapDevices as the current selection,
// and moves the selector to it. An index out of range changes nothing.
void NetworkMap::selectDevice(int index) {
    if (index < 0 || size_t(index) >= devices_.size()) return;
    selectedTile_ = devices_[size_t(index)]->tileCoordinate();
    if (path_) path_->showLevelSelector(spots_[size_t(index)].position);
}

// Taken afresh from the nodes for each tap, so devices the opening has not yet revealed are
// reported as hidden.
std::vector<bool> NetworkMap::devicesVisible() const {
    std::vector<bool> visible;
    for (const NetworkDevice* device : devices_) visible.push_back(device->isVisible());
    return visible;
}

// ---- touches -----------------------------------------------------------------------------------------

bool NetworkMap::onTouchBegan(engine::Touch*) {
    // Each touch starts as a possible tap; only onTouchMoved can turn it into a drag.
    moved_ = false;
    return true;
}

void NetworkMap::onTouchMoved(engine::Touch* touch) {
    const Vec2 delta = touch->getDelta();
    // Small jitters of the finger must not spoil a tap. The step since the previous event is
    // compared on each axis, and one axis over the threshold is enough. Once set, moved_ stays set
    // until the next touch begins, so a drag that slows down is still a drag.
    if (std::fabs(delta.x) <= network_rules::kDragThreshold && std::fabs(delta.y) <= network_rules::kDragThreshold) return;
    moved_ = true;
    if (tileMap_) tileMap_->setPosition(tileMap_->getPosition() + delta);
}

void NetworkMap::onTouchEnded(engine::Touch* touch) {
    if (!tileMap_) return;
    const Vec2 at = touch->getLocation();
    const Vec2 under = LibHelper::getInstance()->tileCoordinateFromPixel(at.x, at.y, 1.f);
    const int frameWidth = int(engine::Director::getInstance()->getFrameSize().width);
    const Vec2 tile = network_rules::touchTile(under, frameWidth);
    // selectedTile_ still holds the choice made before this touch, so the rules can tell a tap on
    // the selected device from a tap on another one. It must not be updated before this call.
    const network_rules::DeviceTap tap = network_rules::tapDevices(spots_, devicesVisible(), tile, selectedTile_, moved_);
    if (tap.selected < 0) return;
    // The selector moves to the tapped device even when startLevel refuses it.
    if (tap.startLevel >= 0) startLevel(tap.startLevel);
    selectDevice(tap.selected);
}

// Starts the level of a device, or plays the error sound and stays on the map when chooseDevice
// finds no level map for it. A device without a record passes an empty one, so its challenge ids
// are those of a default DEVICE_DATA.
void NetworkMap::startLevel(int index) {
    const DEVICE_DATA data = size_t(index) < deviceData_.size() ? deviceData_[size_t(index)] : DEVICE_DATA{};
    if (!chooseDevice(*UserProfile::getInstance(), index, data)) {
        playSound(constants::kSoundError1);
        return;
    }
    playSound(constants::kSoundButton);
    chosenDevice_ = index;
    switchToLevelLoading();
}

// ---- the screen --------------------------------------------------------------------------------------

engine::Scene* Network::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (Network* network = create()) scene->addChild(network);
    return scene;
}

engine::Scene* Network::createScene(int pack, int mission) {
    PROFILE_HEADER& header = UserProfile::getInstance()->header();
    // Both indexes are clamped and stored before the scene is made, because init reads them from
    // the header to choose its files.
    header.currentPack = profile_limits::clampPositionIndex(pack);
    header.currentMission = profile_limits::clampPositionIndex(mission);
    return createScene();
}

Network* Network::create() { return engine::createObject<Network>(); }

bool Network::init() {
    if (!Layer::init()) return false;
    // Usually done by the desktop already; the command line may open this screen first.
    Desktop::addContentSearchPaths();
    registerTouches();
    // The layout has to be loaded before the steps below, which look up their nodes under root_.
    loadLayout();
    map_ = NetworkMap::create();
    // The map becomes part of the scene only through this container; without it the map is never
    // entered and its opening does not run.
    if (engine::Node* container = findNode(root_, "scrollViewContainer")) container->addChild(map_);
    const PROFILE_HEADER& header = UserProfile::getInstance()->header();
    const std::string detail = jobDetail(header.currentPack, header.currentMission);
    const std::vector<DEVICE_DATA> devices = loadDevices(header.currentPack, header.currentMission);
    bindButtons();
    setTexts();
    addDescription(detail);
    showChallengeCount(devices);
    addBackground();
    return true;
}

void Network::registerTouches() {
    auto* touches = engine::EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    // The touches are registered before map_ exists, so each handler checks it. Refusing the touch
    // while there is no map leaves it to other listeners; an accepted touch is swallowed and goes
    // no further.
    touches->onTouchBegan = [this](engine::Touch* t) { return map_ ? map_->onTouchBegan(t) : false; };
    touches->onTouchMoved = [this](engine::Touch* t) { if (map_) map_->onTouchMoved(t); };
    touches->onTouchEnded = [this](engine::Touch* t) { if (map_) map_->onTouchEnded(t); };
    engine::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(touches, this);
}

void Network::loadLayout() {
    root_ = desktop_screen::addLayout(this, kLayout);
    desktop_screen::addScreenOverlays(this);
}

// As the desktop does: the layout takes the new visible area. The map's container keeps its
// bottom-left corner and changes its height, so the background is made again at the new size and
// the map moves by half the change, keeping what stood in the middle of the view there.
void Network::onVisibleSizeChanged() {
    Layer::onVisibleSizeChanged();
    engine::Node* container = findNode(root_, "scrollViewContainer");
    // Measured before the layout is resized, since the map's shift is worked out from the
    // difference.
    const engine::Size before = container ? container->getContentSize() : engine::Size();
    desktop_screen::layOutInVisibleArea(root_);
    if (!container) return;
    const engine::Size after = container->getContentSize();
    if (map_ && map_->tileMap()) {
        engine::Node* tiles = map_->tileMap();
        // If the container grows from 600 to 700 in height, the map moves up by 50.
        tiles->setPosition(tiles->getPosition() +
                           Vec2((after.width - before.width) * 0.5f, (after.height - before.height) * 0.5f));
    }
    // addBackground overwrites the pointer, so the old background has to leave the container first
    // or it would stay beneath the new one.
    if (background_) background_->removeFromParent();
    background_ = nullptr;
    addBackground();
}

void Network::bindButtons() {
    if (auto* back = findWidget<engine::ui::Button>(root_, "buttonBack")) {
        back->setTouchMargins(kBackMargins[0], kBackMargins[1], kBackMargins[2], kBackMargins[3]);
        back->addTouchEventListener([this](engine::Ref*, engine::ui::Widget::TouchEventType type) {
            if (type == engine::ui::Widget::TouchEventType::ENDED) onTouchButtonBack();
        });
    }
    // Hidden because levels start from a tap on a device here; setTexts still gives the button its
    // title.
    if (engine::Node* next = findNode(root_, "buttonContinue")) next->setVisible(false);
}

void Network::setTexts() {
    LocalizationManager* strings = LocalizationManager::getInstance();
    if (auto* title = findWidget<engine::ui::Text>(root_, "labelTitle"))
        title->setString(strings->getStringForKey(kGeneralSection, kTitleKey));
    if (auto* back = findWidget<engine::ui::Button>(root_, "buttonBack"))
        back->setTitleText(strings->getStringForKey(kGeneralSection, kBackKey));
    if (auto* next = findWidget<engine::ui::Button>(root_, "buttonContinue"))
        next->setTitleText(strings->getStringForKey(kGeneralSection, kContinueKey));
}

void Network::addDescription(const std::string& detail) {
    auto* list = findWidget<engine::ui::ListView>(root_, "listViewDescription");
    if (!list) return;
    const float width = list->getContentSize().width;
    // A height of 0 lets the label wrap at the list's width and grow as tall as the text needs, so
    // its size can be read back for the item.
    engine::Label* label = engine::Label::createWithTTF(detail, constants::kFontCode, kDescriptionFontSize,
                                                        engine::Size(width, 0.f), engine::TextHAlignment::LEFT);
    label->setColor(constants::kColorGreen);
    label->setName(kDescriptionName);
    label->setAnchorPoint(Vec2(0.f, 1.f));
    // The list takes widgets and a label is not one, so an empty widget of the same size carries
    // it and gives the list the height to scroll.
    engine::ui::Widget* item = engine::ui::Widget::create();
    item->setContentSize(label->getContentSize());
    // The label's anchor is its top left corner, so it is placed at the item's full height to fill
    // the item downwards.
    label->setPosition(Vec2(0.f, label->getContentSize().height));
    item->addChild(label);
    list->pushBackCustomItem(item);
}

void Network::showChallengeCount(const std::vector<DEVICE_DATA>& devices) {
    auto* label = findWidget<engine::ui::Text>(root_, "labelChallenges");
    if (!label) return;
    UserProfile* profile = UserProfile::getInstance();
    const PROFILE_HEADER& header = profile->header();
    // The rules ask for each level's number of met challenges, and any non-zero flag counts as
    // one: flags 1, 0, 1 give 2.
    const network_rules::ChallengeTally tally = network_rules::missionChallenges(devices, [&](int level) {
        const LEVEL_DATA record = profile->levelData(header.currentPack, header.currentMission, level);
        int met = 0;
        for (uint8_t flag : record.challenges) met += flag != 0 ? 1 : 0;
        return met;
    });
    char text[32];
    std::snprintf(text, sizeof(text), kChallengesFormat, tally.completed, tally.available);
    label->setString(text);
}

void Network::addBackground() {
    engine::Node* container = findNode(root_, "scrollViewContainer");
    if (!container) return;
    const engine::Size size = container->getContentSize();
    background_ = TiledBack::createWithPosition(Vec2(0.f, 0.f), int(size.width), int(size.height), kBackgroundFrame);
    // The background is added after the map, and again after each resize, so its place in the
    // drawing order comes from kBackgroundZ and not from the order of adding.
    if (background_) container->addChild(background_, kBackgroundZ);
}

void Network::onTouchButtonBack() {
    playSound(constants::kSoundButton);
    switchToAvatarScreen();
}
