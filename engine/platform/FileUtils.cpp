#include "engine/platform/FileUtils.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/base/Log.h"

namespace engine {

namespace {

constexpr const char* kResourceFolder = "assets";
constexpr const char* kTempSuffix = ".tmp-XXXXXX";  // mkstemp wants exactly six X's at the end

FileUtils* g_fileUtils = nullptr;
DefaultPathLookups g_lookups;
std::string g_executableDirectory;  // looked up once

std::string withTrailingSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

/// Joins a folder and a relative name with exactly one '/' between them ("" joins to the name).
std::string joinPath(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    return withTrailingSlash(dir) + name;
}

bool isRegularFile(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool isDirectory(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

/// mkdir -p: creates every missing folder of `dir`. True when the folder exists afterwards.
bool makeDirectories(const std::string& dir) {
    if (dir.empty()) return false;
    for (size_t slash = dir.find('/', 1); slash != std::string::npos; slash = dir.find('/', slash + 1)) {
        const std::string prefix = dir.substr(0, slash);
        if (::mkdir(prefix.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    if (::mkdir(dir.c_str(), 0755) != 0 && errno != EEXIST) return false;
    return isDirectory(dir);
}

/// A drive letter ("C:") makes a name absolute on Windows-style paths even without a separator.
bool hasDrivePrefix(const std::string& name) {
    return name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]));
}

/// True when some '/'- or '\'-separated component of `name` is exactly "..".
bool hasParentComponent(const std::string& name) {
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0) return true;
        start = end + 1;
    }
    return false;
}

/// The path with every symlink, "." and ".." resolved; "" when it does not exist.
std::string canonicalPath(const std::string& path) {
    char buffer[PATH_MAX];
    return ::realpath(path.c_str(), buffer) ? std::string(buffer) : std::string();
}

/// True when the canonical `path` is the canonical `folder` or lies below it.
bool isInsideFolder(const std::string& path, const std::string& folder) {
    if (folder.empty() || path.compare(0, folder.size(), folder) != 0) return false;
    return path.size() == folder.size() || folder.back() == '/' || path[folder.size()] == '/';
}

/// The per-user data folder when nobody chose one: the platform's answer, else the XDG default.
std::string defaultWritableDirectory() {
    if (g_lookups.userDataDirectory) {
        const std::string dir = g_lookups.userDataDirectory(kApplicationName);
        if (!dir.empty()) return withTrailingSlash(dir);
    }
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return withTrailingSlash(joinPath(xdg, kApplicationName));
    }
    const char* home = std::getenv("HOME");
    return withTrailingSlash(joinPath(joinPath(home && *home ? home : ".", ".local/share"), kApplicationName));
}

/// Earlier versions kept their files one folder deeper, in <data folder>/zembrak/. Each file moves up
/// unless the data folder has its own copy already (then the newer folder wins and the old file stays).
/// A rename within one folder tree is atomic: a file is either still in the old place or in the new one.
void adoptEarlierDataFolder(const std::string& dataFolder) {
    namespace fs = std::filesystem;
    const fs::path earlier = fs::path(dataFolder) / kApplicationName;
    std::error_code error;
    if (!fs::is_directory(earlier, error)) return;
    for (const fs::directory_entry& entry : fs::directory_iterator(earlier, error)) {
        if (!entry.is_regular_file(error)) continue;
        const fs::path target = fs::path(dataFolder) / entry.path().filename();
        if (fs::exists(target, error)) {
            logVerbose("FileUtils: kept " + entry.path().string() + " (the data folder has its own)");
            continue;
        }
        if (::rename(entry.path().c_str(), target.c_str()) == 0) {
            logVerbose("FileUtils: moved " + entry.path().string() + " to " + target.string());
        } else {
            logVerbose("FileUtils: cannot move " + entry.path().string() + " to " + target.string());
        }
    }
    ::rmdir(earlier.c_str());  // only when it is empty now
}

/// The program's folder from the link the kernel keeps to it; "./" when there is none.
std::string executableDirectoryFromProc() {
    char buffer[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0) return "./";
    const std::string path(buffer, static_cast<size_t>(length));
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "./" : path.substr(0, slash + 1);
}

/// Writes all of `size` bytes, resuming after short writes and signals.
bool writeAll(int fd, const uint8_t* bytes, size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

std::string parentDirectory(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

/// The file a chain of symlinks at `path` leads to (the last link's target may not exist yet); `path`
/// itself when it is no link. Relative targets are taken from the link's own folder.
std::string symlinkTarget(std::string path) {
    for (int hops = 0; hops < 40; ++hops) {  // the kernel's own bound on a chain of links
        char buffer[PATH_MAX];
        const ssize_t length = ::readlink(path.c_str(), buffer, sizeof buffer - 1);
        if (length <= 0) return path;
        std::string next(buffer, static_cast<size_t>(length));
        if (next[0] != '/') next = joinPath(parentDirectory(path), next);
        path = next;
    }
    return path;
}

/// Past the file-size limit (ulimit -f) a write would raise SIGXFSZ, which ends the program; ignored,
/// the write fails with EFBIG and the caller reports it. Set before every write (one system call), so
/// that nothing set in between can bring the signal back.
void ignoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

/// Makes a finished rename survive a power cut; a failure here does not undo the write.
void syncDirectory(const std::string& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

/// The asset tree next to the program ("assets" beside it, as an installed game has it) or one folder
/// up (the build tree keeps the program in build/game and the assets in build/assets).
std::string defaultResourceRoot() {
    const std::string beside = executableDirectory() + kResourceFolder;
    const std::string above = executableDirectory() + "../" + kResourceFolder;
    struct stat info {};
    if (::stat(beside.c_str(), &info) != 0 && ::stat(above.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        return above;
    return beside;
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    if (!g_fileUtils) {
        g_fileUtils = new FileUtils();
        g_fileUtils->root_ = defaultResourceRoot();
    }
    return g_fileUtils;
}

void FileUtils::destroyInstance() {
    delete g_fileUtils;
    g_fileUtils = nullptr;
}

void FileUtils::setResourceRoot(const std::string& root) { root_ = root; }

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) { searchPaths_ = paths; }

void FileUtils::addSearchPath(const std::string& path) { searchPaths_.push_back(path); }

bool FileUtils::isSafeName(const std::string& name) {
    if (name.empty()) return false;
    if (name[0] == '/' || name[0] == '\\' || hasDrivePrefix(name)) return false;
    return !hasParentComponent(name);
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (!isSafeName(name)) {
        logVerbose("FileUtils: refused file name \"" + name + "\"");
        return "";
    }
    for (const std::string& folder : searchPaths_) {
        const std::string candidate = joinPath(joinPath(root_, folder), name);
        if (isRegularFile(candidate)) return acceptedMatch(name, candidate);
    }
    const std::string inRoot = joinPath(root_, name);
    if (isRegularFile(inRoot)) return acceptedMatch(name, inRoot);
    logVerbose("FileUtils: file not found: " + name);
    return "";
}

bool FileUtils::liesInsideRoots(const std::string& path) const {
    const std::string real = canonicalPath(path);
    if (real.empty()) return false;
    if (isInsideFolder(real, canonicalPath(root_))) return true;
    for (const std::string& folder : searchPaths_)
        if (isInsideFolder(real, canonicalPath(joinPath(root_, folder)))) return true;
    return false;
}

std::string FileUtils::acceptedMatch(const std::string& name, const std::string& match) const {
    if (liesInsideRoots(match)) return match;
    logVerbose("FileUtils: refused file name \"" + name + "\": " + match + " leads to " + canonicalPath(match) +
               ", outside the resource root");
    return "";
}

bool FileUtils::isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }

std::string FileUtils::getStringFromFile(const std::string& name) const {
    const std::vector<uint8_t> bytes = getDataFromFile(name);
    return std::string(bytes.begin(), bytes.end());
}

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& name) const {
    std::vector<uint8_t> bytes;
    const std::string path = fullPathForFilename(name);
    if (!path.empty()) readFileAtPath(path, bytes);
    return bytes;
}

std::string FileUtils::getWritablePath() const {
    const bool byDefault = writable_.empty();
    if (byDefault) writable_ = defaultWritableDirectory();
    if (!isDirectory(writable_) && !makeDirectories(writable_.substr(0, writable_.size() - 1))) {
        // Said without --verbose, once per folder: nothing of the player's progress can be kept there.
        const int error = errno;
        struct stat info {};
        const bool plainFile = ::stat(writable_.substr(0, writable_.size() - 1).c_str(), &info) == 0;
        const std::string why = plainFile ? "it is not a folder" : std::strerror(error);
        if (unusableWritable_ != writable_) logMessage("zembrak: cannot use the data folder " + writable_ + ": " + why);
        unusableWritable_ = writable_;
    }
    if (byDefault) adoptEarlierDataFolder(writable_);
    return writable_;
}

void FileUtils::setWritablePath(const std::string& dir) { writable_ = withTrailingSlash(dir); }

bool FileUtils::readFileAtPath(const std::string& path, std::vector<uint8_t>& out, size_t limit, bool* longer) {
    out.clear();
    if (longer) *longer = false;
    // Non-blocking: opening a FIFO for reading would otherwise wait for a writer for ever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        logVerbose("FileUtils: cannot open " + path);
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        logVerbose("FileUtils: not a regular file: " + path);
        errno = EINVAL;
        return false;
    }
    uint8_t buffer[16384];
    bool ok = true;
    while (out.size() < limit) {
        const size_t want = std::min(sizeof buffer, limit - out.size());
        const ssize_t got = ::read(fd, buffer, want);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) ok = false;
        if (got <= 0) break;
        out.insert(out.end(), buffer, buffer + got);
    }
    if (ok && longer && out.size() == limit) {
        uint8_t probe = 0;
        *longer = ::read(fd, &probe, 1) == 1;
    }
    ::close(fd);
    if (!ok) {
        logVerbose("FileUtils: cannot read " + path);
        out.clear();
    }
    return ok;
}

FileUtils::PathKind FileUtils::kindOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return PathKind::Missing;
    return S_ISREG(info.st_mode) ? PathKind::RegularFile : PathKind::Other;
}

