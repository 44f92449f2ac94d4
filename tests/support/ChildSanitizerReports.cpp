// Linked into every test program of a sanitizer build. The programs a test starts (the game, its map
// tools) inherit the sanitizer options, but a test may throw their stderr away or accept any failing
// exit code, so a child's report could pass unseen. Here the children write their reports into a folder
// of this test program's own (log_path), and after each test every report found there fails that test
// with the report's text.

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

// Option variables the children read log_path from (ASan's, and UBSan's when it runs alone).
constexpr const char* kOptionVariables[] = {"ASAN_OPTIONS", "UBSAN_OPTIONS"};

class ChildSanitizerReports : public testing::EmptyTestEventListener {
public:
    ChildSanitizerReports() {
        std::string pattern = (fs::temp_directory_path() / "zembrak-sanitizer-XXXXXX").string();
        if (!::mkdtemp(&pattern[0])) return;
        folder_ = pattern;
        // A child that gives up root's rights (the save tests do) must still be able to report.
        ::chmod(folder_.c_str(), 01777);
        for (const char* variable : kOptionVariables) {
            const char* old = std::getenv(variable);
            const std::string options = std::string(old ? old : "") + (old && *old ? ":" : "") + "log_path=" +
                                        folder_ + "/report";
            ::setenv(variable, options.c_str(), 1);
        }
    }
    ~ChildSanitizerReports() override {
        std::error_code ignored;
        if (!folder_.empty()) fs::remove_all(folder_, ignored);
    }

    void OnTestEnd(const testing::TestInfo&) override {
        if (folder_.empty()) return;
        std::error_code error;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder_, error)) {
            std::ifstream in(entry.path());
            const std::string report((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            ADD_FAILURE() << "a program this test started reported (" << entry.path().filename().string() << "):\n"
                          << report;
            fs::remove(entry.path(), error);
        }
    }

    /// Removes the reports that are the leak checker's own crash and no finding of the program: it
    /// stops the program's threads to look for leaks, and now and then crashes doing so (a thread of
    /// the sound or GL library exiting under it). Whether there was one.
    bool takeLeakCheckerCrashes() {
        bool found = false;
        std::error_code error;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder_, error)) {
            std::ifstream in(entry.path());
            const std::string report((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (!leakCheckerCrashOnly(report)) continue;
            in.close();
            fs::remove(entry.path(), error);
            found = true;
        }
        return found;
    }

private:
    static bool leakCheckerCrashOnly(const std::string& report) {
        const auto has = [&report](const char* text) { return report.find(text) != std::string::npos; };
        return has("LeakSanitizer has encountered a fatal error") && has("Tracer caught signal") &&
               !has("ERROR: AddressSanitizer") && !has("detected memory leaks") && !has("runtime error");
    }

    std::string folder_;
};

ChildSanitizerReports* g_reports = nullptr;

/// Appended after the result printer: gtest hands out the end of a test in reverse order, so a report
/// fails the test before its result shows.
[[maybe_unused]] const bool kInstalled = [] {
    g_reports = new ChildSanitizerReports;
    testing::UnitTest::GetInstance()->listeners().Append(g_reports);
    return true;
}();

}  // namespace

// Asked by the helpers that run the program (support/ProgramRun.h), which retry a run once when the
// leak checker, not the program, failed it.
extern "C" bool zembrakTakeLeakCheckerCrashes() { return g_reports && g_reports->takeLeakCheckerCrashes(); }
