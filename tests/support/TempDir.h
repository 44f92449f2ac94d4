#pragma once
// A scratch directory made with mkdtemp and removed with everything in it when the test ends.

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <cstdint>
#include <string>
#include <vector>

class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zembrak-test-XXXXXX").string();
        if (::mkdtemp(&pattern[0])) path_ = pattern + "/";
    }
    ~TempDir() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    /// The directory with a trailing '/'; empty when it could not be made.
    const std::string& path() const { return path_; }

    /// Writes `content` to path()/relative, making the folders on the way.
    std::string write(const std::string& relative, const std::string& content) const {
        const std::filesystem::path file = std::filesystem::path(path_) / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
        return file.string();
    }

    /// path()/relative.
    std::string file(const std::string& relative) const { return path_ + relative; }
    /// The bytes of path()/relative (empty when it cannot be read).
    std::vector<uint8_t> readBytes(const std::string& relative) const {
        std::ifstream in(file(relative), std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    static std::string read(const std::string& fullPath) {
        std::ifstream in(fullPath, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::string path_;
};
