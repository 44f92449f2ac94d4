#pragma once
// The level designers' file checks on the command line:
//   zembrak --check-level level:P,M,L              a shipped level (1-based, as --start)
//   zembrak --check-level FILE.tmx [--map-root DIR] a designer's own level: its other files lie beside
//     the map under the names a shipped level's have in its folder (sector1.json, loot1.xml,
//     server1_N.xml, serverhub1_N.xml) and network.xml, whose first Device is this level
//   zembrak --check-campaign                       every shipped level
// Each prints one line per finding, then the level's summary line (and the campaign's total line).

#include <ostream>
#include <string>

namespace level_check_command {

/// Exit codes: 0 no findings, 1 findings, 2 refused input (one line on the error stream says why).
constexpr int kExitClean = 0;
constexpr int kExitFindings = 1;
constexpr int kExitRefused = 2;

/// The whole --check-level command on the asset tree in force.
int runCheckLevel(const std::string& address, const std::string& mapRoot, std::ostream& out, std::ostream& err);

/// The whole --check-campaign command on the asset tree in force.
int runCheckCampaign(std::ostream& out, std::ostream& err);

}  // namespace level_check_command
