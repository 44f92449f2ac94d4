// Names written in data files reach only files inside the resource root and the search paths: through
// the real loaders, a name that climbs out, an absolute name and a symlink that leads outside are each
// refused with one verbose line, while symlinks that stay inside keep working.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/base/Log.h"
#include "engine/data/TmxMap.h"
#include "engine/layout/CSLoader.h"
#include "engine/render/SpriteFrame.h"
#include "support/TempDir.h"
#include "support/TestApp.h"

using namespace engine;
using engine_test::TestApp;
namespace fs = std::filesystem;

namespace {

const std::string kLayouts = std::string(ZEMBRAK_TEST_DATA) + "/layouts/";

const char* kTileset =
    "<tileset name=\"t\" tilewidth=\"32\" tileheight=\"16\" tilecount=\"1\" columns=\"1\">"
    "<image source=\"t.png\" width=\"32\" height=\"16\"/></tileset>";

std::string mapWithTileset(const std::string& source) {
    return "<map version=\"1.10\" orientation=\"isometric\" width=\"1\" height=\"1\" tilewidth=\"32\" "
           "tileheight=\"16\"><tileset firstgid=\"1\" source=\"" +
           source + "\"/><layer name=\"floor\" width=\"1\" height=\"1\"><data encoding=\"csv\">1</data></layer></map>";
}

size_t countOf(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

class ResourceRootsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(outside_.path().empty());
        CSLoader::purgeCache();
        // A complete sheet outside the root, the one place a refused name could have reached.
        fs::copy_file(kLayouts + "ui.plist", outside_.file("ui.plist"));
        fs::copy_file(kLayouts + "ui.png", outside_.file("ui.png"));
        setVerbose(true);
    }
    void TearDown() override {
        setVerbose(false);
        CSLoader::purgeCache();
    }

    /// A layout in the root whose one sprite takes "dot.png" from `sheet`.
    void writeLayoutWithSheet(const std::string& layout, const std::string& sheet) {
        app_.writeResource(layout, "<layout size=\"10,10\" sheets=\"" + sheet +
                                       "\"><sprite name=\"s\" frame=\"dot.png\"/></layout>");
    }
    /// Loads the layout; true when the sheet's frame arrived. `log` gets the verbose lines.
    bool layoutGetsItsFrame(const std::string& layout, std::string& log) {
        SpriteFrameCache::destroyInstance();
        testing::internal::CaptureStderr();
        CSLoader::createNode(layout);
        const bool found = SpriteFrameCache::getInstance()->getSpriteFrameByName("dot.png") != nullptr;
        log = testing::internal::GetCapturedStderr();
        return found;
    }
    void symlink(const std::string& target, const std::string& linkInRoot) {
        fs::create_directories(fs::path(app_.resourcePath(linkInRoot)).parent_path());
        fs::create_symlink(target, app_.resourcePath(linkInRoot));
    }

    TempDir outside_;
    TestApp app_;  // its resource root is a fresh folder
};

TEST_F(ResourceRootsTest, ALayoutsSheetNamedOutsideTheRootIsRefusedInOneLine) {
    for (const std::string& sheet : {std::string("../../etc/passwd"), std::string("../") + "ui.plist",
                                     outside_.file("ui.plist")}) {
        SCOPED_TRACE(sheet);
        writeLayoutWithSheet("escape.layout", sheet);
        CSLoader::purgeCache();
        std::string log;
        EXPECT_FALSE(layoutGetsItsFrame("escape.layout", log));
        EXPECT_EQ(countOf(log, "refused file name \"" + sheet + "\""), 1u) << log;
    }
}

