// The save file under fault: a saving process killed at any moment leaves the previous complete save or
// the next one, never a short or mixed file; a save that cannot be written (a full disk, a folder
// without write rights, a file-size limit) keeps the old file, leaves no temporary behind, says so once
// in one stderr line and one notice to the player, and the game goes on. The savers are children forked from the test that run the game's own save code:
// starting a program per kill costs 15 ms here (seventy shared libraries), a fork well under one.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "game/core/PlayerNotice.h"
#include "game/core/UserProfile.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

constexpr int kKills = 1000;
// The kill lands this long after the saver said it is ready, at most: a few saves' worth, so kills
// fall before the first save, inside saves and between them.
constexpr int kMaxKillDelayMicros = 4000;
constexpr int32_t kOldValue = 5;        // what the save holds before a faulted save
constexpr int32_t kFaultedValue = 777;  // what a faulted save tries to write
constexpr uid_t kNobody = 65534;
constexpr size_t kLastLevelOffset = save_file::kLevelsOffset + sizeof(LEVEL_DATA) * (profile_limits::kLevelRecords - 1);

int32_t readInt32(const std::vector<uint8_t>& bytes, size_t offset) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | bytes[offset + size_t(i)];
    return static_cast<int32_t>(value);
}

struct Child {
    pid_t pid = -1;
    int out = -1;  // the child's stdout
};

/// Forks a child that runs `body` with its stdout on a pipe (and its stderr in `errFile` unless "") and
/// ends with what `body` returns, skipping the test program's exit handlers.
Child startChild(const std::function<int()>& body, const std::string& errFile = "") {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return {};
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipeFds[1], STDOUT_FILENO);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        if (!errFile.empty()) {
            const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
            if (err >= 0) ::dup2(err, STDERR_FILENO);
        }
        const int code = body();
        std::fflush(nullptr);
        ::_exit(code);
    }
    ::close(pipeFds[1]);
    return {pid, pipeFds[0]};
}

void say(const char* line) {
    std::fputs(line, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

/// The profile in `dir`, loaded as the game loads it (an interrupted save's temporary goes first).
UserProfile* loadProfile(const std::string& dir) {
    engine::FileUtils::getInstance()->setWritablePath(dir);
    UserProfile* profile = UserProfile::getInstance();
    profile->load();
    return profile;
}

/// Save N carries N in the bitcoins and in the last level record: a file mixed from two saves shows.
void setMark(UserProfile* profile, int32_t value) {
    profile->header().bitcoins = value;
    profile->levelData()[profile_limits::kLevelRecords - 1].pack = value;
}

/// Loads the save in `dir`, says "ready", then saves one higher each time until it is killed.
int saveUntilKilled(const std::string& dir) {
    UserProfile* profile = loadProfile(dir);
    say("ready");
    for (int32_t next = profile->header().bitcoins + 1;; ++next) {
        setMark(profile, next);
        profile->save();
    }
}

/// Two saves of kFaultedValue without --verbose, then "played on" and the notices the player was shown:
/// only the first failure of a run is said.
int saveTwice(UserProfile* profile) {
    setMark(profile, kFaultedValue);
    profile->save();
    profile->save();
    say("played on");
    for (const std::string& notice : player_notice::posted()) say(notice.c_str());
    return 0;
}

/// Files may grow to `limit` bytes at most, as on a full disk (or under ulimit -f): the game's own
/// save code must keep SIGXFSZ from ending the saver, so that the write fails with EFBIG.
int saveOnAFullDisk(const std::string& dir, rlim_t limit) {
    UserProfile* profile = loadProfile(dir);
    ::signal(SIGXFSZ, SIG_DFL);
    const struct rlimit cap = {limit, limit};
    if (::setrlimit(RLIMIT_FSIZE, &cap) != 0) return 3;
    return saveTwice(profile);
}

/// Saves without the right to write into `dir`; root, who writes into any folder, gives its rights up.
int saveWithoutWriteRights(const std::string& dir) {
    if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) return 3;
    return saveTwice(loadProfile(dir));
}

/// Everything the child writes on stdout until it ends or closes it.
std::string readAll(int fd) {
    std::string text;
    char buffer[256];
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) != 0;) {
        if (got < 0) {
            if (errno == EINTR) continue;
            break;
        }
        text.append(buffer, size_t(got));
    }
    return text;
}

/// Reads the child's stdout up to its first newline.
std::string readLine(int fd) {
    std::string line;
    char c = 0;
    while (::read(fd, &c, 1) == 1 && c != '\n') line += c;
    return line;
}

