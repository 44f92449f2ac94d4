#pragma once
// File access under one resource root. Data-given names are resolved through an ordered list of
// search paths (relative folders under the root); the root itself is always searched after them.
// Names that are absolute or contain ".." are refused, so content cannot reach outside the root.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class FileUtils {
public:
    static FileUtils* getInstance();
    static void destroyInstance();

    /// The folder every name is resolved under. Default: the "assets" folder next to the program.
    void setResourceRoot(const std::string& root);
    const std::string& getResourceRoot() const { return root_; }

    /// Replaces the search paths (folders relative to the root, in order).
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

    /// True when `name` may be looked up: relative and without a ".." component.
    static bool isSafeName(const std::string& name);
    /// The full path of the first existing match, or "" when none exists or the name is refused.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;
    /// Whole file as text / bytes; empty when missing (a verbose line names the file).
    std::string getStringFromFile(const std::string& name) const;
    std::vector<uint8_t> getDataFromFile(const std::string& name) const;

    /// The writable per-application directory (created on demand), with a trailing '/'.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& dir);

    /// Reads / writes a file by its full path (no search, no refusal): for the writable directory.
    static bool readFileAtPath(const std::string& path, std::vector<uint8_t>& out);
    /// Writes through a temporary file in the same directory and renames it over the old one,
    /// so a crash in the middle never leaves a short or empty file behind.
    static bool writeFileAtomically(const std::string& path, const void* data, size_t size);

private:
    std::string root_;
    std::vector<std::string> searchPaths_;
    mutable std::string writable_;
};

/// The folder of the running program, with a trailing '/'.
std::string executableDirectory();

}  // namespace engine
