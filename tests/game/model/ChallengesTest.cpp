// The challenge counters and their completion tests, the readers of the challenges file and of the
// network file's challenge slots, the turn-limit text, and the shipped files read through them.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <pugixml.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "game/model/Challenges.h"
#include "support/Damage.h"

using namespace challenge_rules;

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are on disk, without line-end conversion. A file that cannot
// be opened gives "", which the callers notice as an empty list of challenges or levels, or
// through their own check for empty text.
std::string readAsset(const std::string& name) {
    std::ifstream in(std::string(ZEMBRAK_ASSETS) + "/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Moves on by one character after each hit, so overlapping hits count too: "aa" occurs twice in
// "aaa".
size_t occurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// Asks pugixml directly whether the text is well formed, apart from the readers under test.
// load_buffer works on its own copy, so the text is unchanged and can be given to a reader
// afterwards. Empty text counts as not parsed.
bool parses(const std::string& text) {
    pugi::xml_document document;
    return document.load_buffer(text.data(), text.size());
}

// --- counters ------------------------------------------------------------------------------------

/// Counters as a level leaves them: one loot of two taken, no alert, one bot of three destroyed, no
/// function on a bot, 12 moves against a limit of 12, no double kill.
ChallengeCounters typicalLevel() {
    // progress() raises what has been done and addChallenge() the total it is measured against;
    // the two sums of a counter are separate. Loot and bots are left short of their totals and
    // moves exactly on theirs, so a small change can tip a challenge either way.
    ChallengeCounters counters;
    counters.progress(kLevelCompleted, 1);
    counters.addChallenge(kLoot, 2);
    counters.progress(kLoot, 1);
    counters.addChallenge(kBotsDestroyed, 3);
    counters.progress(kBotsDestroyed, 1);
    counters.addChallenge(kMoves, 12);
    counters.progress(kMoves, 12);
    return counters;
}

TEST(ChallengeCountersTest, EachChallengeIsJudgedByItsOwnCounters) {
    struct Case {
        const char* what;
        int counter;
        bool onTotal;
        int32_t amount;
        int id;
        bool before;  // typicalLevel()
        bool after;   // typicalLevel() and `amount` added
    };
    // Each row adds one amount to one side of one counter. Two more bots make 3 of 3 and complete
    // id 3, while id 4 is already lost by the first bot. One more move makes 13 against 12 and
    // loses id 7, but raising the limit to 13 keeps it. Id 8 stays false even after five
    // multi-kill moves.
    const Case cases[] = {
        {"level completed", kLevelCompleted, false, 0, 0, true, true},
        {"all loot: the last one taken", kLoot, false, 1, 1, false, true},
        {"all loot: more placed", kLoot, true, 1, 1, false, false},
        {"no alert, then one", kAlert, false, 1, 2, true, false},
        {"every bot: two more destroyed", kBotsDestroyed, false, 2, 3, false, true},
        {"no bot destroyed", kBotsDestroyed, false, 1, 4, false, false},
        {"a function on a bot", kFunctionsOnBots, false, 1, 5, false, true},
        {"no function on a bot", kFunctionsOnBots, false, 1, 6, true, false},
        {"within the limit, then one move over", kMoves, false, 1, 7, true, false},
        {"within a limit raised by one", kMoves, true, 1, 7, true, true},
        {"never", kMultiKillMoves, false, 5, 8, false, false},
        {"two bots in one move", kMultiKillMoves, false, 1, 9, false, true},
        {"the spare pair counts for nothing", kUnused, false, 1, 9, false, false},
        {"unknown id", kLevelCompleted, false, 1, 10, false, false},
        {"negative id", kLevelCompleted, false, 1, -1, false, false},
    };
    for (const Case& c : cases) {
        // Counters are built anew for each row, so no row depends on the ones before it.
        ChallengeCounters counters = typicalLevel();
        // Checking the state before the change shows that the added amount, and not the starting
        // level, decides the result.
        EXPECT_EQ(counters.challengeComplete(c.id), c.before) << c.what;
        if (c.onTotal) {
            counters.addChallenge(c.counter, c.amount);
        } else {
            counters.progress(c.counter, c.amount);
        }
        EXPECT_EQ(counters.challengeComplete(c.id), c.after) << c.what;
    }
}

TEST(ChallengeCountersTest, AFreshOrResetLevelMeetsOnlyTheAbsenceChallenges) {
    ChallengeCounters fresh;
    ChallengeCounters reset = typicalLevel();
    // typicalLevel() leaves alerts and multi-kill moves at 0, so they are raised here; otherwise a
    // reset that skipped them would go unnoticed.
    reset.progress(kAlert, 3);
    reset.progress(kMultiKillMoves, 1);
    reset.reset();
    for (const ChallengeCounters* counters : {&fresh, &reset}) {
        for (int index = 0; index < kCounterCount; ++index) {
            EXPECT_EQ(counters->total(index), 0) << index;
            EXPECT_EQ(counters->progressOf(index), 0) << index;
        }
        // Nothing happened yet: no loot or bots were placed, so "all" of them holds too.
        const bool expected[10] = {false, true, true, true, true, false, true, true, false, false};
        // Id 7 holds because 0 moves are within a limit of 0. Ids 0, 5 and 9 need something to
        // have happened, and id 8 does not hold even then.
        for (int id = 0; id < 10; ++id) EXPECT_EQ(counters->challengeComplete(id), expected[id]) << "id " << id;
    }
}

TEST(ChallengeCountersTest, OutOfRangeIndicesChangeNothingAndReadZero) {
    ChallengeCounters counters = typicalLevel();
    // -1 and kCounterCount are the nearest indices outside the valid range 0 to kCounterCount - 1;
    // the two extremes cover the far ends of int.
    for (int index : {-1, kCounterCount, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) {
        counters.addChallenge(index, 5);
        counters.progress(index, 5);
        EXPECT_EQ(counters.total(index), 0) << index;
        EXPECT_EQ(counters.progressOf(index), 0) << index;
    }
    // Reading zero outside the range is not enough: a stray write could have landed in a valid
    // counter. Comparing all of them with a fresh typicalLevel() rules that out.
    const ChallengeCounters untouched = typicalLevel();
    for (int index = 0; index < kCounterCount; ++index) {
        EXPECT_EQ(counters.total(index), untouched.total(index)) << index;
        EXPECT_EQ(counters.progressOf(index), untouched.progressOf(index)) << index;
    }
}

TEST(ChallengeCountersTest, SumsSaturateInsteadOfWrapping) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    ChallengeCounters counters;
    // The second addition would pass the largest int32_t, so the total has to stay there. A
    // wrapped total would turn negative and make the move limit impossible to keep.
    counters.addChallenge(kMoves, kMax);
    counters.addChallenge(kMoves, kMax);
    counters.progress(kMoves, kMax);
    counters.progress(kMoves, 1);
    EXPECT_EQ(counters.total(kMoves), kMax);
    EXPECT_EQ(counters.progressOf(kMoves), kMax);
    // Progress and total both stand at the maximum, and an equal count is still within the limit.
    EXPECT_TRUE(counters.challengeComplete(7));
    // The lower end saturates in the same way: the minimum less 1 stays the minimum.
    counters.progress(kAlert, kMin);
    counters.progress(kAlert, -1);
    EXPECT_EQ(counters.progressOf(kAlert), kMin);
    // Saturation leaves no mark on the counter. From -2147483648, adding 2147483647 gives -1, as
    // plain arithmetic does.
    counters.progress(kAlert, kMax);
    EXPECT_EQ(counters.progressOf(kAlert), -1);
}

TEST(ChallengeCountersTest, ATurnLimitOfTwelveHoldsAfterTwelveMovesNotThirteen) {
    ChallengeCounters counters;
    counters.addChallenge(kMoves, 12);
    // Counts one move at a time, as opposed to the single step of 12 in typicalLevel(). The limit
    // is inclusive: 12 against 12 holds and 13 does not.
    for (int move = 1; move <= 12; ++move) counters.progress(kMoves, 1);
    EXPECT_TRUE(counters.challengeComplete(7));
    counters.progress(kMoves, 1);
    EXPECT_FALSE(counters.challengeComplete(7));
}

// --- challenges file -----------------------------------------------------------------------------

TEST(ReadChallengesTest, EveryChildElementInOrderIsOneChallenge) {
    // Starts with text in it to show that a successful read empties the error.
    std::string error = "stale";
    // Four elements are direct children of the root, whatever their names, so <Other> counts and
    // the one nested inside it does not. An element without a text attribute still takes its place
    // with an empty text; skipping it would shift the ids of those after it, since an id is a
    // position in this list.
    const std::vector<CHALLENGE_INFO> challenges = readChallenges(
        "<Challenges>\n"
        "  <Challenge text=\"first\"/>\n"
        "  loose text is no challenge\n"
        "  <!-- neither is a comment -->\n"
        "  <Other text=\"second\"><Challenge text=\"nested, not a child\"/></Other>\n"
        "  <Challenge/>\n"
        "  <Challenge text=\"fourth %i\"/>\n"
        "</Challenges>\n",
        &error);
    ASSERT_EQ(challenges.size(), 4u);
    EXPECT_EQ(challenges[0].text, "first");
    EXPECT_EQ(challenges[1].text, "second");
    EXPECT_EQ(challenges[2].text, "");
    EXPECT_EQ(challenges[3].text, "fourth %i");
    EXPECT_EQ(error, "");
}

TEST(ReadChallengesTest, UnreadableTextsGiveAnEmptyListAndOneLineOfReason) {
    // The <Devices> text is well formed and fails only on the name of its root. The others are
    // empty, cut off before the closing tag, without markup, or have an attribute whose quote is
    // never closed.
    for (const char* text : {"", "<Challenges><Challenge text=\"a\"/>", "<Devices><Challenge text=\"a\"/></Devices>",
                             "not xml at all", "<Challenges text=\"unclosed></Challenges>"}) {
        std::string error;
        // The closed part of a broken file is not kept: the second text holds one complete
        // challenge and still gives none.
        EXPECT_TRUE(readChallenges(text, &error).empty()) << text;
        EXPECT_FALSE(error.empty()) << text;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        // The reason is optional, so a null pointer must be accepted on the failing path too.
        EXPECT_TRUE(readChallenges(text, nullptr).empty()) << text;
    }
}

// --- network file --------------------------------------------------------------------------------

TEST(ReadNetworkLevelsTest, EachNameStartsALevelThatTheFollowingChallengesDescribe) {
    // Filled beforehand so that the check for "" below proves the reader clears it.
    std::string error = "stale";
    const std::vector<LEVEL_CHALLENGES> levels = readNetworkLevels(
        "<Devices>\n"
        "  <Device><challenges id1=\"9\" id2=\"9\" id3=\"9\" turns=\"99\"/>"  // before any name: no level's
        "<name text=\"a\"/><challenges id1=\"0\" id2=\"2\" id3=\"-1\" turns=\"12\"/></Device>\n"
        "  <Device><name text=\"b\"/><challenges id1=\"5\"/>"                  // missing attributes read 0
        "<challenges id1=\"6\" turns=\"40\"/></Device>\n"                      // a second one changes nothing
        "  <Device><name text=\"c\"/></Device>\n"                              // no challenges at all
        "  <Device><name text=\"d\"/><name text=\"e\"/>"                       // two levels in one Device
        "<challenges id1=\"3\" id2=\"-1\" id3=\"-1\" turns=\"7\"/></Device>\n"
        "  <Device/>\n"                                                         // no name: no level
        "  <Other><name/><challenges id1=\"4\"/></Other>\n"                    // not a Device
        "</Devices>\n",
        &error);
    EXPECT_EQ(error, "");
    struct Expected {
        int id1, id2, id3, turns, used;
    };
    // The levels are a, b, c, d and e. A slot is unused only at -1; 0 is a real challenge id.
    // Missing attributes read 0 and so count as used, which is why b with its lone id1 has 3, and
    // why c and d, without any challenges, have 3 as well. The last challenges element belongs to
    // e, the nearest name before it.
    const Expected expected[] = {
        {0, 2, -1, 12, 2}, {5, 0, 0, 0, 3}, {0, 0, 0, 0, 3}, {0, 0, 0, 0, 3}, {3, -1, -1, 7, 1},
    };
    // The loop below indexes both lists, so a different number of levels has to end the test here.
    ASSERT_EQ(levels.size(), std::size(expected));
    for (size_t i = 0; i < levels.size(); ++i) {
        EXPECT_EQ(levels[i].id1, expected[i].id1) << "level " << i;
        EXPECT_EQ(levels[i].id2, expected[i].id2) << "level " << i;
        EXPECT_EQ(levels[i].id3, expected[i].id3) << "level " << i;
        EXPECT_EQ(levels[i].turns, expected[i].turns) << "level " << i;
        EXPECT_EQ(usedSlots(levels[i]), expected[i].used) << "level " << i;
    }
    // Levels are counted from 0, so the five levels have indices 0 to 4 and index 5 is the first
    // one past the end.
    EXPECT_EQ(turnLimit(levels, 0), 12);
    EXPECT_EQ(turnLimit(levels, 4), 7);
    EXPECT_EQ(turnLimit(levels, 5), 0);  // fewer levels in the file than asked for
    EXPECT_EQ(turnLimit(levels, -1), 0);
}

TEST(ReadNetworkLevelsTest, NumbersThatAreNotWholeInt32ReadAsAbsent) {
    // A number must fill the whole attribute, apart from spaces around it. "12abc" has letters
    // left over and the twenty nines do not fit, so both read 0, while " -1 " is taken as -1.
    // 2147483647 is the largest value that fits and is kept. The name has no text attribute but
    // still starts a level.
    const std::vector<LEVEL_CHALLENGES> levels = readNetworkLevels(
        "<Devices><Device><name/>"
        "<challenges id1=\"12abc\" id2=\"99999999999999999999\" id3=\" -1 \" turns=\"2147483647\"/>"
        "</Device></Devices>",
        nullptr);
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0].id1, 0);
    EXPECT_EQ(levels[0].id2, 0);
    EXPECT_EQ(levels[0].id3, -1);
    EXPECT_EQ(levels[0].turns, std::numeric_limits<int32_t>::max());
}

