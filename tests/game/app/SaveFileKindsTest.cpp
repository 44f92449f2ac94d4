// What stands at the save's place is not always a file the game wrote: a FIFO, a link to a device or to
// a file elsewhere, a save padded to gigabytes, a folder that cannot be used, a damaged file. Loading
// never waits and never reads more than a profile; saving writes through a link and never replaces
// what is not a regular file; the player is told once per run, in English or Spanish, and plays on.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "game/core/LocalizationManager.h"
#include "game/core/PlayerNotice.h"
#include "game/core/UserProfile.h"

namespace {

namespace fs = std::filesystem;

class SaveFileKindsTest : public app_test::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        UserProfile::destroyInstance();
        UserProfile::resetRunNotices();
        player_notice::reset();
        engine::setVerbose(false);
        profile = UserProfile::getInstance();
    }
    void TearDown() override {
        UserProfile::destroyInstance();
        UserProfile::resetRunNotices();
        player_notice::reset();
        LocalizationManager::destroyInstance();
        engine::setDeviceLanguageOverride("");
        engine::AudioEngine::destroyInstance();
        AppFixture::TearDown();
    }

    std::string savePath() const { return scratch.file("save/zembrak.bin"); }
    /// A profile with 500 bitcoins saved at the save's place; its bytes.
    std::vector<uint8_t> goodSave() {
        profile->load();
        profile->addBitcoins(500);
        profile->save();
        return scratch.readBytes("save/zembrak.bin");
    }
    UserProfile* reloaded() {
        UserProfile::destroyInstance();
        profile = UserProfile::getInstance();
        profile->load();
        return profile;
    }

    UserProfile* profile = nullptr;
};

bool isFifo(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
}

TEST_F(SaveFileKindsTest, AFifoAtTheSavesPlaceIsNeitherWaitedOnNorReplaced) {
    ASSERT_EQ(::mkfifo(savePath().c_str(), 0644), 0);
    profile->load();  // opening it blocking would wait here for a writer for ever
    EXPECT_EQ(profile->header().levelCount, 1) << "a new profile";

    profile->addBitcoins(100);
    profile->save();
    EXPECT_TRUE(isFifo(savePath())) << "the FIFO is left as it is";
    ASSERT_EQ(player_notice::posted().size(), 1u);
    EXPECT_EQ(player_notice::posted()[0],
              "Progress cannot be saved: the save is not a regular file in " + save_notice::shownFolder(savePath()));
    EXPECT_EQ(profile->header().bitcoins, 100) << "play goes on with the profile in memory";
}

TEST_F(SaveFileKindsTest, ALinkToADeviceIsReadAsNothingAndNeverWrittenThrough) {
    fs::create_symlink("/dev/zero", savePath());
    profile->load();  // read whole, an endless device would never end
    EXPECT_EQ(profile->header().levelCount, 1);

    profile->save();
    EXPECT_TRUE(fs::is_symlink(savePath()));
    EXPECT_TRUE(fs::is_character_file("/dev/zero"));
    ASSERT_EQ(player_notice::posted().size(), 1u);
    EXPECT_NE(player_notice::posted()[0].find("not a regular file"), std::string::npos);
}

// The link stays a link: the file it leads to (existing, or not yet made) takes the save, and the
// temporary a killed save left beside that file goes at the next load.
TEST_F(SaveFileKindsTest, ALinkedSaveIsWrittenThroughItsLink) {
    for (const std::string target : {"elsewhere/kept.bin", "elsewhere/new.bin"}) {
        SCOPED_TRACE(target);
        fs::create_directories(scratch.file("save/elsewhere"));
        if (target == "elsewhere/kept.bin") std::ofstream(scratch.file("save/" + target)) << "old";
        fs::remove(savePath());
        fs::create_symlink(target, savePath());  // relative to the link's folder

        const std::string leftover = scratch.file("save/" + target + ".tmp-k9Zq2W");  // of a save killed half way
        std::ofstream(leftover) << "half a save";
        profile->load();
        EXPECT_FALSE(fs::exists(leftover));
        profile->addBitcoins(700);
        profile->save();
        EXPECT_TRUE(fs::is_symlink(savePath()));
        EXPECT_EQ(fs::file_size(scratch.file("save/" + target)), save_file::kSize);
        EXPECT_EQ(reloaded()->header().bitcoins, 700);
    }
    EXPECT_TRUE(player_notice::posted().empty());
}

TEST_F(SaveFileKindsTest, ASavePaddedToGigabytesLoadsItsProfileFromItsFirstBlocks) {
    goodSave();
    fs::resize_file(savePath(), uintmax_t(20) << 30);  // sparse: no disk space is taken
    EXPECT_EQ(reloaded()->header().bitcoins, 500);
    profile->save();
    EXPECT_EQ(fs::file_size(savePath()), save_file::kSize);
}

// Only the first failure of a run is said, on stderr without --verbose and on screen; a save that
// succeeds later says nothing, nor does a failure after it.
TEST_F(SaveFileKindsTest, TheFirstFailedSaveOfARunIsSaidOnceInThePlayersLanguage) {
    const std::string table = std::string(ZEMBRAK_ASSETS) + "/strings/general_SP.json";
    std::ifstream in(table, std::ios::binary);
    writeResource("general_SP.json", std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    engine::setDeviceLanguageOverride("es");
    LocalizationManager::destroyInstance();
    std::ofstream(scratch.file("plain")) << "a file where the data folder should be";
    const std::string unusable = scratch.file("plain/zembrak/");
    profile->load();

    engine::FileUtils::getInstance()->setWritablePath(unusable);
    testing::internal::CaptureStderr();
    profile->save();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("cannot use the data folder " + unusable), std::string::npos) << said;
    EXPECT_NE(said.find("Could not write the save file " + unusable + "zembrak.bin"), std::string::npos) << said;
    ASSERT_EQ(player_notice::posted().size(), 1u);
    EXPECT_EQ(player_notice::posted()[0], "No se puede guardar el progreso: la carpeta de datos no se puede usar en " +
                                              save_notice::shownFolder(unusable + "zembrak.bin"));

    engine::FileUtils::getInstance()->setWritablePath(scratch.file("save"));
    testing::internal::CaptureStderr();
    profile->save();
    engine::FileUtils::getInstance()->setWritablePath(unusable);
    profile->save();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(player_notice::posted().size(), 1u);
    EXPECT_TRUE(fs::exists(savePath())) << "the save that could be written was";
}

TEST_F(SaveFileKindsTest, ADamagedSaveIsKeptAsideAndSaidOnce) {
    std::vector<uint8_t> garbage(save_file::kSize);
    for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = uint8_t(i * 7919 % 251);
    scratch.write("save/zembrak.bin", std::string(garbage.begin(), garbage.end()));
    testing::internal::CaptureStderr();
    profile->load();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("is damaged"), std::string::npos) << said;
    EXPECT_EQ(scratch.readBytes("save/zembrak.bin.damaged"), garbage) << "kept as it was";
    EXPECT_FALSE(fs::exists(savePath()));
    EXPECT_EQ(profile->header().levelCount, 1) << "a new profile";
    ASSERT_EQ(player_notice::posted().size(), 1u);
    EXPECT_EQ(player_notice::posted()[0],
              "The save file was damaged: a new profile starts (the old one is kept as zembrak.bin.damaged)");

    profile->save();
    reloaded();
    EXPECT_EQ(player_notice::posted().size(), 1u) << "the new profile loads without a word";
}

}  // namespace
