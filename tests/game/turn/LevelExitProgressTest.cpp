// Leaving a level after replaying it: the level's end records the replayed level and nothing else.
// On the network map a mission counts as done when its last reached level is completed, so a next
// level marked completed without being played would show the mission as done.

#include <gtest/gtest.h>

#include "game/core/UserProfile.h"
#include "game/level/GameMap.h"
#include "game/debrief/DebriefLevel.h"
#include "support/LevelFixture.h"

namespace {

class LevelExitProgressTest : public LevelFixture {};

TEST_F(LevelExitProgressTest, AReplayTouchesOnlyItsOwnLevelRecord) {
    UserProfile* profile = UserProfile::getInstance();
    profile->addLevelData(0, 0, 0);  // level 0 won before,
    profile->unlockLevel(0, 0, 1);   // level 1 reached and not won yet
    const int records = profile->header().levelCount;
    pointProfileAt(0, 0, 0);  // the player plays level 0 again
    GameMap* map = GameMap::create();
    ASSERT_NE(map, nullptr);
    scene->addChild(map);
    ASSERT_NE(map->debrief(), nullptr);
    map->debrief()->setTypeLevel(53);  // a level exit

    map->showDebrief();
    map->completeLevel();

    EXPECT_EQ(profile->levelData(0, 0, 0).completed, 1);
    EXPECT_EQ(profile->levelData(0, 0, 1).pack, 0) << "still reachable";
    EXPECT_EQ(profile->levelData(0, 0, 1).completed, 0) << "never played";
    EXPECT_EQ(profile->header().levelCount, records);
    EXPECT_EQ(profile->header().currentLevel, 1);
}

}  // namespace