TEST(ReadNetworkLevelsTest, UnreadableTextsGiveNoLevels) {
    // The second text is cut off after its name, yet the level already started is not returned.
    // The third is well formed under the wrong root.
    for (const char* text : {"", "<Devices><Device><name/>", "<Challenges><Device><name/></Device></Challenges>"}) {
        std::string error;
        const std::vector<LEVEL_CHALLENGES> levels = readNetworkLevels(text, &error);
        EXPECT_TRUE(levels.empty()) << text;
        EXPECT_FALSE(error.empty()) << text;
        // An empty list has no level 0, and the limit falls back to 0 as for an index past the
        // end.
        EXPECT_EQ(turnLimit(levels, 0), 0);
    }
}

// --- the player's text ---------------------------------------------------------------------------

TEST(ChallengeTextTest, OnlyTheFirstTurnPlaceholderOfTheTurnLimitChallengeIsFilled) {
    // Ten entries, so that ids 2 and 7 exist; the rest keep empty texts.
    std::vector<CHALLENGE_INFO> challenges(10);
    challenges[2].text = "Stay %i hidden %s";
    challenges[7].text = "Within %i turns, %i %s %n %d %% %";
    // The number takes the place of the first %i alone. Other percent signs come from a data file
    // and must stay plain characters: formatting the text printf-style would make %s and %n use
    // arguments that were never passed.
    EXPECT_EQ(challengeText(challenges, 7, 12), "Within 12 turns, %i %s %n %d %% %");
    EXPECT_EQ(challengeText(challenges, 7, -3), "Within -3 turns, %i %s %n %d %% %");
    EXPECT_EQ(challengeText(challenges, 2, 12), "Stay %i hidden %s");  // other texts are never filled
    challenges[7].text = "%s%s%s%s%s%s%s%s%n%n%n";                      // no placeholder: as written
    EXPECT_EQ(challengeText(challenges, 7, 12), challenges[7].text);
    // 10 is the size of the list and so the first id past its end. Ids outside the list give ""
    // instead of reading beyond it.
    EXPECT_EQ(challengeText(challenges, 10, 12), "");
    EXPECT_EQ(challengeText(challenges, -1, 12), "");
    EXPECT_EQ(challengeText({}, 7, 12), "");
}

