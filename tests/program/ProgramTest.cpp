// The built program, run as a user or a script would run it.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// `code` stays -1 when `std::system` fails or the shell doesn't exit normally; otherwise `run`
// puts the shell's exit status there, so a run stopped by `timeout` shows up as a non-zero code,
// not as -1.
struct Outcome {
    int code = -1;
    std::string out, err;
};

// Reads in binary so that screenshots and recordings can be compared byte for byte. A file that
// can't be opened gives an empty string, which is why the callers check the size before they look
// at the contents of an image.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Wraps an argument in single quotes for the shell, where nothing but the quote itself is special.
// A quote inside closes the string, adds an escaped quote and opens it again: it's becomes
// 'it'\''s'.
std::string quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// A final newline adds no extra entry, so "a\nb\n" gives two lines and an empty text gives none.
// Blank lines in the middle do count, which makes the one-line checks on stderr strict.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

class ProgramTest : public ::testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running, so a missing folder or program is
    // reported once and not as a string of odd failures.
    void SetUp() override {
        ASSERT_FALSE(dir.empty()) << "no temporary directory";
        ASSERT_TRUE(fs::exists(ZEMBRAK_BIN)) << ZEMBRAK_BIN;
    }

    /// Runs the program with `args` (after `envPrefix`, e.g. "env -u DISPLAY"), at most 60 s.
    Outcome run(const std::vector<std::string>& args, const std::string& envPrefix = "") {
        // `envPrefix` goes in unquoted, so the shell splits it into words and expands variables in
        // it, while each argument is quoted and arrives as one word. The prefix comes before
        // `timeout`, which passes the changed environment on to the program.
        std::string cmd = envPrefix + " timeout 60 " + quoted(ZEMBRAK_BIN);
        for (const std::string& a : args) cmd += " " + quoted(a);
        fs::path out = dir / "stdout", err = dir / "stderr";
        // The two files are overwritten by each run, so a test that runs the program twice must
        // rely on the texts copied into `Outcome`. Standard input is empty, so nothing can wait
        // for a terminal.
        cmd += " >" + quoted(out.string()) + " 2>" + quoted(err.string()) + " </dev/null";
        int status = std::system(cmd.c_str());
        Outcome r;
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = readFile(out);
        r.err = readFile(err);
        return r;
    }

    std::string write(const std::string& name, const std::string& text) {
        fs::path p = dir / name;
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // a run reads it. An existing file of that name is replaced.
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }

    /// The common flags of a headless run on the built assets with its own writable folder.
    std::vector<std::string> headless(const std::string& dataDir) {
        // Runs given the same `dataDir` within a test share the folder and whatever an earlier run
        // left in it. Tests that compare two runs pass different names.
        fs::create_directories(dir / dataDir);
        return {"--headless", "--assets", ZEMBRAK_ASSETS, "--data-dir", (dir / dataDir).string()};
    }

    TempDir tempDir_;  // removed with everything in it after the test
    // Initialised from `tempDir_`, so it must stay declared after it.
    fs::path dir = tempDir_.path();
};

TEST_F(ProgramTest, HelpListsTheFlags) {
    Outcome r = run({"--help"});
    EXPECT_EQ(r.code, 0);
    for (const char* flag : {"--headless", "--frames", "--assets", "--data-dir", "--lang", "--seed", "--screenshot",
                             "--input", "--record", "--renderer", "--verbose", "--help"})
        EXPECT_NE(r.out.find(flag), std::string::npos) << flag;
}

TEST_F(ProgramTest, UnknownOptionsAreRefusedInOneLine) {
    Outcome r = run({"--no-such-flag"});
    EXPECT_NE(r.code, 0);
    EXPECT_EQ(lines(r.err).size(), 1u) << r.err;
    EXPECT_NE(r.err.find("--no-such-flag"), std::string::npos);
}

