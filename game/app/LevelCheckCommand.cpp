#include "game/app/LevelCheckCommand.h"

#include <filesystem>
#include <map>
#include <utility>

#include "engine/platform/FileUtils.h"
#include "game/app/AppDelegate.h"
#include "game/app/LevelStart.h"
#include "game/app/MapCommands.h"
#include "game/core/Challenges.h"
#include "game/core/LocalizationManager.h"
#include "game/desktop/Desktop.h"
#include "game/model/LevelCheck.h"
#include "game/model/LevelFiles.h"
#include "game/model/LevelProof.h"
#include "game/model/UpgradesFile.h"

namespace level_check_command {

namespace {

constexpr const char* kMapSuffix = ".tmx";

/// The asset tree's folders, as the game searches them.
void useAssetTree() {
    AppDelegate::setResourceSearchPaths();
    Desktop::addContentSearchPaths();
}

/// The challenge list the network files' slots point into (its English variant; every language
/// lists the same challenges).
std::vector<CHALLENGE_INFO> readChallengeList() {
    const std::string name = LocalizationManager::getInstance()->getFilename(challenges_file::kChallengesFile);
    return readChallenges(engine::FileUtils::getInstance()->getStringFromFile(name), nullptr);
}

bool endsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

/// What solving a level needs besides its files: the first tiers' values (read from the asset tree,
/// before a designer's map moves the file root), where its files are, and its network file's entries.
struct ProofInputs {
    UPGRADE_TABLE tiers{};
    level_files::Locate locate;
    std::vector<LEVEL_CHALLENGES> network;
};

UPGRADE_TABLE firstTiers() {
    UPGRADE_TABLE table;
    upgrades_file::load(table);
    return table;
}

/// A level whose files agree is then solved: its figures follow the findings' count on the summary
/// line, and it is sound only when it can be won and every offered challenge met. `shaped` tells
/// whether it asks more than its plain route.
int reportWithProof(const std::string& name, const LevelSetup& setup, const std::vector<std::string>& findings,
                    const ProofInputs& inputs, std::ostream& out, bool* shaped = nullptr) {
    for (const std::string& finding : findings) out << finding << '\n';
    std::string line = level_check::summaryLine(name, findings);
    bool sound = findings.empty();
    ProfileRecord record;
    record.initRecord(0);
    record.setUpgradeTable(inputs.tiers);
    record.header().currentPack = setup.pack;
    record.header().currentMission = setup.mission;
    record.header().currentLevel = setup.level;
    LevelModel model;
    if (findings.empty() && setup.level < int(inputs.network.size()) &&
        level_files::load(model, level_files::setupFromRecord(record), nullptr, nullptr, inputs.locate)) {
        level_proof::Proof proof = level_proof::prove(model, inputs.network[size_t(setup.level)]);
        LevelModel withoutBots;
        if (level_files::loadWithoutBots(withoutBots, level_files::setupFromRecord(record), nullptr, inputs.locate))
            level_proof::withPlainRoute(proof, model, withoutBots);
        line += "; " + level_proof::summary(proof);
        sound = proof.sound;
        if (shaped) *shaped = level_proof::shapedBeyondPlainRoute(proof);
    }
    out << line << '\n';
    return sound ? kExitClean : kExitFindings;
}

int reportShipped(const LevelSetup& setup, const std::vector<std::string>& findings, const UPGRADE_TABLE& tiers,
                  std::ostream& out, bool* shaped = nullptr) {
    ProofInputs inputs{tiers, {}, Challenges::readNetworkFile(setup.pack, setup.mission)};
    return reportWithProof(level_check::levelName(setup), setup, findings, inputs, out, shaped);
}

int refuse(const std::string& why, std::ostream& err) {
    err << "zembrak: " << why << '\n';
    return kExitRefused;
}

/// A designer's map: its files are read from the map's folder, under the names a shipped level's
/// files have in their own folder; the map stands for the first level of its mission.
int checkMapFile(const std::string& path, const std::string& mapRoot, std::ostream& out, std::ostream& err) {
    useAssetTree();
    level_check::LevelSource source;
    source.challenges = readChallengeList();
    ProofInputs inputs;
    inputs.tiers = firstTiers();
    std::string name, error;
    if (!mapcommands::resolveMapFile(path, mapRoot, name, error)) return refuse("--check-level " + error, err);
    const std::filesystem::path folder = std::filesystem::path(name).parent_path();
    const std::string tileMap = level_files::fileName(level_files::kTileMapFormat, source.setup);
    source.locate = [folder, name, tileMap](const std::string& shipped) {
        if (shipped == tileMap) return name;
        return (folder / std::filesystem::path(shipped).filename()).generic_string();
    };
    inputs.locate = source.locate;
    const std::string network = level_map::levelFileName(level_map::kNetworkFileFormat, 0, 0, 0, 0);
    inputs.network = readNetworkLevels(engine::FileUtils::getInstance()->getStringFromFile(source.locate(network)), nullptr);
    return reportWithProof("level " + path, source.setup, level_check::checkLevel(source), inputs, out);
}

int checkShippedLevel(const std::string& address, std::ostream& out, std::ostream& err) {
    LevelStart start;
    if (!parseLevelStart(address, start) || start.screen != LevelStart::Screen::Level)
        return refuse("--check-level needs level:PACK,MISSION,LEVEL (1-based) or FILE.tmx, not \"" + address + "\"", err);
    useAssetTree();
    level_check::LevelSource source;
    source.setup.pack = start.pack - 1;
    source.setup.mission = start.mission - 1;
    source.setup.level = start.level - 1;
    const std::string map = level_files::fileName(level_files::kTileMapFormat, source.setup);
    if (!engine::FileUtils::getInstance()->isFileExist(map))
        return refuse("--check-level " + address + ": no such level (" + map + " is not in the asset tree)", err);
    source.challenges = readChallengeList();
    return reportShipped(source.setup, level_check::checkLevel(source), firstTiers(), out);
}

}  // namespace

int runCheckLevel(const std::string& address, const std::string& mapRoot, std::ostream& out, std::ostream& err) {
    if (endsWith(address, kMapSuffix)) return checkMapFile(address, mapRoot, out, err);
    return checkShippedLevel(address, out, err);
}

int runCheckCampaign(std::ostream& out, std::ostream& err) {
    useAssetTree();
    const std::vector<LevelSetup> levels = level_check::campaignLevels();
    if (levels.empty()) return refuse("--check-campaign: no level maps in the asset tree", err);
    level_check::LevelSource source;
    source.challenges = readChallengeList();
    const UPGRADE_TABLE tiers = firstTiers();
    int findings = 0;
    bool sound = true;
    std::map<std::pair<int, int>, level_check::MissionShape> missions;
    for (const LevelSetup& setup : levels) {
        source.setup = setup;
        const std::vector<std::string> found = level_check::checkLevel(source);
        bool shaped = false;
        sound = reportShipped(setup, found, tiers, out, &shaped) == kExitClean && sound;
        findings += int(found.size());
        level_check::MissionShape& mission = missions[{setup.pack, setup.mission}];
        ++mission.levels;
        mission.shaped += shaped ? 1 : 0;
    }
    for (const auto& [address, shape] : missions) {
        const std::string finding = level_check::missionShapeFinding(address.first, address.second, shape);
        if (finding.empty()) continue;
        out << finding << '\n';
        ++findings;
    }
    out << level_check::campaignLine(int(levels.size()), findings) << '\n';
    return findings == 0 && sound ? kExitClean : kExitFindings;
}

}  // namespace level_check_command