// --- shipped files -------------------------------------------------------------------------------

TEST(ShippedChallengesTest, BothLanguagesHoldTenChallengesWithOneTurnPlaceholderInTheSeventh) {
    for (const char* name : {"challenges/challenges_EN.xml", "challenges/challenges_SP.xml"}) {
        std::string error;
        const std::vector<CHALLENGE_INFO> challenges = readChallenges(readAsset(name), &error);
        // A missing file reads as "" and gives an empty list, so this stops the test before the
        // entries are indexed.
        ASSERT_EQ(challenges.size(), 10u) << name << ": " << error;
        for (int id = 0; id < 10; ++id) {
            EXPECT_FALSE(challenges[size_t(id)].text.empty()) << name << " id " << id;
            const size_t placeholders = occurrences(challenges[size_t(id)].text, kTurnLimitPlaceholder);
            // One placeholder exactly in the turn-limit text: with none the player would not see
            // the limit, and a second would be shown as a raw %i. The other texts are never
            // filled, so they must have none.
            EXPECT_EQ(placeholders, id == kTurnLimitChallenge ? 1u : 0u) << name << " id " << id;
        }
        // The number must start where the placeholder started. This works as long as no shipped
        // text has another 9 ahead of the placeholder.
        EXPECT_EQ(challengeText(challenges, kTurnLimitChallenge, 9).find("9"),
                  challenges[kTurnLimitChallenge].text.find(kTurnLimitPlaceholder));
    }
}

