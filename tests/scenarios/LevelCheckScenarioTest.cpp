// The level checks as a designer runs them: --check-level and --check-campaign on the shipped asset
// tree, on a copy with a broken level, on a designer's own map, and on input they refuse.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "game/model/LevelTypes.h"
#include "support/LevelText.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

struct CheckRun {
    // An exit status lies between 0 and 255, so -1 can only mean that no normal exit was seen, and
    // it matches none of the codes the tests expect.
    int exitCode = -1;
    std::string out;
    std::string err;
};

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string readFile(const std::string& name) {
    std::ifstream in(name);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Trailing newlines are skipped first, so the last line is the last one with text. For "a\nb\n",
// end is 2 and start is 1, which gives "b". Text that is empty or all newlines gives an empty
// string.
std::string lastLine(const std::string& text) {
    const size_t end = text.find_last_not_of('\n');
    if (end == std::string::npos) return std::string();
    const size_t start = text.rfind('\n', end);
    return text.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1) + 1);
}

/// "pack2", "pack3" ...: a pack after the first.
bool isLaterPack(const std::string& name) { return name.rfind("pack", 0) == 0 && name != "pack1"; }

// GoogleTest builds a new fixture for each test, so an asset tree broken by one test is not seen
// by the next.
class LevelCheckScenarioTest : public ::testing::Test {
protected:
    // The options go to the shell unquoted so that it splits them into arguments; a caller whose
    // path may hold spaces puts the quotes in itself. Both output files are reused by every run,
    // so they are read into the result before the next run overwrites them.
    CheckRun run(const std::string& assets, const std::string& options) {
        const std::string command = std::string("'") + ZEMBRAK_BIN + "' --assets '" + assets + "' " + options + " > '" +
                                    dir_.file("out.txt") + "' 2> '" + dir_.file("err.txt") + "'";
        const int status = std::system(command.c_str());
        CheckRun result;
        // std::system returns a wait status, not the exit code: on Linux an exit with 1 arrives as
        // 256, so it has to be unpacked before it is compared.
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.out = readFile(dir_.file("out.txt"));
        result.err = readFile(dir_.file("err.txt"));
        return result;
    }

    /// A copy of the shipped tree with the first pack's levels only: what the command's output is
    /// checked on (every shipped level's findings and proofs are checked on the model, in-process).
    /// The files the checks read are copied (the file layer refuses links that lead out of the tree).
    std::string firstPackTree() {
        const fs::path root = fs::path(dir_.path()) / "assets";
        // A second call within a test returns the tree as it stands, including a level file that
        // brokenTree has replaced.
        if (fs::exists(root)) return root.string();
        fs::create_directories(root);
        for (const auto& entry : fs::directory_iterator(ZEMBRAK_ASSETS)) {
            const fs::path name = entry.path().filename();
            // Levels and networks must be real copies for another reason too: packs are deleted
            // below and brokenTree overwrites a level file, and through a link both would change
            // the shipped assets.
            if (name == "levels" || name == "challenges" || name == "networks")
                fs::copy(entry.path(), root / name, fs::copy_options::recursive);
            else
                fs::create_directory_symlink(entry.path(), root / name);
        }
        // Maps and networks are pruned by the same rule, so both keep the same packs. The name is
        // compared whole: "pack10" goes and "pack1" stays.
        for (const fs::path& packs : {root / "levels/SD/maps", root / "networks"})
            for (const auto& pack : fs::directory_iterator(packs))
                if (isLaterPack(pack.path().filename().string())) fs::remove_all(pack.path());
        return root.string();
    }

    /// The first pack's tree, whose first level's bots file sends a bot off the nodes.
    std::string brokenTree() {
        const fs::path root = firstPackTree();
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before the program is started. Both route points are negative, yet one finding is
        // expected, for point 1, because the bot is dropped there.
        std::ofstream(root / "levels/SD/maps/pack1/mission1/level1/sector1.json")
            << "{\"totalBotsPatrol\": 1, \"totalBotsVision\": 0, \"totalBotsIdle\": 0, \"totalBotsVisionIdle\": 0,"
               "\"botPatrol1\": [[-1, -1], [-2, -1]], \"botPatrolFloor1\": \"ground\", \"botPatrolClockwise1\": \"yes\"}";
        return root.string();
    }

    TempDir dir_;
};

// Exit codes carry the verdict throughout these tests: 0 for no findings, 1 for findings, 2 for
// refused input.
TEST_F(LevelCheckScenarioTest, ShippedLevelsHaveNoFindings) {
    const CheckRun level = run(ZEMBRAK_ASSETS, "--check-level level:1,1,1");
    EXPECT_EQ(level.exitCode, 0) << level.out << level.err;
    // The files agree, so the level is solved: its figures follow on the summary line.
    EXPECT_EQ(level.out, "level 1,1,1: 0 findings; exit in 4 moves (limit 7); no alert 4; all loot 4; together 4; "
                         "challenges 0 ok, 7 ok; plain route 4, walking 4\n");

    // The campaign runs on the reduced tree, so the total of 18 levels below does not depend on
    // how many packs are shipped.
    const CheckRun campaign = run(firstPackTree(), "--check-campaign");
    EXPECT_EQ(campaign.exitCode, 0) << campaign.out << campaign.err;
    // This level covers parts of the summary that level 1,1,1 lacks: a "needs" entry, and "none"
    // where no route exists.
    EXPECT_NE(campaign.out.find("level 1,4,1: 0 findings; exit in 4 moves (limit 7); no alert none; all loot 4; together 4; "
                                "challenges 0 ok, 4 ok, 7 ok; needs: block; plain route 4, walking none\n"),
              std::string::npos)
        << campaign.out;
    const std::string total = lastLine(campaign.out);
    EXPECT_EQ(total.rfind("campaign: ", 0), 0u) << total;
    EXPECT_EQ(total, "campaign: 18 levels, 0 findings");
}

