#pragma once
// Whether a level's files agree with each other: the tile map, the bots file, the server and hub
// scripts, the loot file and the mission's network file. Each fault found is one line, a finding,
// that names the file and what is wrong in it, so that a level maker can fix the level before it
// ships. The files are read through the file layer's search paths as the game reads them, and the
// level is built into a LevelModel: the checks ask the model what the game would make of the files.

#include <functional>
#include <string>
#include <vector>

#include "game/model/Challenges.h"
#include "game/model/LevelModel.h"

namespace level_check {

/// Bitcoin loot pays within the campaign's economy.
constexpr int kMinLootBitcoins = 50;
constexpr int kMaxLootBitcoins = 300;
/// The campaign's packs (file numbers 1..kCampaignPacks); missions and levels are looked for up to
/// these numbers, a little beyond the campaign's widest mission, so that an extra level is checked too.
constexpr int kCampaignPacks = 5;
constexpr int kMaxCampaignMissions = 9;
constexpr int kMaxCampaignLevels = 9;

/// Where a level's files are read.
struct LevelSource {
    /// The level's address (0-based): it names the files and the level's entry in the network file.
    LevelSetup setup;
    /// The name read, through the file layer, for a file name of a shipped level (the names of
    /// level_files). Null: the shipped names themselves.
    std::function<std::string(const std::string& shippedName)> locate;
    /// The challenge list the network file's slot ids point into.
    std::vector<CHALLENGE_INFO> challenges;
};

/// The findings of one level, one line each; empty when its files agree.
std::vector<std::string> checkLevel(const LevelSource& source);

/// "level P,M,L" (1-based) for a shipped level.
std::string levelName(const LevelSetup& setup);
/// The line that ends a level's findings: "NAME: N findings".
std::string summaryLine(const std::string& name, const std::vector<std::string>& findings);
/// The line that ends a campaign check: "campaign: L levels, F findings".
std::string campaignLine(int levels, int findings);

/// How many of a mission's levels ask more than walking their plain route to the exit.
struct MissionShape {
    int levels = 0;
    int shaped = 0;
};
/// In at least two levels of every three, bots, servers, keys or functions shape the solution.
inline constexpr int kShapedLevelsPerThree = 2;
/// "mission P,M: only S of L levels ask more than their plain route (2 in 3 at least)" (1-based), or
/// empty when enough of them do. The campaign's first mission teaches moving itself: its levels are
/// walks on purpose and are not held to the rule.
std::string missionShapeFinding(int pack, int mission, const MissionShape& shape);

/// The shipped levels in campaign order: every pack, mission and level whose tile map the file
/// layer finds.
std::vector<LevelSetup> campaignLevels();

}  // namespace level_check
