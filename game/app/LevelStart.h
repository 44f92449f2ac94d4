#pragma once
// "--start WHERE": the program opens a screen directly instead of the desktop hub, for designers and
// tests: "level:PACK,MISSION,LEVEL", "desktop", "jobs:PACK" or "network:PACK,MISSION" (1-based).

#include <string>

namespace engine {
class Scene;
}

struct LevelStart {
    enum class Screen { Level, Desktop, Jobs, Network };
    int pack = 1;  // 1-based, as written
    int mission = 1;
    int level = 1;
    Screen screen = Screen::Level;
};

/// Reads "level:P,M,L", "desktop", "jobs:P" or "network:P,M" with whole numbers from 1 to
/// kMaxLevelNumber; false for anything else.
bool parseLevelStart(const std::string& text, LevelStart& out);
constexpr int kMaxLevelNumber = 99;

/// The profile's three current challenges from the mission's network file (none when the file does
/// not list the level), as the network map sets them when it starts a level.
void useNetworkChallenges(int pack, int mission, int level);

/// Whether the screen can be opened: a level's first sector map is in the asset tree and builds a
/// level (with the search paths the game sets); a jobs list's pack has a jobs file that lists missions;
/// a network map's mission is one of them and its network file lists devices. When not, `why` says
/// what is wrong in one line.
bool checkLevelStart(const LevelStart& start, std::string& why);

/// Completes the search paths and reads the profile as the desktop would, points the profile at the
/// screen's pack, mission and level, and builds its scene; the desktop when a level cannot be loaded.
engine::Scene* createLevelStartScene(const LevelStart& start);