TEST(ShippedChallengesTest, NetworksGiveEveryBuiltLevelOfferableChallengesAndATurnLimit) {
    for (const int mission : {1, 2}) {
        const std::string folder = "pack1/mission" + std::to_string(mission);
        std::string error;
        const std::vector<LEVEL_CHALLENGES> levels =
            readNetworkLevels(readAsset("networks/" + folder + "/network.xml"), &error);
        ASSERT_EQ(levels.size(), 3u) << folder << ": " << error;
        // Every level folder that exists has its entry.
        const fs::path maps = fs::path(ZEMBRAK_ASSETS) / "levels/SD/maps" / folder;
        // Folders are numbered from 1 and the list from 0, so folder level3 needs a list of at
        // least three entries. The loop ends at the first number without a folder.
        for (int level = 1; fs::exists(maps / ("level" + std::to_string(level))); ++level) {
            EXPECT_LE(size_t(level), levels.size()) << folder << " level " << level;
        }
        for (size_t i = 0; i < levels.size(); ++i) {
            const LEVEL_CHALLENGES& level = levels[i];
            EXPECT_GE(usedSlots(level), 1) << folder << " level " << i;
            // A limit of 0 is also what missing data gives, so a shipped level must state a
            // positive one.
            EXPECT_GT(level.turns, 0) << folder << " level " << i;
            for (int id : {level.id1, level.id2, level.id3}) {
                // Id 8 is barred because it can never be completed, whatever the counters hold. A
                // slot is otherwise either empty or one of the ids 0 to 9.
                EXPECT_TRUE(id == kEmptySlot || (id >= 0 && id <= 9 && id != 8)) << folder << " level " << i;
                // With no loot placed, "all loot" stands at 0 of 0 and is met from the first
                // moment, as the fresh level above shows.
                EXPECT_NE(id, 1) << folder << " level " << i << ": these levels hold no loot";
            }
        }
    }
}