TEST_F(LevelCheckScenarioTest, BrokenLevelIsReportedLineByLine) {
    const std::string assets = brokenTree();
    const CheckRun level = run(assets, "--check-level level:1,1,1");
    EXPECT_EQ(level.exitCode, 1) << level.err;
    // The summary stops at the count: a level with findings gets no route figures.
    EXPECT_EQ(level.out,
              "maps/pack1/mission1/level1/sector1.json: botPatrol1: route point 1 (-1,-1) is not a node of floor 0; "
              "bot dropped\nlevel 1,1,1: 1 finding\n");

    const CheckRun campaign = run(assets, "--check-campaign");
    EXPECT_EQ(campaign.exitCode, 1) << campaign.err;
    // The text spans three lines to show that the campaign goes on past the broken level and still
    // solves the next one.
    EXPECT_NE(campaign.out.find("bot dropped\nlevel 1,1,1: 1 finding\nlevel 1,1,2: 0 findings; exit in 5 moves"),
              std::string::npos)
        << campaign.out;
    const std::string total = lastLine(campaign.out);
    EXPECT_EQ(total.rfind("campaign: ", 0), 0u) << total;
    // The comma and space before the 1 keep totals such as 11 or 21 from matching.
    EXPECT_NE(total.find(" levels, 1 finding"), std::string::npos) << total;
}

TEST_F(LevelCheckScenarioTest, DesignersMapIsCheckedWithTheFilesBesideIt) {
    // The two nodes stand three tiles apart, with the avatar on one and the exit on the other, so
    // the level is won in one move.
    const std::string map = dir_.write("mine/garage.tmx",
                                       level_text::levelTmx({"N--N"}, {}, {{ObjectGid::kAvatar, 0, 0}, {ObjectGid::kExitLevel, 3, 0}}));
    dir_.write("mine/sector1.json", "{\"totalBotsPatrol\": 1, \"totalBotsVision\": 0, \"totalBotsIdle\": 0,"
                                    "\"totalBotsVisionIdle\": 0}");
    const CheckRun missing = run(ZEMBRAK_ASSETS, "--check-level '" + map + "' --map-root '" + dir_.file("mine") + "'");
    EXPECT_EQ(missing.exitCode, 1) << missing.err;
    EXPECT_EQ(missing.out, "sector1.json: totalBotsPatrol is 1 but the file has no botPatrol keys\n"
                           "network.xml: missing: the mission has no network file\n"
                           "level " + map + ": 2 findings\n");

    // A count of 0 now agrees with the absence of botPatrol keys, which settles the first finding;
    // the network file settles the second.
    dir_.write("mine/sector1.json", "{\"totalBotsPatrol\": 0, \"totalBotsVision\": 0, \"totalBotsIdle\": 0,"
                                    "\"totalBotsVisionIdle\": 0}");
    // The turns value returns as "limit 5" and id1 as "challenges 0 ok", while the ids of -1 add
    // nothing to the line.
    dir_.write("mine/network.xml", "<Devices><Device><name text=\"A\"/><challenges id1=\"0\" id2=\"-1\" id3=\"-1\" "
                                   "turns=\"5\"/></Device></Devices>");
    // No --map-root this time: the map's own folder is enough to find both files.
    const CheckRun clean = run(ZEMBRAK_ASSETS, "--check-level '" + map + "'");
    EXPECT_EQ(clean.exitCode, 0) << clean.out << clean.err;
    // Its files agree, so it is solved too, from the files beside it.
    EXPECT_EQ(clean.out, "level " + map + ": 0 findings; exit in 1 move (limit 5); no alert 1; all loot 1; together 1; "
                                          "challenges 0 ok; plain route 1, walking 1\n");
}

TEST_F(LevelCheckScenarioTest, BadInputIsRefusedInOneLine) {
    // The rows go from a missing value, through a malformed one, to a well-formed level and a map
    // file that do not exist.
    const struct {
        std::string options;
        std::string why;
    } cases[] = {
        {"--check-level", "zembrak: --check-level needs level:PACK,MISSION,LEVEL or FILE.tmx\n"},
        {"--check-level level:1,x,1",
         "zembrak: --check-level needs level:PACK,MISSION,LEVEL (1-based) or FILE.tmx, not \"level:1,x,1\"\n"},
        {"--check-level level:1,9,1",
         "zembrak: --check-level level:1,9,1: no such level (maps/pack1/mission9/level1/sector1.tmx is not in the asset "
         "tree)\n"},
        {"--check-level " + dir_.file("none.tmx"), "zembrak: --check-level " + dir_.file("none.tmx") + ": no such map file\n"},
    };
    for (const auto& c : cases) {
        const CheckRun refused = run(ZEMBRAK_ASSETS, c.options);
        EXPECT_EQ(refused.exitCode, 2) << c.options;
        // The whole of stderr is compared, so any extra line fails the case.
        EXPECT_EQ(refused.err, c.why);
        EXPECT_EQ(refused.out, "");
    }
}

}  // namespace
