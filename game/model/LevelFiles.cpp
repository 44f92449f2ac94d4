/*
 * Turns a 0-based level address into file names, reads those files as text and feeds them to a
 * LevelModel. The tile map comes first, because the bots reader needs the map's geometry and node
 * graphs, and the loot and script readers work on actors the map created. The avatar's appearance
 * and the bots' first look follow once the files are in. A map that fails ends the load, while
 * trouble in the other files goes to the optional notes. A player's record can supply the address,
 * the taken loot and the function loadout.
 */
#include "game/model/LevelFiles.h"

#include <cstdio>

#include "engine/data/TmxMap.h"
#include "engine/platform/FileUtils.h"
#include "game/model/BotsFile.h"

namespace level_files {

namespace {

std::string readText(const std::string& name, const Locate& locate) {
    return engine::FileUtils::getInstance()->getStringFromFile(locate ? locate(name) : name);
}

void note(std::vector<std::string>* notes, const std::string& line) {
    if (notes) notes->push_back(line);
}

void readBots(LevelModel& model, std::vector<std::string>* notes, const Locate& locate) {
    const std::string name = fileName(kBotsFileFormat, model.setup());
    const std::string text = readText(name, locate);
    if (text.empty()) return;
    std::vector<std::string> problems;
    // The graphs go in by floor number; the entry of a floor without a node layer is null.
    model.addBots(readBotsFile(text, model.geometry(), {model.graph(0), model.graph(1)}, &problems));
    for (const std::string& problem : problems) note(notes, name + ": " + problem);
}

void readLoot(LevelModel& model, std::vector<std::string>* notes, const Locate& locate) {
    // Without created loot the file is not even opened, so faults in it leave no note.
    if (model.lootCreated() == 0) return;
    const std::string name = fileName(kLootFileFormat, model.setup());
    const std::string text = readText(name, locate);
    std::string error;
    if (!text.empty() && !model.readLootFile(text, &error)) note(notes, name + ": " + error);
}

void readScripts(LevelModel& model, std::vector<std::string>* notes, const Locate& locate) {
    // The model's readers take an actor's index, hence the loop by index. Ids count per kind, so
    // server 1 and hub 1 read different files.
    for (size_t i = 0; i < model.actors().size(); ++i) {
        const ActorRecord& record = model.actors()[i];
        const bool hub = record.tag == ActorTag::kServerHub;
        if (record.tag != ActorTag::kServer && !hub) continue;
        const std::string name = scriptFileName(hub ? kHubFileFormat : kServerFileFormat, model.setup(), record.id);
        const std::string text = readText(name, locate);
        if (text.empty()) continue;
        std::string error;
        if (hub)
            model.readHubFile(int(i), text, &error);
        else
            model.readServerFile(int(i), text, &error);
        if (!error.empty()) note(notes, name + ": " + error);
    }
}

}  // namespace

std::string fileName(const char* format, const LevelSetup& setup) {
    return level_map::levelFileName(format, setup.pack, setup.mission, setup.level, setup.sector);
}

// Server and hub formats take five numbers in this order. Pack 0, mission 1, level 2, sector 0 and
// id 3 give maps/pack1/mission2/level3/server1_3.xml. A name beyond 199 characters is cut.
std::string scriptFileName(const char* format, const LevelSetup& setup, int id) {
    char name[200];
    std::snprintf(name, sizeof(name), format, setup.pack + 1, setup.mission + 1, setup.level + 1, setup.sector + 1, id);
    return name;
}

void readLevelFiles(LevelModel& model, std::vector<std::string>* notes, const Locate& locate) {
    readBots(model, notes, locate);
    readLoot(model, notes, locate);
    readScripts(model, notes, locate);
}

namespace {

bool buildFromMap(LevelModel& model, const LevelSetup& setup, std::string* error, const Locate& locate) {
    engine::TmxMap map;
    const std::string mapName = fileName(kTileMapFormat, setup);
    const engine::TmxLoadResult loaded = map.loadFromFile(locate ? locate(mapName) : mapName);
    if (!loaded.ok) {
        if (error) *error = loaded.error;
        return false;
    }
    return model.build(map, setup, error);
}

// Has to run after the bots are added, or their first look would miss them.
void takeFirstLook(LevelModel& model) {
    model.applyMapEvent(MapEvent::AvatarAppeared);
    model.showBotsVision();
}

}  // namespace

bool load(LevelModel& model, const LevelSetup& setup, std::string* error, std::vector<std::string>* notes,
          const Locate& locate) {
    if (!buildFromMap(model, setup, error, locate)) return false;
    readLevelFiles(model, notes, locate);
    takeFirstLook(model);
    return true;
}

bool loadWithoutBots(LevelModel& model, const LevelSetup& setup, std::string* error, const Locate& locate) {
    if (!buildFromMap(model, setup, error, locate)) return false;
    readLoot(model, nullptr, locate);
    readScripts(model, nullptr, locate);
    takeFirstLook(model);
    return true;
}

LevelSetup setupFromRecord(const ProfileRecord& record) {
    const PROFILE_HEADER& header = record.header();
    LevelSetup setup;
    setup.pack = header.currentPack;
    setup.mission = header.currentMission;
    setup.level = header.currentLevel;
    setup.sector = header.currentSector;
    // The function keeps a reference to the record, so the record must outlive the setup and a
    // model built with it. The address is captured by value, so it has to be filled in before this
    // line.
    setup.lootTaken = [&record, setup](int id) { return record.lootAdded(setup.pack, setup.mission, setup.level, id); };
    function_rules::FunctionLoadout& functions = setup.functions;
    std::copy(std::begin(header.equippedFunctions), std::end(header.equippedFunctions), functions.equipped.begin());
    std::copy(std::begin(header.functionUses), std::end(header.functionUses), functions.uses.begin());
    for (int id = 0; id < function_rules::kFunctionCount; ++id)
        for (int axis = 0; axis < function_rules::kAxisCount; ++axis)
            functions.axes[size_t(id)][size_t(axis)] = record.functionTierUpgrade(id, axis);
    return setup;
}

}  // namespace level_files

// A format with fewer places than four, such as the network file's two, ignores the surplus
// numbers.
std::string level_map::levelFileName(const char* format, int pack, int mission, int level, int sector) {
    char name[200];
    std::snprintf(name, sizeof(name), format, pack + 1, mission + 1, level + 1, sector + 1);
    return name;
}