// --- damaged files -------------------------------------------------------------------------------

TEST(DamagedChallengesTest, DamagedShippedFilesGiveDefaultsOrWellFormedLists) {
    const std::string challengesFile = readAsset("challenges/challenges_EN.xml");
    const std::string networkFile = readAsset("networks/pack1/mission1/network.xml");
    // A file that could not be read comes back empty, and damaging empty text would test nothing;
    // the test stops here instead.
    ASSERT_FALSE(challengesFile.empty());
    ASSERT_FALSE(networkFile.empty());
    damage::Damager damagedChallenges(challengesFile, "<Challenge>", 707);
    damage::Damager damagedNetwork(networkFile, "<Device>", 303);
    for (int round = 0; round < 400; ++round) {
        const std::string challengesText = damagedChallenges.variant(round);
        std::string error;
        const std::vector<CHALLENGE_INFO> challenges = readChallenges(challengesText, &error);
        // Text that pugixml refuses must give an empty list and a reason, even when whole
        // challenges come before the damage.
        if (!parses(challengesText)) {
            EXPECT_TRUE(challenges.empty()) << "round " << round;
            EXPECT_FALSE(error.empty()) << "round " << round;
        } else {
            // An element needs at least one "<", so there cannot be more challenges than such
            // characters. Text that parses may still give none, for instance when the damage hit
            // the root's name.
            EXPECT_LE(challenges.size(), occurrences(challengesText, "<")) << "round " << round;
        }
        for (int id = 0; id < int(challenges.size()); ++id) {
            // This is the one text in which a placeholder gets replaced, so it may rightly differ
            // from what was read.
            if (id == kTurnLimitChallenge) continue;
            EXPECT_EQ(challengeText(challenges, id, 12), challenges[size_t(id)].text) << "round " << round;
        }
        // The size of the list is the first id past its end, whatever length the damage left.
        EXPECT_EQ(challengeText(challenges, int(challenges.size()), 12), "") << "round " << round;

        const std::string networkText = damagedNetwork.variant(round);
        const std::vector<LEVEL_CHALLENGES> levels = readNetworkLevels(networkText, &error);
        if (!parses(networkText)) {
            EXPECT_TRUE(levels.empty()) << "round " << round;
            EXPECT_FALSE(error.empty()) << "round " << round;
        } else {
            // A level starts at a name element, so the number of "<name" in the text is the most
            // levels it can give.
            EXPECT_LE(levels.size(), occurrences(networkText, "<name")) << "round " << round;
        }
    }
}

}  // namespace
