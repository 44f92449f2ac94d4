/*
 * Exercises file lookup, reading, the writable data folder and atomic writing on real files below
 * a temporary folder. The fixture sets up a resource root with two search paths, and lookup tests
 * place files there and ask for them by relative name. The atomic-write tests work beside that
 * root with full paths, then list the folder to see what a write left behind. The FileUtils
 * singleton is shared state: teardown destroys it, so paths set by one test do not reach the next.
 * Messages are checked by capturing stderr around the calls.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "support/TempDir.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/PlatformPaths.h"

using engine::FileUtils;

namespace {

class FileUtilsTest : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body. Without the check, an empty path would
    // turn `root` into a folder of that name in the current directory.
    void SetUp() override {
        ASSERT_FALSE(dir.path().empty());
        root = dir.path() + "root";
        std::filesystem::create_directories(root);
        files()->setResourceRoot(root);
        files()->setSearchPaths({"first", "second"});
    }
    // The verbose flag lives outside the singleton, so destroying FileUtils would not reset it.
    // Doing it here also covers a test that leaves early through an ASSERT.
    void TearDown() override {
        engine::setVerbose(false);
        FileUtils::destroyInstance();
    }
    // Asks for the instance on each call instead of keeping a pointer, because the default-folder
    // test destroys the singleton midway and a kept pointer would dangle.
    static FileUtils* files() { return FileUtils::getInstance(); }

    /// Names of everything left in a folder, to catch stray temporary files.
    static std::vector<std::string> entriesOf(const std::string& folder) {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
        // A directory iterator gives entries in no set order; sorting lets tests compare with a
        // literal list. The listing is not recursive, so a subfolder counts as one name.
        std::sort(names.begin(), names.end());
        return names;
    }

    // The path ends in a slash, so names are appended directly. `root` has none, so a slash is
    // added when something is appended to it.
    TempDir dir;
    std::string root;
};

// All three files share one relative name, and removing the current winner reveals the next in
// line. The same name is asked for again after each removal, so a lookup that kept serving its
// earlier answer would fail.
TEST_F(FileUtilsTest, SearchPathsComeInOrderAndTheRootLast) {
    const std::string inFirst = dir.write("root/first/data/a.xml", "first");
    const std::string inSecond = dir.write("root/second/data/a.xml", "second");
    const std::string inRoot = dir.write("root/data/a.xml", "root");

    EXPECT_EQ(files()->fullPathForFilename("data/a.xml"), inFirst);
    EXPECT_EQ(files()->getStringFromFile("data/a.xml"), "first");

    std::filesystem::remove(inFirst);
    EXPECT_EQ(files()->fullPathForFilename("data/a.xml"), inSecond);

    std::filesystem::remove(inSecond);
    EXPECT_EQ(files()->fullPathForFilename("data/a.xml"), inRoot);

    // A later search path added at run time comes after the earlier ones but still before the root.
    files()->addSearchPath("third/");
    // The copies in `first` and `second` are gone by now, but the one in the root still exists;
    // getting this file shows that the root stays last. The path was added with a trailing slash
    // and the result still has just one.
    const std::string inThird = dir.write("root/third/data/a.xml", "third");
    EXPECT_EQ(files()->fullPathForFilename("data/a.xml"), inThird);
}

// The folder sits in the earlier search path, so a lookup that tested only for existence would
// return it instead of the file in `second`.
TEST_F(FileUtilsTest, AFolderWithTheNameIsNotAMatch) {
    std::filesystem::create_directories(root + "/first/b.png");
    const std::string inSecond = dir.write("root/second/b.png", "png");
    EXPECT_EQ(files()->fullPathForFilename("b.png"), inSecond);
}

TEST_F(FileUtilsTest, EscapingNamesAreRefusedAndHarmlessOnesAccepted) {
    struct Case {
        const char* name;
        bool safe;
    };
    // A ".." part is refused wherever it stands and with either slash, even in "a/../b", which
    // would resolve inside. The part must be exactly "..", so "..a", "a.." and "..." pass. A
    // letter before a colon is refused like a drive, while the digit in "1:x" is not.
    const Case cases[] = {
        {"", false},           {"/etc/passwd", false}, {"\\x", false},       {"C:\\x", false},
        {"c:x", false},        {"..", false},          {"../x", false},      {"a/../b", false},
        {"a/..", false},       {"..\\x", false},       {"a\\..\\b", false},  {"a/b/../../..", false},
        {"./x", true},         {"a/./b", true},        {"..a", true},        {"a..", true},
        {"a/..b/c", true},     {"...", true},          {"sounds/x.wav", true}, {"1:x", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FileUtils::isSafeName(c.name), c.safe) << '"' << c.name << '"';
    }
}

TEST_F(FileUtilsTest, ARefusedNameNeverReachesAFileOutsideTheRoot) {
    // The file really exists one level above the root, so the empty results below come from
    // refusal and not from a missing file. Joined unchecked, "../secret.txt" would reach it from
    // the root and "../../secret.txt" from `first`.
    const std::string outside = dir.write("secret.txt", "secret");
    dir.write("root/first/x.txt", "x");

    EXPECT_EQ(files()->fullPathForFilename("../secret.txt"), "");
    EXPECT_EQ(files()->fullPathForFilename("../../secret.txt"), "");
    EXPECT_EQ(files()->fullPathForFilename(outside), "");
    EXPECT_FALSE(files()->isFileExist("first/../../secret.txt"));
    EXPECT_TRUE(files()->getDataFromFile("../secret.txt").empty());
    EXPECT_EQ(files()->getStringFromFile(outside), "");
    // A "./" prefix stays inside and resolves.
    EXPECT_EQ(files()->getStringFromFile("./x.txt"), "x");
}

TEST_F(FileUtilsTest, MissingAndRefusedFilesGiveEmptyResultsAndAVerboseLine) {
    engine::setVerbose(true);
    testing::internal::CaptureStderr();
    EXPECT_EQ(files()->fullPathForFilename("levels/none.tmx"), "");
    EXPECT_FALSE(files()->isFileExist("levels/none.tmx"));
    EXPECT_TRUE(files()->getDataFromFile("levels/none.tmx").empty());
    EXPECT_EQ(files()->getStringFromFile("../up.xml"), "");
    const std::string log = testing::internal::GetCapturedStderr();
    // Looks only for the file names, so the wording of the messages can change without breaking
    // the test.
    EXPECT_NE(log.find("levels/none.tmx"), std::string::npos) << log;
    EXPECT_NE(log.find("../up.xml"), std::string::npos) << log;

    // Quiet by default.
    engine::setVerbose(false);
    // Fetching the captured text ended the first capture, so a second one is needed. Here the
    // output must be wholly empty.
    testing::internal::CaptureStderr();
    files()->getStringFromFile("levels/none.tmx");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(FileUtilsTest, BinaryDataComesBackByteForByte) {
    // The explicit length is needed: without it the string would end at the leading zero byte and
    // be empty. The bytes also include 0xff and a CR LF pair, which a text-mode read could alter
    // on some platforms.
    const std::string bytes("\x00\x01\xff\r\n\x00z", 7);
    dir.write("root/blob.bin", bytes);
    const std::vector<uint8_t> data = files()->getDataFromFile("blob.bin");
    EXPECT_EQ(std::string(data.begin(), data.end()), bytes);
    EXPECT_EQ(files()->getStringFromFile("blob.bin"), bytes);
}

// Neither `profile` nor `nested` exists beforehand, so two levels have to be created.
TEST_F(FileUtilsTest, WritablePathIsCreatedOnDemandWithATrailingSlash) {
    const std::string wanted = dir.path() + "profile/nested";
    files()->setWritablePath(wanted);
    EXPECT_EQ(files()->getWritablePath(), wanted + "/");
    EXPECT_TRUE(std::filesystem::is_directory(wanted));
}

/// XDG_DATA_HOME pointed at a folder for the test's length.
class DataHome {
public:
    explicit DataHome(const std::string& dir) {
        // The value is copied because setenv may invalidate the pointer getenv returned. The flag
        // tells a variable that was set but empty from one that was not set, so the destructor can
        // restore either state.
        if (const char* old = std::getenv("XDG_DATA_HOME")) saved_ = old, hadOne_ = true;
        ::setenv("XDG_DATA_HOME", dir.c_str(), 1);
    }
    ~DataHome() {
        if (hadOne_) ::setenv("XDG_DATA_HOME", saved_.c_str(), 1);
        else ::unsetenv("XDG_DATA_HOME");
        // Lookups installed during the test are process-wide, so they are cleared here, even when
        // an ASSERT returns early.
        engine::setDefaultPathLookups({});
    }

private:
    std::string saved_;
    bool hadOne_ = false;
};

// Nothing of the player's progress can be kept in a data folder that cannot be made: that is said
// without --verbose, once per folder, naming the folder and why.
TEST_F(FileUtilsTest, AnUnusableDataFolderIsSaidOnceWithoutVerbose) {
    std::ofstream(dir.path() + "plain") << "a file, not a folder";
    // Three ways to fail: the path is itself a file, its parent is a file, and one name of 300
    // characters exceeds the usual limit of 255. The last two reasons are the system's own error
    // texts.
    const struct {
        std::string folder, why;
    } cases[] = {
        {dir.path() + "plain", "it is not a folder"},
        {dir.path() + "plain/below", "Not a directory"},
        {dir.path() + std::string(300, 'x'), "File name too long"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        files()->setWritablePath(c.folder);
        testing::internal::CaptureStderr();
        // Two calls against an exact comparison with one line: a repeated message would fail the
        // test.
        files()->getWritablePath();
        files()->getWritablePath();
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(said, "zembrak: cannot use the data folder " + c.folder + "/: " + c.why + "\n");
    }
}

TEST_F(FileUtilsTest, TheDefaultDataFolderNamesTheGameOnceAndTakesOverTheDoubledOne) {
    // Both ways to the folder: the fallback without lookups, and SDL's preference path.
    for (const bool withSdl : {false, true}) {
        SCOPED_TRACE(withSdl ? "SDL's lookups" : "fallback");
        // Each pass gets its own home, so files moved in the first cannot affect the second.
        const std::string home = dir.path() + (withSdl ? "sdl" : "plain");
        DataHome dataHome(home);
        if (withSdl) engine::installPlatformPaths();
        else engine::setDefaultPathLookups({});
        dir.write((withSdl ? "sdl" : "plain") + std::string("/zembrak/zembrak/zembrak.bin"), "old progress");
        dir.write((withSdl ? "sdl" : "plain") + std::string("/zembrak/zembrak/settings.txt"), "old settings");
        dir.write((withSdl ? "sdl" : "plain") + std::string("/zembrak/settings.txt"), "newer settings");
        // SetUp already created an instance with its own settings; a new one has to work out the
        // default folder under the changed environment.
        FileUtils::destroyInstance();

        const std::string folder = home + "/zembrak/";
        // This call performs the move, so it must come before the files are read.
        EXPECT_EQ(files()->getWritablePath(), folder);
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(FileUtils::readFileAtPath(folder + "zembrak.bin", bytes)) << "the save moves up";
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "old progress");
        ASSERT_TRUE(FileUtils::readFileAtPath(folder + "settings.txt", bytes));
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "newer settings") << "a file already there wins";
        // The old settings could not move because newer ones were in place, so they stay behind
        // and keep the doubled folder alive.
        EXPECT_EQ(entriesOf(folder + "zembrak"), std::vector<std::string>{"settings.txt"});

        // Once nothing is left to move, the old folder goes.
        std::filesystem::remove(folder + "zembrak/settings.txt");
        FileUtils::destroyInstance();
        EXPECT_EQ(files()->getWritablePath(), folder);
        EXPECT_FALSE(std::filesystem::exists(folder + "zembrak"));
        FileUtils::destroyInstance();
    }
}

TEST_F(FileUtilsTest, AtomicWriteReplacesTheContentAndLeavesNoTemporaryFile) {
    const std::string target = dir.path() + "zembrak.bin";
    const std::string first = "old progress, longer than the new one";
    ASSERT_TRUE(FileUtils::writeFileAtomically(target, first.data(), first.size()));
    EXPECT_EQ(TempDir::read(target), first);

    // At 8 bytes against 37, a write in place without truncation would leave a tail of the old
    // text. The explicit length carries the zero byte in the middle.
    const std::string second("new\0data", 8);
    ASSERT_TRUE(FileUtils::writeFileAtomically(target, second.data(), second.size()));
    EXPECT_EQ(TempDir::read(target), second);

    std::vector<uint8_t> readBack;
    ASSERT_TRUE(FileUtils::readFileAtPath(target, readBack));
    EXPECT_EQ(std::string(readBack.begin(), readBack.end()), second);

    // A null pointer with size 0 is a valid write that leaves an empty file, not a failure.
    ASSERT_TRUE(FileUtils::writeFileAtomically(target, nullptr, 0));
    EXPECT_EQ(TempDir::read(target), "");
    EXPECT_EQ(entriesOf(dir.path()), (std::vector<std::string>{"root", "zembrak.bin"}));
}

TEST_F(FileUtilsTest, AFailedAtomicWriteKeepsTheOldFileAndRemovesTheTemporary) {
    // The rename cannot replace a non-empty folder: the write fails after the temporary was written.
    const std::string blocked = dir.path() + "blocked";
    dir.write("blocked/keep.txt", "kept");
    EXPECT_FALSE(FileUtils::writeFileAtomically(blocked, "abc", 3));
    EXPECT_EQ(TempDir::read(blocked + "/keep.txt"), "kept");
    EXPECT_EQ(entriesOf(dir.path()), (std::vector<std::string>{"blocked", "root"}));

    // Here the parent folder is missing, so the write fails before a temporary file can exist.
    EXPECT_FALSE(FileUtils::writeFileAtomically(dir.path() + "no/such/dir/file", "abc", 3));
    std::vector<uint8_t> none;
    EXPECT_FALSE(FileUtils::readFileAtPath(dir.path() + "no/such/file", none));
    EXPECT_TRUE(none.empty());
}

// A write killed half way leaves "NAME.tmp-" and six characters beside the file: those go, nothing else.
TEST_F(FileUtilsTest, LeftoversOfInterruptedWritesAreRemovedAndNothingElse) {
    const std::string target = dir.path() + "zembrak.bin";
    for (const char* name : {"zembrak.bin", "zembrak.bin.tmp-a1B2c3", "zembrak.bin.tmp-XXXXXX", "zembrak.bin.tmp-short",
                             "zembrak.bin.tmp-toolong7", "other.bin.tmp-a1B2c3", "zembrak.bin.bak"})
        dir.write(name, "x");
    // "folder" has six characters, so this name fits the pattern and only its being a folder
    // spares it. Of the files, a1B2c3 and XXXXXX match; "short" has five characters and "toolong7"
    // eight.
    std::filesystem::create_directories(dir.path() + "zembrak.bin.tmp-folder");  // a folder is never touched
    EXPECT_EQ(FileUtils::removeAtomicWriteLeftovers(target), 2);
    EXPECT_EQ(entriesOf(dir.path()),
              (std::vector<std::string>{"other.bin.tmp-a1B2c3", "root", "zembrak.bin", "zembrak.bin.bak",
                                        "zembrak.bin.tmp-folder", "zembrak.bin.tmp-short",
                                        "zembrak.bin.tmp-toolong7"}));
    // A missing parent folder counts as nothing to remove, not as an error.
    EXPECT_EQ(FileUtils::removeAtomicWriteLeftovers(dir.path() + "no/such/dir/file"), 0);
}

}  // namespace
