/*
 * Maps a finished mission, or an episode number given at start, to the scene of its story episode.
 * Both lookups scan one constant table and hand out pointers into it, so callers never free them.
 * Starting by number first puts the profile and the console into the state a finished mission
 * would leave, then calls the table's scene factory.
 */
#include "game/story/Episodes.h"

#include <cctype>

#include "game/core/UserProfile.h"
#include "game/desktop/ConsoleLoadDesktop.h"
#include "game/desktop/Desktop.h"
#include "game/model/Progress.h"
#include "game/story/DesktopATM.h"
#include "game/story/DesktopCellPhone.h"
#include "game/story/DesktopCookies.h"
#include "game/story/DesktopFeatured.h"
#include "game/story/DesktopPolitics.h"
#include "game/story/DesktopRPG.h"
#include "game/story/DesktopReview.h"
#include "game/story/DesktopSpammer.h"
#include "game/story/DesktopTools.h"

namespace episodes {

namespace {

// In the order the episodes are numbered.
const Episode kEpisodes[] = {
    {1, 1, 1, "DesktopFeatured", &DesktopFeatured::createScene},
    {2, 1, 3, "DesktopRPG", &DesktopRPG::createScene},
    {3, 2, 1, "DesktopReview", &DesktopReview::createScene},
    {4, 2, 2, "DesktopCookies", &DesktopCookies::createScene},
    {5, 3, 1, "DesktopATM", &DesktopATM::createScene},
    {6, 3, 2, "DesktopSpammer", &DesktopSpammer::createScene},
    {7, 4, 0, "DesktopPolitics", &DesktopPolitics::createScene},
    {8, 4, 1, "DesktopCellPhone", &DesktopCellPhone::createScene},
};

}  // namespace

const Episode* forMission(int pack, int mission) {
    for (const Episode& episode : kEpisodes)
        if (episode.pack == pack && episode.mission == mission) return &episode;
    return nullptr;
}

const Episode* byNumber(int number) {
    for (const Episode& episode : kEpisodes)
        if (episode.number == number) return &episode;
    return nullptr;
}

// Searching backwards from position 0 can only match at the very start, so the prefix further
// inside the text does not count.
bool isEpisodeStart(const std::string& text) { return text.rfind(kStartPrefix, 0) == 0; }

// "episode:3" leaves "3" and yields 3. "episode:", "episode:12", "episode:0" and "episode:9" all
// fail: the first two are not a single digit, the others have no table entry. On failure number is
// untouched; on success why is.
bool parseEpisodeStart(const std::string& text, int& number, std::string& why) {
    const std::string digits = isEpisodeStart(text) ? text.substr(std::string(kStartPrefix).size()) : std::string();
    const bool oneDigit = digits.size() == 1 && std::isdigit(static_cast<unsigned char>(digits[0]));
    const Episode* episode = oneDigit ? byNumber(digits[0] - '0') : nullptr;
    if (!episode) {
        why = "an episode is a number from 1 to 8 (1 Featured, 2 RPG, 3 Review, 4 Cookies, 5 ATM, 6 Spammer, "
              "7 Politics, 8 CellPhone)";
        return false;
    }
    number = episode->number;
    return true;
}

engine::Scene* createStartScene(int number) {
    const Episode* episode = byNumber(number);
    if (!episode) {
        // prepareStart is skipped for an unknown number, so the search paths and the profile it
        // would have set up are loaded here before the plain desktop opens.
        Desktop::addContentSearchPaths();
        UserProfile::getInstance()->load();
        return Desktop::createScene(0);
    }
    prepareStart(*episode);
    return episode->createScene();
}

// The search paths come first because the jobs file is read further down. The profile is loaded
// before its header is changed, or loading would overwrite the new position.
void prepareStart(const Episode& episode) {
    Desktop::addContentSearchPaths();
    UserProfile* profile = UserProfile::getInstance();
    profile->load();
    PROFILE_HEADER& header = profile->header();
    header.currentPack = episode.pack;
    // For episode 6 the finished mission is 2 of pack 3, so mission 3 becomes current.
    header.currentMission = episode.mission + 1;
    header.currentLevel = 0;
    header.currentSector = 0;
    const bool packFinished = progress::packFinishedAfter(episode.mission, DesktopTools::readJobsInPack(episode.pack));
    ConsoleLoadDesktop::setFinishedMission(episode.pack, episode.mission, packFinished ? 1 : 0);
}

}  // namespace episodes
