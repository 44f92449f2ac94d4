// The reader of the asset list: sections, ranges, and the errors it reports for lines it cannot use.

#include <gtest/gtest.h>

#include "AssetList.h"

namespace {

TEST(AssetListTest, ExpandsRangesAndKeepsNamesAsWritten) {
    const AssetList list = parseAssetList(
        "# a comment\n"
        "[sheet interfaces/SD/FX.plist]\n"
        "  fxActorsShadow.png  \n"
        "fxCubeSpin%i.png 1..3\n"
        "\n"
        "[sheet interfaces/SD/skin%i.plist 1..2]\n"
        "idle%i.png 9..10\n"
        "[music]\n"
        "music/Logic bomb.mp3\n"
        "[layouts]\n"
        "level%i_%i.csb 1..2\n");
    EXPECT_TRUE(list.errors.empty());
    ASSERT_EQ(list.sheets.size(), 3u);
    EXPECT_EQ(list.sheets[0].plist, "interfaces/SD/FX.plist");
    EXPECT_EQ(list.sheets[0].frames,
              (std::vector<std::string>{"fxActorsShadow.png", "fxCubeSpin1.png", "fxCubeSpin2.png", "fxCubeSpin3.png"}));
    // A sheet range asks for the same frames in every sheet it names.
    EXPECT_EQ(list.sheets[1].plist, "interfaces/SD/skin1.plist");
    EXPECT_EQ(list.sheets[2].plist, "interfaces/SD/skin2.plist");
    EXPECT_EQ(list.sheets[2].frames, (std::vector<std::string>{"idle9.png", "idle10.png"}));
    EXPECT_EQ(list.files.at("music"), (std::vector<std::string>{"music/Logic bomb.mp3"}));
    // Every %i of a name takes the same number.
    EXPECT_EQ(list.files.at("layouts"), (std::vector<std::string>{"level1_1.csb", "level2_2.csb"}));
}

TEST(AssetListTest, LayoutsCarryTheChildrenAndAnimationsListedBelowThem) {
    const AssetList list = parseAssetList(
        "[layouts]\n"
        "interfaces/SD/fxLoot.layout\n"
        "child   lootTimer%i 1..3\n"
        "animation animInit\n"
        "child particleAppear\n"
        "interfaces/SD/fxSkin%i.layout 1..2\n"
        "animation animLoop\n"
        "[fonts]\n"
        "fonts/code.ttf\n");
    EXPECT_TRUE(list.errors.empty());
    ASSERT_EQ(list.layouts.size(), 3u);
    EXPECT_EQ(list.layouts[0].file, "interfaces/SD/fxLoot.layout");
    EXPECT_EQ(list.layouts[0].children,
              (std::vector<std::string>{"lootTimer1", "lootTimer2", "lootTimer3", "particleAppear"}));
    EXPECT_EQ(list.layouts[0].animations, (std::vector<std::string>{"animInit"}));
    // A range of files: the names below it are required in each.
    for (size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(list.layouts[i].file, "interfaces/SD/fxSkin" + std::to_string(i) + ".layout");
        EXPECT_TRUE(list.layouts[i].children.empty());
        EXPECT_EQ(list.layouts[i].animations, (std::vector<std::string>{"animLoop"}));
    }
    // The files themselves are checked like any other listed file.
    EXPECT_EQ(list.files.at("layouts"), (std::vector<std::string>{"interfaces/SD/fxLoot.layout",
                                                                  "interfaces/SD/fxSkin1.layout",
                                                                  "interfaces/SD/fxSkin2.layout"}));
    EXPECT_EQ(list.files.at("fonts"), (std::vector<std::string>{"fonts/code.ttf"}));
}

TEST(AssetListTest, LayoutNamesNeedAFileAboveThemInTheirSection) {
    const AssetList list = parseAssetList(
        "[layouts]\n"
        "child orphan\n"                 // 2: no file yet
        "interfaces/SD/a.layout\n"
        "animation\n"                    // 4: names nothing
        "[layouts]\n"
        "animation animLoop\n"           // 6: a new section starts without a file
        "interfaces/SD/b.layout\n"
        "child nodeA\n");
    ASSERT_EQ(list.errors.size(), 3u);
    const int lines[] = {2, 4, 6};
    for (size_t i = 0; i < list.errors.size(); ++i) {
        EXPECT_EQ(list.errors[i].rfind("line " + std::to_string(lines[i]) + ":", 0), 0u) << list.errors[i];
    }
    ASSERT_EQ(list.layouts.size(), 2u);
    EXPECT_TRUE(list.layouts[0].children.empty());
    EXPECT_TRUE(list.layouts[0].animations.empty());
    EXPECT_EQ(list.layouts[1].children, (std::vector<std::string>{"nodeA"}));
}

TEST(AssetListTest, ReportsEveryBadLineWithItsNumber) {
    const AssetList list = parseAssetList(
        "orphan.png\n"                 // 1: before any section
        "[sounds]\n"
        "sound%i.wav\n"                // 3: pattern without range
        "sound%i.wav 5..2\n"           // 4: reversed
        "sound%i.wav 1..x\n"           // 5: not a number
        "sound%i.wav 1..20000\n"       // 6: too long
        "[sheet]\n"                    // 7: no path
        "[sounds extra]\n"             // 8: arguments
        "[broken\n"                    // 9: no closing bracket
        "[fonts]\n"
        "fonts/code.ttf\n");
    ASSERT_EQ(list.errors.size(), 8u);
    const int lines[] = {1, 3, 4, 5, 6, 7, 8, 9};
    for (size_t i = 0; i < list.errors.size(); ++i) {
        EXPECT_EQ(list.errors[i].rfind("line " + std::to_string(lines[i]) + ":", 0), 0u) << list.errors[i];
    }
    EXPECT_TRUE(list.files.at("sounds").empty());
    EXPECT_EQ(list.files.at("fonts"), (std::vector<std::string>{"fonts/code.ttf"}));
}

}  // namespace
