// The campaign's readers on small files, the unlock and challenge-count rules, the scan's MAC groups,
// and the consoles' clock.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/model/CampaignFiles.h"
#include "game/model/CampaignRules.h"
#include "game/model/ConsoleSequence.h"

namespace {

// Pins how readMissionPacks carries values forward: a pack starts from the name and need of the
// one before it, and its own attributes overwrite them. In the second case y has no name and keeps
// A, then z has no need and keeps the 9 that y set.
TEST(MissionPacksFile, PacksInheritMissingAttributesFromThePreviousPack) {
    struct Case {
        const char* xml;
        std::vector<std::pair<std::string, int>> packs;
    };
    const Case cases[] = {
        {"<MissionsPacks><Pack name='A' challenges='0'/><Pack name='B' challenges='12'/></MissionsPacks>",
         {{"A", 0}, {"B", 12}}},
        // any element name is a pack; a missing name or need is the previous one's
        {"<MissionsPacks><x name='A' challenges='5'/><y challenges='9'/><z name='C'/></MissionsPacks>",
         {{"A", 5}, {"A", 9}, {"C", 9}}},
        // before the first pack: empty name, need 0; an unreadable need reads 0 (not inherited)
        {"<MissionsPacks><p/><q name='Q' challenges='7'/><r challenges='lots'/></MissionsPacks>",
         {{"", 0}, {"Q", 7}, {"Q", 0}}},
        {"<MissionsPacks><!-- none --></MissionsPacks>", {}},
        {"<Packs><p name='A'/></Packs>", {}},  // wrong root
        {"<MissionsPacks><p name='A'", {}},     // does not parse
        {"", {}},
    };
    for (const Case& c : cases) {
        const std::vector<MISSION_PACK> packs = readMissionPacks(c.xml);
        // The loop below indexes the expected list by the result's size, so a mismatch must end
        // the test here. The streamed XML names the failing case.
        ASSERT_EQ(packs.size(), c.packs.size()) << c.xml;
        for (size_t i = 0; i < packs.size(); ++i) {
            EXPECT_EQ(packs[i].name, c.packs[i].first) << c.xml << " pack " << i;
            EXPECT_EQ(packs[i].challenges, c.packs[i].second) << c.xml << " pack " << i;
        }
    }
}

TEST(JobsFile, ReadsEveryElementOfAJob) {
    // The last element, unknown, has no matching field in JOB. It is there to show that such an
    // element neither fails the parse nor adds a job.
    const JOBS_FILE file = readJobs(
        "<Jobs><Job><file name='LOCKSMITH' icon='3'/><title text='T'/><detail text='D'/>"
        "<reward bitcoins='250'/><image text='i.png'/><photoName text='p'/><unknown text='x'/></Job></Jobs>");
    ASSERT_TRUE(file.parsed);
    ASSERT_EQ(file.jobs.size(), 1u);
    const JOB& job = file.jobs[0];
    EXPECT_EQ(job.name, "LOCKSMITH");
    EXPECT_EQ(job.icon, 3);
    EXPECT_EQ(job.title, "T");
    EXPECT_EQ(job.detail, "D");
    EXPECT_EQ(job.reward, 250);
    EXPECT_EQ(job.image, "i.png");
    EXPECT_EQ(job.photoName, "p");
    EXPECT_EQ(file.fileCount, 1);
}

// Separates two kinds of absence. An element that is missing leaves the running value alone, while
// an element that is present without its attribute overwrites the value with 0 or an empty string.
TEST(JobsFile, AMissingElementKeepsThePreviousJobsValueAndAMissingAttributeReadsEmpty) {
    const JOBS_FILE file = readJobs(
        "<Jobs><Job><file name='A' icon='1'/><title text='TA'/><photoName text='pa'/><reward bitcoins='9'/></Job>"
        "<Other/>"
        "<Job><file name='B'/><title/></Job>"
        "<Job><detail text='DC'/></Job></Jobs>");
    ASSERT_EQ(file.jobs.size(), 3u);  // "Other" is no job
    EXPECT_EQ(file.jobs[1].name, "B");
    EXPECT_EQ(file.jobs[1].icon, 0);        // element there, attribute missing
    EXPECT_EQ(file.jobs[1].title, "");      // element there, attribute missing
    EXPECT_EQ(file.jobs[1].photoName, "pa");  // element missing: inherited
    EXPECT_EQ(file.jobs[1].reward, 9);
    // The third job holds only a detail. Its name comes from the second job, and its photoName has
    // travelled from the first job through the second.
    EXPECT_EQ(file.jobs[2].name, "B");
    EXPECT_EQ(file.jobs[2].detail, "DC");
    EXPECT_EQ(file.jobs[2].photoName, "pa");
}

// Keeps fileCount independent of the number of jobs: two file elements in one job and one in the
// next give 3 for 2 jobs, and five empty jobs give 0.
TEST(JobsFile, CountsTheFileElementsOverAllJobs) {
    struct Case {
        const char* xml;
        bool parsed;
        size_t jobs;
        int files;
    };
    // An empty Jobs root counts as parsed with no jobs, while a wrong root, truncated text or
    // empty input gives parsed false. Only the parsed flag tells these results apart, since both
    // have zero jobs and zero files.
    const Case cases[] = {
        {"<Jobs><Job><file name='a'/><file name='b'/></Job><Job><file name='c'/></Job></Jobs>", true, 2, 3},
        {"<Jobs><Job/><Job/><Job/><Job/><Job/></Jobs>", true, 5, 0},
        {"<Jobs/>", true, 0, 0},
        {"<Jobs><Job><file name='a'/>", false, 0, 0},  // cut short: nothing, as if missing
        {"<Missions><Job/></Missions>", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const Case& c : cases) {
        const JOBS_FILE file = readJobs(c.xml);
        EXPECT_EQ(file.parsed, c.parsed) << c.xml;
        EXPECT_EQ(file.jobs.size(), c.jobs) << c.xml;
        EXPECT_EQ(file.fileCount, c.files) << c.xml;
    }
}

// Two jobs share a row and an odd one out takes a row of its own, so the division rounds up: 5
// jobs fill two rows and start a third, and 6 fill exactly three.
TEST(JobsFile, FiveJobsMakeThreeRows) {
    EXPECT_EQ(campaign_rules::missionRows(5), 3);
    EXPECT_EQ(campaign_rules::missionRows(6), 3);
    EXPECT_EQ(campaign_rules::missionRows(1), 1);
    EXPECT_EQ(campaign_rules::missionRows(0), 0);
}

// Unlike packs and jobs, console lines inherit nothing: a line without text is empty even after
// lines that had some, and a missing delay is 30 again.
TEST(ConsoleScript, EveryChildIsALineWithItsOwnDefaultDelay) {
    const std::vector<CONSOLE_INFO> lines = readConsoleScript(
        "<Console><line text='one' delay='5'/><any text='two'/><line delay='0'/>"
        "<line text='act' action='x'/><line action='x' text='late'/><line text='bad' delay='soon'/></Console>");
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0].text, "one");
    EXPECT_EQ(lines[0].delay, 5);
    EXPECT_EQ(lines[1].delay, 30);  // the default comes back after a line that set one
    EXPECT_EQ(lines[2].text, "");
    EXPECT_EQ(lines[2].delay, 0);
    EXPECT_TRUE(lines[3].action);   // the last attribute is "action"
    EXPECT_FALSE(lines[4].action);  // "action" but not last
    EXPECT_EQ(lines[5].delay, 0);   // unreadable
    // A wrong root and truncated XML both come back as an empty list, so a caller sees no
    // difference between them and a script without lines.
    EXPECT_TRUE(readConsoleScript("<Script><line text='x'/></Script>").empty());
    EXPECT_TRUE(readConsoleScript("<Console><line text='x'").empty());
}