TEST_F(ProgramTest, AMalformedScriptLineIsReportedWithItsNumber) {
    struct Case {
        const char* script;
        const char* line;
    };
    const Case cases[] = {
        {"# frame event args\n10 tap 568 320\n20 wiggle 1 2\n", "line 3"},
        {"10 tap 568\n", "line 1"},
        {"\n\n# comment\nten tap 1 2\n", "line 4"},
        {"10 key Escape\n5 down 1 x\n", "line 2"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = headless("data");
        args.push_back("--input");
        args.push_back(write("script.txt", c.script));
        Outcome r = run(args);
        EXPECT_NE(r.code, 0) << c.script;
        EXPECT_NE(r.err.find(c.line), std::string::npos) << c.script << " gave: " << r.err;
        EXPECT_EQ(lines(r.err).size(), 1u) << r.err;
    }
}

TEST_F(ProgramTest, SameSeedAndScriptGiveIdenticalScreenshots) {
    std::string script = write("script.txt",
                               "# frame  event   args\n"
                               "20      tap     568 320\n"
                               "40      down    500 300\n"
                               "45      move    560 280\n"
                               "50      up      600 250\n"
                               "70      key     Escape\n"
                               "80      tap     100 600\n");
    std::string shots[2];
    for (int i = 0; i < 2; ++i) {
        // Each run gets its own data folder, so nothing saved by the first can change the picture
        // of the second.
        std::vector<std::string> args = headless("data" + std::to_string(i));
        fs::path png = dir / ("shot" + std::to_string(i) + ".png");
        for (const std::string& a : {std::string("--seed"), std::string("1234"), std::string("--input"), script,
                                     std::string("--screenshot"), png.string() + "@90", std::string("--frames"),
                                     std::string("100")})
            args.push_back(a);
        Outcome r = run(args);
        ASSERT_EQ(r.code, 0) << r.err;
        shots[i] = readFile(png);
        // A PNG file starts with an 8-byte signature holding the letters PNG at bytes 1 to 3. The
        // size check comes first because `compare` throws when its start lies past the end of the
        // string.
        ASSERT_GT(shots[i].size(), 8u);
        EXPECT_EQ(shots[i].compare(1, 3, "PNG"), 0);
    }
    // Comparing inside EXPECT_TRUE keeps a failure from printing the images' raw bytes.
    EXPECT_TRUE(shots[0] == shots[1]) << "screenshots differ";
}

TEST_F(ProgramTest, ARecordingReplaysToTheSameRecording) {
    std::string script = write("script.txt", "10 tap 568 320\n30 down 1 2\n31 move 3 4\n32 up 5 6\n40 key Escape\n");
    std::string recordings[2];
    for (int i = 0; i < 2; ++i) {
        std::vector<std::string> args = headless("data" + std::to_string(i));
        fs::path recording = dir / ("recorded" + std::to_string(i) + ".txt");
        // The second run is fed the first run's recording, so a recording must itself be a valid
        // input script.
        std::string input = i == 0 ? script : (dir / "recorded0.txt").string();
        for (const std::string& a : {std::string("--seed"), std::string("5"), std::string("--input"), input,
                                     std::string("--record"), recording.string()})
            args.push_back(a);
        Outcome r = run(args);
        ASSERT_EQ(r.code, 0) << r.err;
        recordings[i] = readFile(recording);
    }
    std::vector<std::string> events;
    for (const std::string& line : lines(recordings[0]))
        if (!line.empty() && line[0] != '#') events.push_back(line);
    // Five script lines give six events: two for the tap, then down, move, up and key.
    EXPECT_EQ(events.size(), 6u) << recordings[0];  // the tap is a down and an up
    EXPECT_EQ(recordings[0], recordings[1]);
}

TEST_F(ProgramTest, OptionsThatCannotWorkAreRefusedInOneLine) {
    const std::string emptyFolder = (dir / "empty").string();
    fs::create_directories(emptyFolder);
    const std::string aFile = write("plain.txt", "not a folder\n");
    const std::string unreadable = write("unreadable.txt", "10 tap 1 2\n");
    ::chmod(unreadable.c_str(), 0);
    const std::string shot = (dir / "c.png").string();
    struct Case {
        std::vector<std::string> args;  // after the headless flags
        const char* named;              // what the one line must mention
    };
    std::vector<Case> cases = {
        {{"--start", "level:9,9,9"}, "level:9,9,9"},
        {{"--assets", "/nonexistent"}, "/nonexistent"},
        {{"--assets", emptyFolder}, emptyFolder.c_str()},
        {{"--assets", aFile}, aFile.c_str()},
        {{"--input", dir.string()}, "folder"},
        {{"--input", (dir / "no-such-script").string()}, "no-such-script"},
        {{"--screenshot", shot + "@80", "--frames", "50"}, "@80"},
        {{"--screenshot", shot + "@700"}, "@700"},  // headless without --frames runs 600 frames
        {{"--screenshot", shot, "--screenshot", shot + "@3"}, "twice"},
        {{"--start", "desktop", "--start", "jobs:1"}, "--start is given twice"},
        {{"--start", "--frames", "30"}, "--start needs a screen"},
        {{"--start", ""}, "--start needs a screen"},
        {{"--start", "jobs:7"}, "jobs:7: no such pack"},
        {{"--start", "network:1,9"}, "network:1,9: no such mission"},
        // A mission the jobs list names whose network is not built yet (the last pack's, for now).
        {{"--start", "network:5,1"}, "network:5,1: no network map"},
        {{"--renderer", "bogus"}, "--renderer bogus: no such render driver (known: "},
        // A frame this late would overflow once the run adds its frames after the script.
        {{"--input", write("late.txt", "10 key Escape\n9223372036854775804 key Escape\n")}, "line 2"},
    };
    if (::geteuid() != 0) cases.push_back({{"--input", unreadable}, "unreadable.txt"});  // root reads it anyway
    for (const Case& c : cases) {
        std::vector<std::string> args = headless("data");
        // A case that names its own asset tree replaces the built one: an option is given once.
        if (c.args.front() == "--assets") {
            const auto builtTree = std::find(args.begin(), args.end(), "--assets");
            args.erase(builtTree, builtTree + 2);
        }
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Outcome r = run(args);
        SCOPED_TRACE(args.back());
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(lines(r.err).size(), 1u) << r.err;
        EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(shot));
    }
}

