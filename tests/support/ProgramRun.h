#pragma once
// Runs the real program headless on an asset tree with an input script, and reads back what it
// wrote: its exit code, its --verbose log and its --trace lines. Each test gets a temporary folder
// for the script, the log, the trace and the save file.
//
//   class MyScenarioTest : public ProgramScenarioTest {};
//   TEST_F(MyScenarioTest, X) { const ProgramRun run = runProgram(ZEMBRAK_ASSETS, "level:1,1,1", "100 key Right\n", 300); }

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/TempDir.h"

struct ProgramRun {
    int exitCode = -1;
    std::string log;                  // stderr: with --verbose, one line per file the program could not find
    std::vector<std::string> events;  // the avatar's --trace lines without their frame numbers
    int securityTurns = 0;            // the "security-turn N" lines
    std::vector<std::string> trace;   // every --trace line without its frame number
};

/// The lines of a trace file without their frame numbers: "412 avatar-tile 9,9 floor 1" -> "avatar-tile 9,9 floor 1".
inline std::vector<std::string> readTraceEvents(const std::string& file) {
    std::vector<std::string> events;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        const size_t space = line.find(' ');
        if (space != std::string::npos) events.push_back(line.substr(space + 1));
    }
    return events;
}

/// The lines of a run's trace that start with one of `prefixes`, in order.
inline std::vector<std::string> traceLinesStarting(const ProgramRun& run, const std::vector<std::string>& prefixes) {
    std::vector<std::string> lines;
    for (const std::string& line : run.trace)
        for (const std::string& prefix : prefixes)
            if (line.rfind(prefix, 0) == 0) {
                lines.push_back(line);
                break;
            }
    return lines;
}

/// In a sanitizer build (support/ChildSanitizerReports.cpp): removes the reports of a child that are
/// only the leak checker's own crash, and says whether there was one. Absent in other builds.
extern "C" bool zembrakTakeLeakCheckerCrashes() __attribute__((weak));

class ProgramScenarioTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir_.empty()) << "no temporary directory";
    }

    /// Runs the program on `assets` with `script`; an empty `start` leaves the game at its first screen.
    ProgramRun runProgram(const std::string& assets, const std::string& start, const std::string& script, int frames) {
        const std::string scriptFile = dir_ + "/input.txt";
        std::ofstream(scriptFile) << script;
        std::filesystem::create_directories(dir_ + "/data");
        const std::string logFile = dir_ + "/log.txt";
        const std::string traceFile = dir_ + "/trace.txt";
        const std::string command = shellPrefix_ + "SDL_AUDIODRIVER=dummy '" + ZEMBRAK_BIN + "' --headless --verbose" +
                                    " --assets '" + assets + "' --data-dir '" + dir_ + "/data'" +
                                    (start.empty() ? "" : " --start " + start) +
                                    " --input '" + scriptFile + "' --trace '" + traceFile + "' --frames " + std::to_string(frames) + " 2> '" +
                                    logFile + "' > /dev/null";
        ProgramRun run;
        run.exitCode = runOnce(command, dir_ + "/data");
        std::ifstream in(logFile);
        run.log.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        run.trace = readTraceEvents(traceFile);
        for (const std::string& event : run.trace) {
            if (event.rfind("avatar-", 0) == 0) run.events.push_back(event);
            if (event.rfind("security-turn ", 0) == 0) ++run.securityTurns;
        }
        return run;
    }

    /// Runs `command` once, or twice when the sanitizer's leak checker crashed at the end of the first
    /// run (no finding of the program's): then the data folder is put back as it was before.
    static int runOnce(const std::string& command, const std::string& data) {
        namespace fs = std::filesystem;
        const bool mayRetry = zembrakTakeLeakCheckerCrashes != nullptr;
        const std::string kept = data + ".before";
        std::error_code ignored;
        if (mayRetry) fs::copy(data, kept, fs::copy_options::recursive, ignored);
        int status = std::system(command.c_str());
        if (mayRetry && zembrakTakeLeakCheckerCrashes()) {
            std::fprintf(stderr, "the leak checker crashed at the program's end; the run is made again\n");
            fs::remove_all(data, ignored);
            fs::copy(kept, data, fs::copy_options::recursive, ignored);
            status = std::system(command.c_str());
        }
        if (mayRetry) fs::remove_all(kept, ignored);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string shellPrefix_;  // shell commands run before the program in its shell ("ulimit -f 8; ")
    TempDir tempDir_;  // removed with everything in it after the test
    std::string dir_ = tempDir_.path();
};
