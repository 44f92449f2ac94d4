#pragma once
// A throw-away resource root and writable directory for the profile and string-table tests.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"

namespace app_test {

namespace fs = std::filesystem;

class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = (fs::temp_directory_path() / "zembrak-app-XXXXXX").string();
        if (::mkdtemp(&pattern[0])) path_ = pattern;
    }
    ~ScratchDir() {
        std::error_code ignored;
        if (!path_.empty()) fs::remove_all(path_, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& relative) const { return path_ + "/" + relative; }

    void write(const std::string& relative, const std::string& bytes) const {
        const fs::path target = file(relative);
        fs::create_directories(target.parent_path());
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    std::vector<uint8_t> read(const std::string& relative) const {
        std::ifstream in(file(relative), std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::string path_;
};

/// Points the file access at a fresh resource root ("res") and writable directory ("save").
class AppFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(scratch.path().empty());
        fs::create_directories(scratch.file("res"));
        fs::create_directories(scratch.file("save"));
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setResourceRoot(scratch.file("res"));
        files->setSearchPaths({});
        files->setWritablePath(scratch.file("save"));
    }
    void TearDown() override { engine::FileUtils::destroyInstance(); }

    void writeResource(const std::string& name, const std::string& text) const { scratch.write("res/" + name, text); }

    ScratchDir scratch;
};

}  // namespace app_test
