#pragma once
// File access under one resource root. Data-given names are resolved through an ordered list of
// search paths (relative folders under the root); the root itself is always searched after them.
// Names that are absolute or contain ".." are refused, and so is a match whose symlinks lead outside
// the root and the search paths (canonical paths compared), so content cannot reach outside the root.

#include <cstddef>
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
    /// The full path of the first existing match, or "" when none exists or the name is refused (a
    /// refused name or a first match that leads outside the roots: one verbose line each).
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;
    /// Whole file as text / bytes; empty when missing (a verbose line names the file).
    std::string getStringFromFile(const std::string& name) const;
    std::vector<uint8_t> getDataFromFile(const std::string& name) const;

    /// The writable per-application directory (created on demand), with a trailing '/'. The default one
    /// takes over the files of the folder that earlier versions used inside it (zembrak/zembrak/).
    std::string getWritablePath() const;
    void setWritablePath(const std::string& dir);

    /// Reads a file by its full path (no search, no refusal): for the writable directory. Only a regular
    /// file is read, and opening never blocks: a FIFO, a device or a folder fails with errno EINVAL.
    /// At most `limit` bytes are read; `longer` (when given) says whether the file holds more.
    static bool readFileAtPath(const std::string& path, std::vector<uint8_t>& out, size_t limit = SIZE_MAX,
                               bool* longer = nullptr);
    /// Writes through a temporary file in the same directory and renames it over the old one,
    /// so a crash in the middle never leaves a short or empty file behind. On failure the old file is
    /// untouched, the temporary is gone and errno says why; the caller writes the one line about it.
    /// A symlink at `path` stays: the file it leads to is the one replaced. Anything but a regular file
    /// there (a FIFO, a device, a folder) is never replaced: errno EINVAL. A write past the process's
    /// file-size limit fails with EFBIG instead of ending the program.
    static bool writeFileAtomically(const std::string& path, const void* data, size_t size);
    /// What stands at `path`, following symlinks (Missing too when it cannot be looked up: a write there
    /// then fails and says why).
    enum class PathKind { Missing, RegularFile, Other };
    static PathKind kindOf(const std::string& path);
    /// Removes the temporary files an interrupted writeFileAtomically of `path` left beside it, or beside
    /// the file a link at `path` leads to ("NAME.tmp-" and six characters); the number removed.
    static int removeAtomicWriteLeftovers(const std::string& path);

private:
    /// True when the canonical form of the existing `path` lies inside the root or a search path.
    bool liesInsideRoots(const std::string& path) const;
    /// `match` when it lies inside the roots; otherwise "" and a verbose line naming `name`.
    std::string acceptedMatch(const std::string& name, const std::string& match) const;

    std::string root_;
    std::vector<std::string> searchPaths_;
    mutable std::string writable_;
    mutable std::string unusableWritable_;  // the folder last said to be unusable
};

/// The folder of the running program, with a trailing '/'.
std::string executableDirectory();

/// The application's name: the data folder's name, and the name a platform files it under.
inline constexpr const char* kApplicationName = "zembrak";

/// Where the two default folders come from on this platform. The platform side installs its lookups at
/// start-up (see PlatformPaths.h); a lookup that is missing or answers "" leaves the fallback in force:
/// the program's folder from /proc/self/exe, the data folder $XDG_DATA_HOME/zembrak/ (or
/// ~/.local/share/zembrak/ without XDG_DATA_HOME).
struct DefaultPathLookups {
    std::string (*executableDirectory)() = nullptr;
    std::string (*userDataDirectory)(const char* application) = nullptr;
};
/// Call before the first use of the default folders: the program's folder is looked up once.
void setDefaultPathLookups(const DefaultPathLookups& lookups);

}  // namespace engine
