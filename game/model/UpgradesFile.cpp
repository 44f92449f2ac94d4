/*
 * Turns the upgrades XML into a table indexed by function, axis and tier. load fetches the text
 * and passes it to read, which parses it and gives each function element to readFunction, where
 * values are clamped to their axis's limits.
 */
#include "game/model/UpgradesFile.h"

#include <pugixml.hpp>

#include "engine/platform/FileUtils.h"

#include <algorithm>
#include <cstring>

using namespace profile_limits;

namespace upgrades_file {

namespace {

constexpr const char* kRoot = "Upgrades";
constexpr const char* kFunction = "Function";
// A name's position is its axis index, used for both kUpgradeAxisMax and the table, so the order
// must match theirs.
constexpr const char* kAxisElements[kUpgradeAxes] = {"distance", "duration", "cooldown"};
constexpr const char* kTierAttributes[kUpgradeTiers] = {"tier1", "tier2", "tier3", "tier4"};

int axisForElement(const char* name) {
    for (int axis = 0; axis < kUpgradeAxes; ++axis)
        if (std::strcmp(name, kAxisElements[axis]) == 0) return axis;
    return -1;
}

// A value out of its axis's range (a reach without end, a negative cooldown) is held to it.
void readFunction(const pugi::xml_node& function, int index, int32_t (&axes)[kUpgradeAxes][kUpgradeTiers],
                  std::vector<std::string>* notes) {
    for (pugi::xml_node child = function.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        const int axis = axisForElement(child.name());
        if (axis < 0) continue;
        // All tiers are written each time, so a repeated axis element replaces the earlier one,
        // with 0 for tiers it lacks.
        for (int tier = 0; tier < kUpgradeTiers; ++tier) {
            const int value = child.attribute(kTierAttributes[tier]).as_int(0);
            const int kept = std::clamp(value, 0, kUpgradeAxisMax[axis]);
            if (kept != value && notes)
                notes->push_back(std::string(kFileName) + ": function " + std::to_string(index) + " " + child.name() +
                                 " " + kTierAttributes[tier] + " " + std::to_string(value) + " is kept at " +
                                 std::to_string(kept));
            axes[axis][tier] = kept;
        }
    }
}

}  // namespace

bool read(const std::string& text, UPGRADE_TABLE& table, std::vector<std::string>* notes) {
    // Cleared before parsing, so a failure cannot leave values from an earlier read.
    table = UPGRADE_TABLE{};
    pugi::xml_document document;
    if (!document.load_buffer(text.data(), text.size())) return false;
    const pugi::xml_node root = document.child(kRoot);
    int function = 0;
    // A function's id is its position among these elements, so removing one shifts all that
    // follow. Elements past kFunctions are ignored, and a document without the root element still
    // returns true with the table cleared.
    for (pugi::xml_node node = root.child(kFunction); node && function < kFunctions;
         node = node.next_sibling(kFunction), ++function)
        readFunction(node, function, table.values[function], notes);
    return true;
}

bool load(UPGRADE_TABLE& table, std::vector<std::string>* notes) {
    return read(engine::FileUtils::getInstance()->getStringFromFile(kFileName), table, notes);
}

}  // namespace upgrades_file
