// The story episodes in the real program, headless: each built episode from "--start episode:N" to
// its end, and the campaign's way into the first one. The player's taps come as trains, every 20
// frames on the hack button, the chat button and the first reply button; each tap only counts when
// its button is up, so the run waits for the console, the rewrite and the chat's pace by itself.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/core/UserProfile.h"
#include "game/model/LevelTypes.h"
#include "support/LevelText.h"
#include "support/ProgramRun.h"

namespace {

namespace fs = std::filesystem;

// Screen points (design units, y up): the tool bar at (75, 42) and the chat window's first reply.
constexpr const char* kHackButton = "155 74";
constexpr const char* kChatButton = "315 74";
constexpr const char* kFirstReply = "568 216";
constexpr const char* kAtmContinue = "860 150";  // the cash machine's intro
constexpr int kTapEvery = 20;

/// Taps on the three buttons every kTapEvery frames from `from` to `to`, a few frames apart.
std::string tapTrains(int from, int to) {
    std::string script;
    for (int frame = from; frame < to; frame += kTapEvery) {
        script += std::to_string(frame) + " tap " + kHackButton + "\n";
        script += std::to_string(frame + 6) + " tap " + kChatButton + "\n";
        script += std::to_string(frame + 12) + " tap " + kFirstReply + "\n";
    }
    return script;
}

/// The scene, episode and reply lines up to the first scene after an episode's end: the taps go on
/// over the next screen, which is not the episode's business.
std::vector<std::string> episodeLines(const ProgramRun& run) {
    std::vector<std::string> lines;
    bool ended = false;
    for (const std::string& line : traceLinesStarting(run, {"scene ", "episode ", "chat-choice"})) {
        lines.push_back(line);
        if (line.rfind("episode ", 0) == 0 && line.size() > 4 && line.compare(line.size() - 4, 4, " end") == 0)
            ended = true;
        else if (ended && line.rfind("scene ", 0) == 0)
            break;
    }
    return lines;
}

/// The episode's lines with its replies folded into one "chat-choice ..." entry, after checking that the
/// chat's first block was answered first and every later reply came from a later block: the trains
/// answer every block the chat offers, and how many there are is the chat file's business.
std::vector<std::string> withRepliesFolded(const std::vector<std::string>& lines) {
    std::vector<std::string> folded;
    int lastBlock = -1;
    for (const std::string& line : lines) {
        if (line.rfind("chat-choice ", 0) != 0) {
            folded.push_back(line);
            continue;
        }
        const int block = std::stoi(line.substr(12));
        EXPECT_TRUE(lastBlock == -1 ? line == "chat-choice 0 0" : block > lastBlock) << line;
        if (lastBlock == -1) folded.push_back("chat-choice ...");
        lastBlock = block;
    }
    return folded;
}

class EpisodeScenarioTest : public ProgramScenarioTest {};

TEST_F(EpisodeScenarioTest, EachBuiltEpisodeRunsFromItsStartThroughTheChatToTheNextScreen) {
    struct Case {
        const char* start;
        const char* screen;
        std::string prefix;  // taps before the trains
        const char* next;
    };
    const Case cases[] = {
        {"episode:1", "DesktopFeatured", "", "Jobs"},                           // pack 1 has missions left
        {"episode:5", "DesktopATM", std::string("330 tap ") + kAtmContinue + "\n", "Jobs"},  // pack 3's mission 2 is left
        {"episode:7", "DesktopPolitics", "", "Jobs"},
    };
    for (const Case& c : cases) {
        fs::remove_all(dir_ + "/data");
        const ProgramRun run = runProgram(ZEMBRAK_ASSETS, c.start, c.prefix + tapTrains(400, 1900), 2000);
        EXPECT_EQ(run.exitCode, 0) << c.start << "\n" << run.log;
        const std::string number = std::string(c.start).substr(8);
        const std::vector<std::string> expected = {std::string("scene ") + c.screen, "episode " + number + " start",
                                                   "chat-choice ...", "episode " + number + " end",
                                                   std::string("scene ") + c.next};
        EXPECT_EQ(withRepliesFolded(episodeLines(run)), expected) << c.start;
    }
}

TEST_F(EpisodeScenarioTest, AnEpisodeNotBuiltOrOutOfRangeIsRefused) {
    for (const char* start : {"episode:0", "episode:9", "episode:", "episode:1x"}) {
        const ProgramRun run = runProgram(ZEMBRAK_ASSETS, start, "", 5);
        EXPECT_EQ(run.exitCode, 2) << start;
        EXPECT_NE(run.log.find("from 1 to 8"), std::string::npos) << start << ": " << run.log;
    }
}

// Pack 2's second mission (pack 1, mission 1 from 0) as a one-level fixture whose exit ends the
// mission: the debrief's continue opens the loading console, which delivers mail 1 and opens the
// Featured episode, which returns to the jobs list.
class EpisodeCampaignScenarioTest : public ProgramScenarioTest {
protected:
    std::string writeAssets() {
        const fs::path root = fs::path(dir_) / "assets";
        fs::create_directories(root);
        for (const auto& entry : fs::directory_iterator(ZEMBRAK_ASSETS)) {
            const std::string name = entry.path().filename().string();
            if (name != "levels" && name != "networks") fs::create_directory_symlink(entry.path(), root / name);
        }
        const fs::path maps = root / "levels/SD/maps";
        fs::create_directories(maps / "pack2/mission2/level1");
        fs::create_directory_symlink(fs::path(ZEMBRAK_ASSETS) / "levels/SD/maps/tilesets", maps / "tilesets");
        std::ofstream(maps / "pack2/mission2/level1/sector1.tmx")
            << level_text::levelTmx({"N--N--N--N"}, {}, {{ObjectGid::kAvatar, 0, 0}, {ObjectGid::kExitMission, 9, 0}});
        std::ofstream(maps / "pack2/mission2/level1/sector1.json")
            << R"({"totalBotsPatrol": 0, "totalBotsVision": 0, "totalBotsIdle": 0, "totalBotsVisionIdle": 0})";
        fs::create_directories(root / "networks");
        return root.string();
    }
    static int32_t int32At(const std::string& bytes, size_t offset) {
        uint32_t v = 0;
        for (int i = 3; i >= 0; --i) v = (v << 8) | uint8_t(bytes[offset + size_t(i)]);
        return int32_t(v);
    }
};

TEST_F(EpisodeCampaignScenarioTest, FinishingTheMissionOpensTheConsoleThenTheEpisodeThenTheJobsList) {
    const std::string script = "100 node 3,0\n400 node 6,0\n700 node 9,0\n1200 tap 828 132\n" + tapTrains(1500, 2900);
    const ProgramRun run = runProgram(writeAssets(), "level:2,2,1", script, 3000);
    EXPECT_EQ(run.exitCode, 0) << run.log;
    const std::vector<std::string> expected = {"scene Gameplay",   "scene ConsoleLoadDesktop", "scene DesktopFeatured",
                                               "episode 1 start",  "chat-choice ...",          "episode 1 end",
                                               "scene Jobs"};
    EXPECT_EQ(withRepliesFolded(episodeLines(run)), expected) << run.log;

    std::ifstream in(dir_ + "/data/" + save_file::kFileName, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(bytes.size(), save_file::kSize);
    bool mailOne = false;
    for (int slot = 0; slot < profile_limits::kMails; ++slot)
        mailOne = mailOne || int32At(bytes, 0x088 + size_t(slot) * 4) == 1;
    EXPECT_TRUE(mailOne) << "the mission's story mail";
    EXPECT_EQ(bytes[0x0ED], 1) << "the mail is new";
    EXPECT_EQ(int32At(bytes, 0x4C), 1) << "current pack";
    EXPECT_EQ(int32At(bytes, 0x50), 2) << "the next mission is current";
}

// The third pack's missions that end with a story episode, through their shipped last level as the
// solver plays it: the debrief's continue opens the loading console, then the mission's episode,
// whose chat leads on to the next screen.
class StoryMissionScenarioTest : public ProgramScenarioTest {
protected:
    /// The solver's input script that wins `start` (a fresh profile's), or "" when it found none.
    std::string solution(const std::string& start) {
        const std::string script = dir_ + "/solution.txt";
        const std::string command = "'" + std::string(ZEMBRAK_BIN) + "' --assets '" + ZEMBRAK_ASSETS + "' --solve " +
                                    start + " --out '" + script + "' > /dev/null 2>&1";
        if (std::system(command.c_str()) != 0) return "";
        std::ifstream in(script);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
};

TEST_F(StoryMissionScenarioTest, TheLastLevelOfEachStoryMissionLeadsIntoItsEpisode) {
    const struct {
        const char* level;
        const char* screen;
        int episode;
        const char* after;
    } cases[] = {{"level:3,2,3", "DesktopReview", 3, "Jobs"}, {"level:3,3,3", "DesktopCookies", 4, "Desktop"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        fs::remove_all(dir_ + "/data");
        const std::string script = solution(c.level);
        ASSERT_FALSE(script.empty()) << "no solution";
        // The level's turns end well before frame 4600; its debrief's continue is then tapped.
        const std::string taps = "4600 tap 828 132\n" + tapTrains(4900, 7400);
        const ProgramRun run = runProgram(ZEMBRAK_ASSETS, c.level, script + taps, 7500);
        EXPECT_EQ(run.exitCode, 0) << run.log;
        const std::string number = std::to_string(c.episode);
        const std::vector<std::string> expected = {"scene Gameplay",
                                                   "scene ConsoleLoadDesktop",
                                                   std::string("scene ") + c.screen,
                                                   "episode " + number + " start",
                                                   "chat-choice ...",
                                                   "episode " + number + " end",
                                                   std::string("scene ") + c.after};
        EXPECT_EQ(withRepliesFolded(episodeLines(run)), expected) << run.log;
    }
}

}  // namespace