// On a full disk (or past a file-size limit) every output of a run says so in one line, and the run
// ends with exit code 3.
TEST_F(ProgramTest, AnOutputThatCannotBeWrittenIsSaidAndEndsTheRunWithThree) {
    const std::string full = "/dev/full";
    if (!fs::exists(full)) GTEST_SKIP() << "no " << full;
    const std::vector<std::vector<std::string>> outputs = {
        {"--screenshot", full}, {"--record", full}, {"--frame-times", full}, {"--trace", full}};
    for (const std::vector<std::string>& output : outputs) {
        std::vector<std::string> args = headless("data");
        // The level's start writes trace lines within these frames.
        for (const char* a : {"--start", "level:1,1,1", "--frames", "200"}) args.push_back(a);
        args.insert(args.end(), output.begin(), output.end());
        const Outcome r = run(args);
        SCOPED_TRACE(output[0]);
        EXPECT_EQ(r.code, 3);
        ASSERT_EQ(lines(r.err).size(), 1u) << r.err;
        EXPECT_NE(r.err.find(full + " (No space left on device)"), std::string::npos) << r.err;
    }
    // Past a file-size limit the write fails as on a full disk, instead of the kernel killing the run.
    std::vector<std::string> limited = headless("data");
    for (const char* a : {"--frames", "5", "--screenshot"}) limited.push_back(a);
    limited.push_back((dir / "big.png").string());
    const Outcome big = run(limited, "ulimit -f 10;");
    EXPECT_EQ(big.code, 3);
    EXPECT_NE(big.err.find("big.png (File too large)"), std::string::npos) << big.err;
    const std::string maps = std::string(ZEMBRAK_ASSETS) + "/levels/SD/maps";
    const Outcome map =
        run({"--render-map", maps + "/pack1/mission1/level1/sector1.tmx", "--map-root", maps, "--out", full});
    EXPECT_EQ(map.code, 3);
    EXPECT_EQ(map.err, "zembrak: cannot write /dev/full (No space left on device)\n");
    // The solver keeps 3 for a search past its state cap: a replay it cannot write is its bad input.
    const Outcome solve = run({"--assets", ZEMBRAK_ASSETS, "--solve", "level:1,1,1", "--out", full});
    EXPECT_EQ(solve.code, 2);
    EXPECT_EQ(solve.err, "zembrak: --solve --out: cannot write /dev/full (No space left on device)\n");
}