int FileUtils::removeAtomicWriteLeftovers(const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path target(symlinkTarget(path));  // the temporary lies beside the file a link leads to
    const std::string prefix = target.filename().string() + ".tmp-";
    const size_t length = prefix.size() + 6;  // what mkstemp puts in place of the six X's
    std::error_code error;
    fs::directory_iterator entries(target.has_parent_path() ? target.parent_path() : fs::path("."), error);
    if (error) return 0;
    int removed = 0;
    for (const fs::directory_entry& entry : entries) {
        const std::string name = entry.path().filename().string();
        if (name.size() != length || name.compare(0, prefix.size(), prefix) != 0) continue;
        if (!entry.is_regular_file(error)) continue;
        if (fs::remove(entry.path(), error)) ++removed;
    }
    return removed;
}

bool FileUtils::writeFileAtomically(const std::string& path, const void* data, size_t size) {
    if (path.empty() || (!data && size > 0)) {
        errno = EINVAL;
        return false;
    }
    ignoreFileSizeSignal();
    const std::string target = symlinkTarget(path);
    if (kindOf(target) == PathKind::Other) {
        errno = EINVAL;
        return false;
    }
    std::string tempPath = target + kTempSuffix;
    const int fd = ::mkstemp(&tempPath[0]);
    if (fd < 0) return false;
    int failure = 0;  // errno of the first step that failed
    if (!writeAll(fd, static_cast<const uint8_t*>(data), size) || ::fsync(fd) != 0) failure = errno;
    if (::close(fd) != 0 && failure == 0) failure = errno;
    if (failure == 0 && ::rename(tempPath.c_str(), target.c_str()) != 0) failure = errno;
    if (failure != 0) {
        ::unlink(tempPath.c_str());
        errno = failure;  // the caller's message names the fault, not the clean-up's
        return false;
    }
    syncDirectory(parentDirectory(target));
    return true;
}

std::string executableDirectory() {
    if (g_executableDirectory.empty()) {
        if (g_lookups.executableDirectory) g_executableDirectory = withTrailingSlash(g_lookups.executableDirectory());
        if (g_executableDirectory.empty()) g_executableDirectory = executableDirectoryFromProc();
    }
    return g_executableDirectory;
}

void setDefaultPathLookups(const DefaultPathLookups& lookups) {
    g_lookups = lookups;
    g_executableDirectory.clear();
}

}  // namespace engine