// The result has one entry per Device, so positions match devices. The second device has no name
// and repeats GW, the third has two and keeps the last, B, and the Other element adds no entry.
TEST(NetworkFile, OneDeviceNamePerDeviceInheritedWhenMissing) {
    EXPECT_EQ(readDeviceNames("<Devices><Device><name text='GW'/></Device><Device/>"
                              "<Device><name text='A'/><name text='B'/></Device><Other/></Devices>"),
              (std::vector<std::string>{"GW", "GW", "B"}));
    EXPECT_TRUE(readDeviceNames("<Devices><Device>").empty());
}

// The predicate tells which pack indexes are open already, and the result lists the indexes to
// open now. A total equal to the need is enough: 10 opens both packs that need 10, while 9 opens
// just the pack that needs 0.
TEST(PackUnlock, APackOpensWhenTheTotalFirstReachesItsNeed) {
    const std::vector<MISSION_PACK> packs = {{"a", 0}, {"b", 10}, {"c", 10}, {"d", 30}};
    const auto none = [](int) { return false; };
    EXPECT_EQ(campaign_rules::packsToUnlock(packs, 9, none), (std::vector<int>{0}));
    EXPECT_EQ(campaign_rules::packsToUnlock(packs, 10, none), (std::vector<int>{0, 1, 2}));  // several at once
    // A total of 99 covers all four needs, but the predicate reports packs 0 to 2 as open, so only
    // index 3 is returned.
    EXPECT_EQ(campaign_rules::packsToUnlock(packs, 99, [](int pack) { return pack != 3; }), (std::vector<int>{3}));
    EXPECT_TRUE(campaign_rules::packsToUnlock({}, 99, none).empty());
}