TEST_F(ProgramTest, SeveralScreenshotsAreEachWrittenAtTheirFrame) {
    // The first level, where the avatar is still appearing at frame 5 and has appeared by frame 60.
    const fs::path early = dir / "early.png", late = dir / "late.png", last = dir / "last.png",
                   alone = dir / "alone.png";
    // Seed, level and frame count are fixed here, so two calls differ only in their data folder
    // and in the pictures they ask for.
    auto levelRun = [&](const std::string& data, const std::vector<std::string>& shots) {
        std::vector<std::string> args = headless(data);
        for (const char* a : {"--seed", "3", "--start", "level:1,1,1", "--frames", "70"}) args.push_back(a);
        for (const std::string& shot : shots) {
            args.push_back("--screenshot");
            args.push_back(shot);
        }
        return run(args);
    };
    // The requests are deliberately out of frame order, 60 before 5, and the one without a frame
    // number is taken at exit.
    Outcome r = levelRun("data", {late.string() + "@60", early.string() + "@5", last.string()});
    ASSERT_EQ(r.code, 0) << r.err;
    r = levelRun("data2", {alone.string() + "@60"});
    ASSERT_EQ(r.code, 0) << r.err;
    for (const fs::path& png : {early, late, last}) {
        const std::string bytes = readFile(png);
        ASSERT_GT(bytes.size(), 8u) << png;
        EXPECT_EQ(bytes.compare(1, 3, "PNG"), 0) << png;
    }
    EXPECT_TRUE(readFile(late) == readFile(alone)) << "frame 60 is frame 60 whatever else is taken";
    EXPECT_FALSE(readFile(early) == readFile(late)) << "the frame-5 picture is not the frame-60 one";
    EXPECT_FALSE(readFile(last) == readFile(late)) << "the picture at exit is frame 69's";
}

TEST_F(ProgramTest, WithoutASoundDeviceTheGameIsSilentAndSaysSoOnlyWhenVerbose) {
    // A windowed run on the offscreen driver, with ALSA asked for a device that does not exist: ALSA
    // itself would print to stderr. In a sanitizer build the leak check is left out of these two runs
    // only: in them the leak checker's own step that stops the threads has crashed ("Tracer caught
    // signal 11"), a fault of the tool that reports no leak. Every other program a test starts is still
    // checked for leaks.
    const std::string env = "env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=alsa AUDIODEV=zembrak-no-such-device"
                            " ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\"";
    // `headless` isn't used here since it would add `--headless`, so the data folder is made by
    // hand.
    fs::create_directories(dir / "data");
    std::vector<std::string> args = {"--assets", ZEMBRAK_ASSETS, "--data-dir", (dir / "data").string(),
                                     "--frames", "3"};
    Outcome r = run(args, env);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    args.push_back("--verbose");
    r = run(args, env);
    EXPECT_EQ(r.code, 0) << r.err;
    int audioLines = 0;
    for (const std::string& line : lines(r.err)) {
        EXPECT_EQ(line.find("ALSA lib"), std::string::npos) << line;
        if (line.find("AudioEngine") != std::string::npos) {
            // Counting the lines as well as checking their text makes the test fail both when the
            // notice is missing and when it is repeated.
            ++audioLines;
            EXPECT_NE(line.find("silent"), std::string::npos) << line;
        }
    }
    EXPECT_EQ(audioLines, 1) << r.err;
}

