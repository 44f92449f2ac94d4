#pragma once
// A throw-away resource root and writable directory for the profile and string-table tests.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/platform/FileUtils.h"
#include "support/TempDir.h"

namespace app_test {

namespace fs = std::filesystem;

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

    TempDir scratch;
};

}  // namespace app_test