// The counter hides as soon as the total equals the need, which also covers a pack that needs 0
// when nothing has been completed yet.
TEST(PackUnlock, TheCounterShowsOnlyWhileThePackStillNeedsChallenges) {
    EXPECT_FALSE(campaign_rules::showsPackProgress({"free", 0}, 0));
    EXPECT_TRUE(campaign_rules::showsPackProgress({"b", 12}, 11));
    EXPECT_FALSE(campaign_rules::showsPackProgress({"b", 12}, 12));
    EXPECT_EQ(campaign_rules::progressText(11, 12), "11/12");
}

TEST(MissionChallenges, CountsOfferedSlotsAndTheRecordsSetFlags) {
    // The first three values of a level are its slots, and -1 marks one that is not offered; the
    // fourth value is not counted. The levels give 2 + 3 + 0 = 5 available, and the flags give 2 +
    // 1 + 0 = 3 completed.
    const std::vector<LEVEL_CHALLENGES> levels = {{0, 7, -1, 7}, {0, 2, 7, 8}, {-1, -1, -1, 0}};
    const std::vector<int> flags = {2, 1, 0};
    const campaign_rules::MissionChallengeCount count =
        campaign_rules::countMissionChallenges(levels, [&](int level) { return flags[size_t(level)]; });
    EXPECT_EQ(count.available, 5);
    EXPECT_EQ(count.completed, 3);
    EXPECT_FALSE(count.allDone());
    const std::vector<LEVEL_CHALLENGES> none = {{-1, -1, -1, 0}};
    // Here completed equals available at 0, so allDone cannot be a plain comparison of the two: it
    // also has to reject a mission that offers nothing.
    EXPECT_FALSE(campaign_rules::countMissionChallenges(none, [](int) { return 0; }).allDone()) << "0 of 0 earns nothing";
    EXPECT_FALSE(campaign_rules::countMissionChallenges({}, [](int) { return 0; }).allDone()) << "no network file";
    EXPECT_TRUE(campaign_rules::countMissionChallenges(levels, [](int level) { return level == 0 ? 2 : level == 1 ? 3 : 0; }).allDone());
}