TEST_F(ProgramTest, WithoutADisplayThePlayCommandSaysToUseHeadless) {
    fs::create_directories(dir / "data");
    // Removing SDL_VIDEODRIVER matters as much as removing the two displays: a value inherited
    // from the test's environment, such as offscreen, could let the program start without a
    // screen.
    Outcome r = run({"--assets", ZEMBRAK_ASSETS, "--data-dir", (dir / "data").string(), "--frames", "5"},
                "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    EXPECT_NE(r.code, 0);
    std::vector<std::string> errLines = lines(r.err);
    // This has to be an ASSERT, since the next line reads the first entry.
    ASSERT_EQ(errLines.size(), 1u) << r.err;
    EXPECT_NE(errLines[0].find("--headless"), std::string::npos) << errLines[0];
}

// The solver on the command line: the fewest moves, then one action a line; what cannot be met and
// bad input said in one line with their exit codes.
TEST_F(ProgramTest, SolvePrintsTheFewestMovesAndTheActionsOrSaysWhyNot) {
    // Straight along the row the switch is red on arrival (the alert rises, the level is won); without
    // an alert the server's repaired cable is the way round, one move longer.
    const Outcome straight = run({"--assets", ZEMBRAK_ASSETS, "--solve", "level:1,3,2"});
    ASSERT_EQ(straight.code, 0) << straight.err;
    std::vector<std::string> straightLines = lines(straight.out);
    ASSERT_FALSE(straightLines.empty());
    EXPECT_EQ(straightLines.back().rfind("states ", 0), 0u) << "the last line counts the states searched";
    straightLines.pop_back();
    EXPECT_EQ(straightLines, (std::vector<std::string>{"moves 6", "node 6,6", "node 9,6", "node 12,6", "node 15,6",
                                                       "node 18,6", "node 21,6"}));
    const Outcome quiet = run({"--assets", ZEMBRAK_ASSETS, "--solve", "level:1,3,2", "--goal", "no-alert"});
    ASSERT_EQ(quiet.code, 0) << quiet.err;
    const std::vector<std::string> out = lines(quiet.out);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out[0], "moves 7");
    EXPECT_EQ(std::count(out.begin(), out.end(), "hack 1"), 1);
    // The level that teaches the ping cannot be won without it, with its challenges asked as well.
    const Outcome noPing = run({"--assets", ZEMBRAK_ASSETS, "--solve", "level:1,6,1", "--goal", "challenges", "--without", "4"});
    EXPECT_EQ(noPing.code, 1) << noPing.out << noPing.err;
    EXPECT_EQ(noPing.out, "no solution\n");

    // A designer's map, with its files beside it: the shipped level's folder serves as one.
    const std::string maps = std::string(ZEMBRAK_ASSETS) + "/levels/SD/maps";
    const Outcome file = run({"--assets", ZEMBRAK_ASSETS, "--solve", maps + "/pack1/mission3/level2/sector1.tmx",
                              "--map-root", maps});
    ASSERT_EQ(file.code, 0) << file.err;
    EXPECT_EQ(lines(file.out), lines(straight.out));

    const Outcome capped = run({"--assets", ZEMBRAK_ASSETS, "--solve", "level:1,3,2", "--states", "3"});
    EXPECT_EQ(capped.code, 3);
    EXPECT_EQ(lines(capped.out), std::vector<std::string>{"unknown after 4 states"});

    const struct {
        std::vector<std::string> args;
        const char* says;
    } refused[] = {
        {{"--solve", "level:1,9,1"}, "map not found"},
        {{"--solve", "desktop"}, "level:PACK,MISSION,LEVEL"},
        {{"--solve", "/no/such/map.tmx"}, "--solve"},
        {{"--solve", "level:1,1,1", "--goal", "fast"}, "--goal"},
        {{"--solve", "level:1,1,1", "--loadout", "4:x"}, "--loadout"},
    };
    for (const auto& c : refused) {
        std::vector<std::string> args = {"--assets", ZEMBRAK_ASSETS};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Outcome r = run(args);
        SCOPED_TRACE(c.args.back());
        EXPECT_EQ(r.code, 2);
        ASSERT_EQ(lines(r.err).size(), 1u) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
}

}  // namespace
