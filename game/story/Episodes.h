#pragma once
// The eight story episodes: which finished mission opens which episode, in the order the episodes
// are numbered ("--start episode:N", the trace's "episode N start").

#include <string>

namespace engine {
class Scene;
}

namespace episodes {

using SceneFactory = engine::Scene* (*)();

struct Episode {
    int number;           // 1..8
    int pack, mission;    // the finished mission, both from 0
    const char* name;     // the episode's class
    SceneFactory createScene;
};

inline constexpr int kFirstNumber = 1;
inline constexpr int kLastNumber = 8;
inline constexpr const char* kStartPrefix = "episode:";

/// The episode after the mission, or null.
const Episode* forMission(int pack, int mission);
/// The episode numbered `number`, or null.
const Episode* byNumber(int number);

/// Whether `text` asks --start for an episode ("episode:" and anything after it).
bool isEpisodeStart(const std::string& text);
/// Reads "episode:N"; false with a one-line reason when N is not 1..8.
bool parseEpisodeStart(const std::string& text, int& number, std::string& why);
/// Reads the profile as the desktop would, points it at the episode's pack with its mission finished
/// (the next mission current, as the level end leaves it), tells the episode whether that mission
/// finished its pack, and builds the episode's scene.
engine::Scene* createStartScene(int number);
/// What createStartScene does before it builds the scene: the profile read and pointed at the
/// episode's finished mission, and the console after a mission told of it.
void prepareStart(const Episode& episode);

}  // namespace episodes