int waitForExit(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> entriesOf(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

class SaveUnderFaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(scratch_.path().empty());
        fs::create_directories(dataDir_);
    }
    void TearDown() override {
        UserProfile::destroyInstance();
        engine::FileUtils::destroyInstance();
    }

    /// A complete save holding kOldValue, written by the game's save code in this process.
    std::vector<uint8_t> writeOldSave() {
        engine::FileUtils::getInstance()->setWritablePath(dataDir_);
        UserProfile* profile = UserProfile::getInstance();
        profile->load();
        profile->header().bitcoins = kOldValue;
        profile->save();
        UserProfile::destroyInstance();
        return scratch_.readBytes("data/" + std::string(save_file::kFileName));
    }

    /// Runs faulted saves over the save `old`: the file stays, nothing else is left, one stderr line
    /// (without --verbose) gives `reason`, the player is shown `notice` once, and the program carries on.
    void expectFaultedSaveKeepsTheOldFile(const std::function<int()>& save, const std::vector<uint8_t>& old,
                                          const std::string& reason, const std::string& notice) {
        ASSERT_EQ(old.size(), save_file::kSize);
        const std::string errFile = scratch_.file("stderr.txt");
        const Child child = startChild(save, errFile);
        ASSERT_GT(child.pid, 0);
        const std::string out = readAll(child.out);
        ::close(child.out);
        EXPECT_EQ(waitForExit(child.pid), 0);
        EXPECT_EQ(out, "played on\n" + notice + "\n") << "play goes on after the failed save, said once";

        EXPECT_EQ(scratch_.readBytes("data/" + std::string(save_file::kFileName)), old);
        EXPECT_EQ(entriesOf(dataDir_), std::vector<std::string>{save_file::kFileName}) << "no temporary left";
        const std::vector<std::string> lines = linesOf(TempDir::read(errFile));
        ASSERT_EQ(lines.size(), 1u) << TempDir::read(errFile);
        EXPECT_NE(lines[0].find(dataDir_ + save_file::kFileName), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(reason), std::string::npos) << lines[0];
    }

    TempDir scratch_;
    std::string dataDir_ = scratch_.file("data/");
};

TEST_F(SaveUnderFaultTest, AKilledSaveLeavesAWholeSaveEveryTime) {
    std::mt19937 random(20240611u);
    std::uniform_int_distribution<int> delay(0, kMaxKillDelayMicros);
    const std::string save = dataDir_ + save_file::kFileName;
    int32_t last = 0;
    int killedMidSave = 0;  // kills that left a temporary beside the save
    for (int kill = 0; kill < kKills; ++kill) {
        const Child child = startChild([this] { return saveUntilKilled(dataDir_); });
        ASSERT_GT(child.pid, 0);
        ASSERT_EQ(readLine(child.out), "ready");
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ::kill(child.pid, SIGKILL);
        ::close(child.out);
        ASSERT_EQ(waitForExit(child.pid), -1) << "the saver ended before it was killed";

        if (!fs::exists(save)) {
            ASSERT_EQ(last, 0) << "kill " << kill << ": a save existed and is gone";
            continue;
        }
        const std::vector<uint8_t> bytes = scratch_.readBytes("data/" + std::string(save_file::kFileName));
        ASSERT_EQ(bytes.size(), save_file::kSize) << "kill " << kill;
        const int32_t value = readInt32(bytes, offsetof(PROFILE_HEADER, bitcoins));
        ASSERT_EQ(readInt32(bytes, kLastLevelOffset), value) << "kill " << kill << ": one save's start, another's end";
        ASSERT_GE(value, last) << "kill " << kill << ": an older save came back";
        last = value;
        const size_t entries = entriesOf(dataDir_).size();
        ASSERT_LE(entries, 2u) << "kill " << kill << ": the next start removes the killed save's temporary";
        if (entries == 2) ++killedMidSave;
    }
    EXPECT_GT(last, kKills / 10) << "the savers saved";
    EXPECT_GT(killedMidSave, 0) << "some kills landed inside a save";
    std::printf("%d kills, %d inside a save, %d saves completed\n", kKills, killedMidSave, last);
}

TEST_F(SaveUnderFaultTest, AFullDiskKeepsTheOldSave) {
    // Room for less than one save: the temporary cannot be written whole.
    const std::vector<uint8_t> old = writeOldSave();
    expectFaultedSaveKeepsTheOldFile([this] { return saveOnAFullDisk(dataDir_, save_file::kSize / 2); }, old,
                                     "File too large",
                                     "Progress cannot be saved: the file size limit is reached in " +
                                         save_notice::shownFolder(dataDir_ + save_file::kFileName));
}

TEST_F(SaveUnderFaultTest, AFolderWithoutWriteRightsKeepsTheOldSave) {
    // The saver gives up root's rights, so the folders on the way must let others through.
    fs::permissions(scratch_.path(), fs::perms::owner_all | fs::perms::others_exec | fs::perms::group_exec);
    const std::vector<uint8_t> old = writeOldSave();
    fs::permissions(dataDir_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                  fs::perms::others_exec | fs::perms::group_read | fs::perms::group_exec);
    expectFaultedSaveKeepsTheOldFile([this] { return saveWithoutWriteRights(dataDir_); }, old, "Permission denied",
                                     "Progress cannot be saved: permission denied in " +
                                         save_notice::shownFolder(dataDir_ + save_file::kFileName));
    fs::permissions(dataDir_, fs::perms::owner_all);
}

}  // namespace