TEST_F(ResourceRootsTest, ASymlinkLeadingOutsideIsRefusedAndOneStayingInsideIsFollowed) {
    fs::create_directories(app_.resourcePath("art"));
    fs::copy_file(kLayouts + "ui.plist", app_.resourcePath("art/ui.plist"));
    fs::copy_file(kLayouts + "ui.png", app_.resourcePath("art/ui.png"));
    symlink(outside_.file("ui.plist"), "out.plist");   // a file leading out
    symlink(outside_.path(), "linked");                // a folder leading out
    symlink("ui.plist", "art/alias.plist");            // a file leading to another name in the root
    symlink("../art", "sub/art");                      // a folder that climbs, but stays inside

    struct Case {
        const char* sheet;
        bool followed;
    };
    const Case cases[] = {
        {"out.plist", false}, {"linked/ui.plist", false}, {"art/alias.plist", true}, {"sub/art/ui.plist", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sheet);
        writeLayoutWithSheet("sheet.layout", c.sheet);
        CSLoader::purgeCache();
        std::string log;
        EXPECT_EQ(layoutGetsItsFrame("sheet.layout", log), c.followed) << log;
        EXPECT_EQ(countOf(log, "refused file name"), c.followed ? 0u : 1u) << log;
        if (!c.followed) {
            EXPECT_NE(log.find("outside the resource root"), std::string::npos) << log;
        }
    }
}

TEST_F(ResourceRootsTest, ATextureBehindAnOutwardSymlinkIsNotLoaded) {
    // The sheet is inside; only its image leads out.
    fs::create_directories(app_.resourcePath("art"));
    fs::copy_file(kLayouts + "ui.plist", app_.resourcePath("art/ui.plist"));
    symlink(outside_.file("ui.png"), "art/ui.png");
    writeLayoutWithSheet("image.layout", "art/ui.plist");
    std::string log;
    EXPECT_FALSE(layoutGetsItsFrame("image.layout", log));
    EXPECT_EQ(countOf(log, "refused file name \"art/ui.png\""), 1u) << log;
}

TEST_F(ResourceRootsTest, AMapsTilesetOutsideTheRootIsRefused) {
    outside_.write("t.tsx", kTileset);
    app_.writeResource("maps/t.tsx", kTileset);
    symlink(outside_.file("t.tsx"), "maps/linked.tsx");
    struct Case {
        std::string source;
        bool loads;
    };
    const Case cases[] = {{"t.tsx", true},
                          {outside_.file("t.tsx"), false},
                          {"../../" + fs::path(outside_.path()).parent_path().filename().string() + "/t.tsx", false},
                          {"linked.tsx", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        app_.writeResource("maps/a.tmx", mapWithTileset(c.source));
        testing::internal::CaptureStderr();
        TmxMap map;
        const TmxLoadResult result = map.loadFromFile("maps/a.tmx");
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(bool(result), c.loads) << result.error;
        if (c.loads) {
            ASSERT_EQ(map.tilesets().size(), 1u);
            continue;
        }
        EXPECT_TRUE(map.tilesets().empty());
        EXPECT_NE(result.error.find("tileset"), std::string::npos) << result.error;
        EXPECT_EQ(countOf(log, "\n"), c.source == "linked.tsx" ? 2u : 1u)
            << "the refusal, then the map's own failure for a symlink:\n" << log;
    }
}

TEST_F(ResourceRootsTest, ASearchPathIsARootEvenWhenItIsASymlink) {
    // A search path is chosen by the program, not by data: its folder may live anywhere.
    symlink(outside_.path(), "interfaces");
    FileUtils::getInstance()->setSearchPaths({"interfaces"});
    writeLayoutWithSheet("found.layout", "ui.plist");
    std::string log;
    EXPECT_TRUE(layoutGetsItsFrame("found.layout", log)) << log;
    // ...but a name cannot use it to reach the outside folder's parent.
    testing::internal::CaptureStderr();
    EXPECT_EQ(FileUtils::getInstance()->fullPathForFilename("interfaces/../ui.plist"), "");
    EXPECT_EQ(countOf(testing::internal::GetCapturedStderr(), "refused file name"), 1u);
}

}  // namespace
