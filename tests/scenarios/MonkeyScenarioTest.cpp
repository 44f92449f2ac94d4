// The monkey run in the real program, from a fresh data folder: random taps, drags and keys reach the
// campaign's screens without a failure, and the recording of a run replays it exactly.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

#include "support/ProgramRun.h"

namespace {

struct MonkeyRun {
    int exitCode = -1;
    std::string summary;  // the "monkey: ..." line
    std::string log;      // stderr
};

class MonkeyScenarioTest : public ProgramScenarioTest {
protected:
    /// A headless run of the program in its own fresh data folder `name`, with `options`.
    MonkeyRun runIn(const std::string& name, const std::string& options) {
        const std::string data = dir_ + "/" + name;
        std::filesystem::create_directories(data);
        const std::string command = std::string("SDL_AUDIODRIVER=dummy '") + ZEMBRAK_BIN + "' --assets '" +
                                    ZEMBRAK_ASSETS + "' --data-dir '" + data + "' " + options + " > '" + data +
                                    "/out.txt' 2> '" + data + "/err.txt'";
        const int status = std::system(command.c_str());
        MonkeyRun run;
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream out(data + "/out.txt");
        for (std::string line; std::getline(out, line);)
            if (line.rfind("monkey:", 0) == 0) run.summary = line;
        std::ifstream err(data + "/err.txt");
        run.log.assign(std::istreambuf_iterator<char>(err), std::istreambuf_iterator<char>());
        return run;
    }
    static std::string fileText(const std::string& path) {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    /// The number before `unit` in a summary line ("133091 frames,"), or -1.
    static long countOf(const std::string& summary, const std::string& unit) {
        const size_t at = summary.find(" " + unit + ",");
        if (at == std::string::npos) return -1;
        const size_t start = summary.rfind(' ', at - 1) + 1;
        return std::stol(summary.substr(start, at - start));
    }
    /// The screens named in a summary line: "... 9 screens (Desktop Gameplay Jobs), ..."
    static std::string screensOf(const std::string& summary) {
        const size_t open = summary.find("screens (");
        const size_t close = summary.find(')', open);
        if (open == std::string::npos || close == std::string::npos) return "";
        return " " + summary.substr(open + 9, close - open - 9) + " ";
    }
};

// Seed 1 plays a level within its first 2,000 events; 20,000 take it through every loadout screen.
TEST_F(MonkeyScenarioTest, TwentyThousandEventsReachTheCampaignScreensWithoutAFailure) {
    const MonkeyRun run = runIn("data", "--monkey 20000 --seed 1");
    ASSERT_EQ(run.exitCode, 0) << run.log;
    ASSERT_NE(run.summary, "") << run.log;
    EXPECT_EQ(countOf(run.summary, "events"), 20000) << run.summary;
    EXPECT_EQ(countOf(run.summary, "restarts"), 0) << run.summary;
    const std::string screens = screensOf(run.summary);
    for (const char* screen : {"Desktop", "Jobs", "ConsoleNmap", "Network", "ConsoleLoadLevel", "Gameplay"})
        EXPECT_NE(screens.find(std::string(" ") + screen + " "), std::string::npos) << screen << ": " << run.summary;
}

TEST_F(MonkeyScenarioTest, TheRecordingOfARunReplaysItExactly) {
    const MonkeyRun monkey = runIn("monkey", "--monkey 3000 --seed 5 --record '" + dir_ + "/recording.txt' --trace '" +
                                                 dir_ + "/monkey-trace.txt'");
    ASSERT_EQ(monkey.exitCode, 0) << monkey.log;
    ASSERT_NE(screensOf(monkey.summary).find(" Gameplay "), std::string::npos) << "the run plays no level";
    const long frames = countOf(monkey.summary, "frames");
    ASSERT_GT(frames, 0) << monkey.summary;
    const MonkeyRun replay = runIn("replay", "--headless --seed 5 --frames " + std::to_string(frames) + " --input '" +
                                                 dir_ + "/recording.txt' --trace '" + dir_ + "/replay-trace.txt'");
    ASSERT_EQ(replay.exitCode, 0) << replay.log;
    const std::string trace = fileText(dir_ + "/monkey-trace.txt");
    EXPECT_GT(trace.size(), 1000u);
    EXPECT_EQ(fileText(dir_ + "/replay-trace.txt"), trace);
}

// A fresh profile does not reach the story, so each episode is started directly: the monkey gets through
// its hack button, tool and chat to the desktop without a failure.
class MonkeyEpisodeTest : public MonkeyScenarioTest, public ::testing::WithParamInterface<std::pair<int, const char*>> {};

TEST_P(MonkeyEpisodeTest, ThreeThousandEventsFromTheEpisodesStartGetThroughItToTheDesktop) {
    const auto [episode, screen] = GetParam();
    const MonkeyRun run = runIn("data", "--monkey 3000 --seed 1 --start episode:" + std::to_string(episode));
    ASSERT_EQ(run.exitCode, 0) << run.log;
    const std::string screens = screensOf(run.summary);
    EXPECT_NE(screens.find(std::string(" ") + screen + " "), std::string::npos) << run.summary;
    EXPECT_NE(screens.find(" Desktop "), std::string::npos) << run.summary;
    EXPECT_EQ(countOf(run.summary, "restarts"), 0) << run.summary;
}

INSTANTIATE_TEST_SUITE_P(Episodes, MonkeyEpisodeTest,
                         ::testing::Values(std::pair{1, "DesktopFeatured"}, std::pair{2, "DesktopRPG"},
                                           std::pair{3, "DesktopReview"}, std::pair{4, "DesktopCookies"},
                                           std::pair{5, "DesktopATM"}, std::pair{6, "DesktopSpammer"},
                                           std::pair{7, "DesktopPolitics"}, std::pair{8, "DesktopCellPhone"}),
                         [](const auto& info) { return std::string(info.param.second); });

// A rich profile (every function charged, equipped and upgraded, every playable pack open) from the
// first level of the servers' mission: the monkey walks, selects functions and aims them, walks to the
// servers and plays their hacking games to both ends (a game won with the codes the slots want, one
// lost on the clock), and any fault it reports fails the run — a turn stuck past its bound, a function
// used or a defeat after the avatar has left through the exit (the debrief is up).
TEST_F(MonkeyScenarioTest, ARichRunThroughTheServersMissionReportsNoFault) {
    const MonkeyRun run = runIn("data", "--monkey 3000 --seed 3 --monkey-profile rich --start level:1,3,1");
    ASSERT_NE(run.summary, "") << run.log;
    EXPECT_EQ(run.log.find("failure:"), std::string::npos) << run.log;
    EXPECT_EQ(run.exitCode, 0) << run.log;
    EXPECT_NE(screensOf(run.summary).find(" Gameplay "), std::string::npos) << run.summary;
    EXPECT_GT(countOf(run.summary, "avatar moves"), 0) << run.summary;
    EXPECT_GT(countOf(run.summary, "minigames opened"), 0) << run.summary;
    EXPECT_GT(countOf(run.summary, "won"), 0) << run.summary;
    EXPECT_GT(countOf(run.summary, "lost"), 0) << run.summary;
    EXPECT_EQ(run.summary.find("functions used (block 0, virus 0, teleport 0,"), std::string::npos) << run.summary;
}

TEST_F(MonkeyScenarioTest, TheMonkeysProfileIsFreshOrRichAndARichOneNeedsItsOwnDataFolder) {
    EXPECT_EQ(runIn("data", "--monkey 10 --monkey-profile poor").exitCode, 2);
    EXPECT_EQ(runIn("data", "--headless --frames 5 --monkey-profile rich").exitCode, 2);
    const std::string command = std::string("SDL_AUDIODRIVER=dummy '") + ZEMBRAK_BIN + "' --assets '" + ZEMBRAK_ASSETS +
                                "' --monkey 10 --monkey-profile rich > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 2) << "the default data folder is the player's own";
}

TEST_F(MonkeyScenarioTest, TheMonkeyMakesItsOwnInput) {
    std::ofstream(dir_ + "/script.txt") << "10 key Escape\n";
    const MonkeyRun run = runIn("data", "--monkey 10 --input '" + dir_ + "/script.txt'");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.log.find("--monkey"), std::string::npos) << run.log;
    EXPECT_EQ(runIn("data", "--monkey 0").exitCode, 2);
}

}  // namespace
