// Inputs the fuzz targets found (scripts/fuzz.sh), each kept as a file under
// tests/data/fuzz-regressions/<target>/, fed to the same entry point as the target. An input that once
// crashed, hung or ran the process out of memory must now go through its reader: without a crash (the
// sanitizer build also checks memory and undefined behaviour), and with the process's peak memory
// growing by less than the fuzzer allows one input.

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/platform/FileUtils.h"
#include "fuzz/FuzzTarget.h"

namespace {

namespace fs = std::filesystem;

const fs::path kRegressions = fs::path(ZEMBRAK_TEST_DATA) / "fuzz-regressions";
// The fuzzer's -rss_limit_mb of scripts/fuzz.sh, as the most one input may add to the peak.
constexpr long kMostPeakGrowthKb = 2048L * 1024L;

long peakResidentKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<fs::path> sorted(fs::directory_iterator entries) {
    std::vector<fs::path> paths;
    for (const fs::directory_entry& entry : entries) paths.push_back(entry.path());
    std::sort(paths.begin(), paths.end());
    return paths;
}

class FuzzRegressionTest : public ::testing::Test {
protected:
    void TearDown() override {
        engine::Application::getInstance()->shutdown();  // the window some targets draw into
        engine::FileUtils::destroyInstance();
    }
};

TEST_F(FuzzRegressionTest, EveryFolderNamesATarget) {
    ASSERT_TRUE(fs::is_directory(kRegressions));
    for (const fs::path& folder : sorted(fs::directory_iterator(kRegressions))) {
        EXPECT_TRUE(fs::is_directory(folder)) << folder;
        EXPECT_NE(fuzz::findTarget(folder.filename().string()), nullptr) << "no fuzz target " << folder.filename();
    }
}

TEST_F(FuzzRegressionTest, EveryFoundInputGoesThroughItsReader) {
    int inputs = 0;
    for (const fs::path& folder : sorted(fs::directory_iterator(kRegressions))) {
        const fuzz::Target* target = fuzz::findTarget(folder.filename().string());
        if (!target) continue;  // said by EveryFolderNamesATarget
        for (const fs::path& file : sorted(fs::directory_iterator(folder))) {
            SCOPED_TRACE(file.string());
            const std::string bytes = bytesOf(file);
            const long before = peakResidentKb();
            target->entry(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
            EXPECT_LT(peakResidentKb() - before, kMostPeakGrowthKb);
            ++inputs;
        }
    }
    EXPECT_GT(inputs, 0) << "no regression inputs under " << kRegressions;
}

}  // namespace
