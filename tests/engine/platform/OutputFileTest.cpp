// Files written for the user report a full disk instead of leaving an empty file behind.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/OutputFile.h"
#include "engine/render/ImageWriter.h"
#include "support/TempDir.h"

namespace {

// Checks output by reading it back from a temporary folder, and checks failures by the exact
// system error text. The first test drives one file object through open, write, flush and close;
// the second uses the one-call writers, which report through a string. The full-device part of
// each test comes last, so a machine without that device has already run the other checks when it
// skips.
constexpr const char* kFullDevice = "/dev/full";  // every write to it fails with ENOSPC

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(OutputFile, WritesWhatItIsGivenAndSaysWhenTheDiskIsFull) {
    TempDir dir;
    engine::OutputFile good;
    ASSERT_TRUE(good.open(dir.file("out.txt")));
    good.write("12 avatar-tile 6,3 floor 0\n");
    good.flush();
    // The explicit length keeps the zero byte, at which a plain C string would end: 27 bytes of
    // text plus these 2 make the 29 compared below.
    good.write(std::string("\0b", 2));
    EXPECT_TRUE(good.close());
    EXPECT_EQ(contents(dir.file("out.txt")), std::string("12 avatar-tile 6,3 floor 0\n\0b", 29));

    if (!std::filesystem::exists(kFullDevice)) GTEST_SKIP() << "no " << kFullDevice;
    // A small write only fills the buffer: the fault shows at the flush, or at the close without one.
    for (bool flushEach : {true, false}) {
        engine::OutputFile full;
        ASSERT_TRUE(full.open(kFullDevice));
        full.write("1 frame\n");
        if (flushEach) full.flush();
        EXPECT_EQ(full.failed(), flushEach);
        EXPECT_FALSE(full.close());
        EXPECT_EQ(full.error(), "No space left on device");
    }
}

TEST(OutputFile, AFileThatCannotBeOpenedOrWrittenGivesItsReason) {
    TempDir dir;
    std::string why;
    EXPECT_FALSE(engine::writeWholeFile(dir.file("no-such-folder/out.txt"), "x", 1, why));
    EXPECT_EQ(why, "No such file or directory");
    EXPECT_FALSE(engine::writeWholeFile(dir.path(), "x", 1, why));  // a folder
    EXPECT_EQ(why, "Is a directory");

    // Four bytes a pixel for a 3 x 2 image, 24 in all.
    const std::vector<uint8_t> pixels(4 * 3 * 2, 0x80);
    ASSERT_TRUE(engine::writePng(dir.file("a.png"), pixels.data(), 3, 2));
    const std::string png = contents(dir.file("a.png"));
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png.compare(0, 8, "\x89PNG\r\n\x1a\n"), 0);
    std::vector<uint8_t> encoded;
    ASSERT_TRUE(engine::encodePng(pixels.data(), 3, 2, encoded));
    EXPECT_EQ(std::string(encoded.begin(), encoded.end()), png);
    if (!std::filesystem::exists(kFullDevice)) GTEST_SKIP() << "no " << kFullDevice;
    // Clears the folder's message left from above, so the text checked next must come from this
    // call.
    why.clear();
    EXPECT_FALSE(engine::writePng(kFullDevice, pixels.data(), 3, 2, &why));
    EXPECT_EQ(why, "No space left on device");
}

}  // namespace