TEST(ScanConsole, MacGroupsAreTwoHexCharactersChosenByTheDraw) {
    // A scripted draw: the first draw of each character decides digit (>= 50) or letter.
    std::vector<int> draws = {50, 7, 49, 5};
    size_t next = 0;
    EXPECT_EQ(campaign_rules::macGroup([&](int, int) { return draws[next++]; }), "7F");
    unsigned seed = 12345u;  // unsigned: the generator wraps around by design
    // Mimics a draw with both ends included, hence the + 1: for 0 to 99 the remainder is taken by
    // 100. The shift discards the lowest bits, which repeat with very short periods in a generator
    // of this kind.
    const auto pseudo = [&](int lo, int hi) {
        seed = seed * 1103515245u + 12345u;
        return lo + int((seed >> 8) % unsigned(hi - lo + 1));
    };
    // The seed is fixed, so the same 500 groups are checked on each run and a failure can be
    // reproduced.
    for (int i = 0; i < 500; ++i) {
        const std::string group = campaign_rules::macGroup(pseudo);
        ASSERT_EQ(group.size(), 2u);
        for (char c : group) EXPECT_NE(std::string("0123456789ABCDEF").find(c), std::string::npos) << group;
    }
}

/// The updates (from 1) on which each step happens.
struct Timeline {
    std::vector<int> lines, scans;
    // Updates are numbered from 1, so 0 is free to mean that no end was seen.
    int end = 0;
};
// Takes the sequence by value, so each run works on its own copy. A hurryAt of 0 matches no
// update, and any other value calls hurry just before the update of that number.
Timeline run(ConsoleSequence sequence, int updates, int hurryAt = 0) {
    Timeline t;
    for (int u = 1; u <= updates; ++u) {
        if (u == hurryAt) sequence.hurry();
        switch (sequence.update()) {
            case ConsoleSequence::Step::PrintLine: t.lines.push_back(u); break;
            case ConsoleSequence::Step::PrintScanEntry: t.scans.push_back(u); break;
            // The loop goes on updating after the end, which lets this check catch a sequence that
            // reports End twice.
            case ConsoleSequence::Step::End: EXPECT_EQ(t.end, 0) << "a second end"; t.end = u; break;
            case ConsoleSequence::Step::None: break;
        }
    }
    return t;
}

TEST(ConsoleClock, LinesFollowTheirDelaysAndTheEndComesOnTheNextUpdate) {
    const Timeline t = run(ConsoleSequence({30, 0, 10}, -1), 200);
    EXPECT_EQ(t.lines, (std::vector<int>{1, 32, 34}));
    EXPECT_EQ(t.end, 35);
}

// The first entry follows the last line at once, at update 2, without waiting for that line's
// delay of 5. Eighty idle updates then lie between entries, so they fall 81 apart, and the end
// comes right after the third.
TEST(ConsoleClock, TheScanPrintsOneEntryPerDeviceEightyUpdatesApart) {
    const Timeline t = run(ConsoleSequence({5}, 3), 400);
    EXPECT_EQ(t.lines, (std::vector<int>{1}));
    EXPECT_EQ(t.scans, (std::vector<int>{2, 83, 164}));
    EXPECT_EQ(t.end, 165);
}

TEST(ConsoleClock, EmptyScriptsAndMissingNetworksEndAtOnce) {
    EXPECT_EQ(run(ConsoleSequence({}, 3), 5).end, 1);  // no script: nothing shown, not even the scan
    const Timeline noNetwork = run(ConsoleSequence({30}, 0), 5);
    EXPECT_TRUE(noNetwork.scans.empty());
    EXPECT_EQ(noNetwork.end, 2);
}

// Update 10 falls inside the first wait, which would otherwise last until 32. Hurrying does not
// print everything at once: lines and scan entries still come two updates apart, the same spacing
// as a delay of 0.
TEST(ConsoleClock, HurryingDropsTheRemainingWaits) {
    const Timeline t = run(ConsoleSequence({30, 30, 30}, 2), 400, 10);
    EXPECT_EQ(t.lines, (std::vector<int>{1, 11, 13}));
    EXPECT_EQ(t.scans, (std::vector<int>{14, 16}));
    EXPECT_EQ(t.end, 17);
}

}  // namespace
