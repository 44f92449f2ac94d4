/*
 * Types the scan script, prints one made-up scan report per device of the current mission, then
 * switches to the network map. init reads the device names from the mission's network file and
 * passes their number to the base console, whose sequence asks printScanEntry for one device at a
 * time. Addresses, latencies and MAC groups are random; the device names come from the file.
 */
#include "game/desktop/ConsoleNmap.h"

#include <cstdio>

#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "game/core/SceneFlow.h"
#include "game/core/UserProfile.h"
#include "game/desktop/Network.h"
#include "game/model/CampaignRules.h"

using namespace engine;

namespace {

constexpr int kSubnetMax = 255;
constexpr int kLatencyMax = 50;
constexpr int kMacGroups = 6;

// Draws from the shared generator, so adding or reordering a call shifts the values that follow
// for a given seed.
int uniform(int lo, int hi) { return Random::instance().uniformInt(lo, hi); }

// The scan's end opens the network map of the current mission.
void switchToNetwork() {
    scene_flow::switchTo(scene_flow::Switch::ConsoleNmapDoneToNetwork, Network::createScene());
}

}  // namespace

Scene* ConsoleNmap::createScene() {
    Scene* scene = Scene::create();
    if (ConsoleNmap* console = create()) scene->addChild(console);
    return scene;
}

ConsoleNmap* ConsoleNmap::create() { return createObject<ConsoleNmap>(); }

bool ConsoleNmap::init() {
    if (!Console::init()) return false;
    const PROFILE_HEADER& header = UserProfile::getInstance()->header();
    const std::string network = campaign_files::networkFileName(header.currentPack, header.currentMission);
    // Read before initConsole, which needs the number of names to plan the scan steps.
    devices_ = readDeviceNames(FileUtils::getInstance()->getStringFromFile(network));
    return initConsole(console_screen::kSceneLayout, console_screen::kSceneList, console_screen::kSceneLineX,
                       console_nmap::kScript, true, int(devices_.size()));
}

std::string ConsoleNmap::macAddress() { return campaign_rules::macGroup(uniform); }

// Each device takes three console lines, each with its own sound. The index must be below
// devices_.size(), which holds because the sequence was given that size.
void ConsoleNmap::printScanEntry(int device) {
    char line[256];
    const int subnet = uniform(0, kSubnetMax);  // drawn in this order, for a replay with the same seed
    // The host part starts at 1, so an address ending in 0 does not appear.
    const int host = uniform(1, kSubnetMax);
    std::snprintf(line, sizeof(line), "nmap scan report for 192.168.%i.%i", subnet, host);
    addConsoleMessage(line);
    // The number is appended to the digits: 7 prints 0.007s and 42 prints 0.0042s.
    std::snprintf(line, sizeof(line), "Host is up 0.00%is latency", uniform(0, kLatencyMax));
    addConsoleMessage(line);
    std::string mac = "MAC Address:";
    // The colon goes before each group but the first, which gives six groups and five colons.
    for (int group = 0; group < kMacGroups; ++group) mac += (group ? ":" : "") + macAddress();
    addConsoleMessage(mac + " (" + devices_[size_t(device)] + ")");
}

void ConsoleNmap::onScriptEnded() { switchToNetwork(); }
