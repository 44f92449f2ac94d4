/*
 * Checks that integers set in UserDefault are written to a text file in the writable directory and
 * found again after a restart or a reload. The fixture points FileUtils at a temporary folder and
 * drops the singleton around each test, so values cannot leak from one test to the next. The file
 * holds one "key value" pair a line, sorted by key.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "support/TempDir.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"

using engine::FileUtils;
using engine::UserDefault;

namespace {

class UserDefaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir.path().empty());
        FileUtils::getInstance()->setWritablePath(dir.path());
        // An instance left from earlier could still hold values cached from another directory; the
        // next store() call makes a new one.
        UserDefault::destroyInstance();
    }
    void TearDown() override {
        UserDefault::destroyInstance();
        FileUtils::destroyInstance();
    }
    // Joined without a separator, so the folder's path must end in one.
    std::string storeFile() const { return dir.path() + "UserDefault.txt"; }
    static UserDefault* store() { return UserDefault::getInstance(); }

    TempDir dir;
};

TEST_F(UserDefaultTest, ValuesSurviveARestartOfTheStore) {
    EXPECT_EQ(store()->getIntegerForKey("savedBitcoins", -1), -1);
    store()->setIntegerForKey("savedBitcoins", 250);
    // The smallest int, written as a subtraction because 2147483648 itself does not fit an int.
    store()->setIntegerForKey("negative", -2147483647 - 1);
    store()->setIntegerForKey("savedBitcoins", 300);

    UserDefault::destroyInstance();
    EXPECT_EQ(store()->getIntegerForKey("savedBitcoins"), 300);
    EXPECT_EQ(store()->getIntegerForKey("negative"), -2147483647 - 1);
    EXPECT_EQ(store()->getIntegerForKey("absent", 7), 7);
    EXPECT_EQ(TempDir::read(storeFile()), "negative -2147483648\nsavedBitcoins 300\n");
}

TEST_F(UserDefaultTest, ASetKeepsEntriesWrittenBeforeTheStoreWasRead) {
    dir.write("UserDefault.txt", "savedBitcoins 40\n");
    // The set comes before any get, so the store has to read the file first or the rewrite would
    // lose savedBitcoins.
    store()->setIntegerForKey("other", 1);
    EXPECT_EQ(TempDir::read(storeFile()), "other 1\nsavedBitcoins 40\n");
}

TEST_F(UserDefaultTest, MalformedLinesAreSkipped) {
    // An entry counts only as two tokens whose second is entirely a number within int range. Extra
    // blanks and a CR at the end are tolerated.
    dir.write("UserDefault.txt",
              "good 5\r\n"
              "novalue\n"
              "bad x12\n"
              "three tokens 4\n"
              "huge 99999999999\n"
              "\n"
              "  spaced   -8  \n"
              "half 12abc\n");
    EXPECT_EQ(store()->getIntegerForKey("good"), 5);
    EXPECT_EQ(store()->getIntegerForKey("spaced"), -8);
    EXPECT_EQ(store()->getIntegerForKey("bad", -1), -1);
    EXPECT_EQ(store()->getIntegerForKey("huge", -1), -1);
    EXPECT_EQ(store()->getIntegerForKey("half", -1), -1);
    EXPECT_EQ(store()->getIntegerForKey("three", -1), -1);
    EXPECT_EQ(store()->getIntegerForKey("novalue", -1), -1);

    // The next write keeps only what was understood.
    store()->setIntegerForKey("good", 6);
    EXPECT_EQ(TempDir::read(storeFile()), "good 6\nspaced -8\n");
}

TEST_F(UserDefaultTest, KeysThatCannotBeWrittenAsOneTokenAreRefused) {
    for (const std::string key : {"", "two words", "tab\tkey", "line\nbreak"}) {
        // Written out, "two words 9" would be three tokens and unreadable later. The key is
        // refused in memory too, and no file is created for it.
        store()->setIntegerForKey(key, 9);
        EXPECT_EQ(store()->getIntegerForKey(key, -1), -1) << key;
    }
    EXPECT_FALSE(std::filesystem::exists(storeFile()));
    store()->reload();
    EXPECT_EQ(store()->getIntegerForKey("two", -1), -1);
    EXPECT_EQ(store()->getIntegerForKey("line", -1), -1);
}

TEST_F(UserDefaultTest, ReloadReadsTheNewWritableDirectory) {
    store()->setIntegerForKey("savedBitcoins", 1);
    TempDir other;
    other.write("UserDefault.txt", "savedBitcoins 2\n");
    FileUtils::getInstance()->setWritablePath(other.path());
    EXPECT_EQ(store()->getIntegerForKey("savedBitcoins"), 1);  // cached until reload
    store()->reload();
    EXPECT_EQ(store()->getIntegerForKey("savedBitcoins"), 2);
}

}  // namespace
