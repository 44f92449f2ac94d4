// The designer commands --route and --render-map, in process and as the real program.
//
// tests/data/tmx/route.tmx, layer "nodes0" (gids: 1..18 nodes, 19..21 paths, 26 a blocked path,
// the 19 at (1, 0) carries a flip bit):
//   1 19  2 19  3
//   0  0 20  0 20
//   0  0  4 26  5
//   6  0  0  0  0

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>

#include "engine/tilemap/TilemapTestSupport.h"
#include "support/TempDir.h"
#include "engine/platform/FileUtils.h"
#include "game/app/MapCommands.h"
#include "support/TestApp.h"

namespace fs = std::filesystem;

namespace {

const std::string kRouteMap = std::string(ZEMBRAK_TEST_DATA) + "/tmx/route.tmx";

struct RouteRun {
    int code = 0;
    std::string out, err;
};

RouteRun route(const std::string& layer, const std::string& from, const std::string& to,
               const std::string& file = kRouteMap) {
    std::ostringstream out, err;
    RouteRun run;
    run.code = mapcommands::runRoute({file, layer, from, to}, "", out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}

/// Runs the program; its exit code, and its standard output in `out`.
int runProgram(const std::string& arguments, std::string& out) {
    const std::string command = std::string(ZEMBRAK_BIN) + " " + arguments + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    char buffer[256];
    out.clear();
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(RouteCommand, PrintsTheNodeTilesOfTheRoute) {
    const struct {
        const char* from;
        const char* to;
        const char* expected;
    } cases[] = {
        {"0,0", "2,2", "0,0\n2,0\n2,2\n"},
        {"0,0", "4,2", "0,0\n2,0\n4,0\n4,2\n"},
        {"2,2", "4,2", "2,2\n2,0\n4,0\n4,2\n"},  // around the blocked piece at (3, 2)
        {"4,2", "0,0", "4,2\n4,0\n2,0\n0,0\n"},
        {"2,0", "2,0", "2,0\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        const RouteRun run = route("nodes0", c.from, c.to);
        EXPECT_EQ(run.code, mapcommands::kExitOk) << run.err;
        EXPECT_EQ(run.out, c.expected);
    }
}

TEST(RouteCommand, NoRouteExitsWithOneAndPrintsNothing) {
    const RouteRun run = route("nodes0", "0,0", "0,3");
    EXPECT_EQ(run.code, mapcommands::kExitNoRoute);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

TEST(RouteCommand, BadLayersTilesAndFilesAreRefusedWithOneLine) {
    const struct {
        const char* what;
        RouteRun run;
    } cases[] = {
        {"unknown layer", route("nodes9", "0,0", "2,2")},
        {"object group, not a tile layer", route("actors", "0,0", "2,2")},
        {"x past the layer", route("nodes0", "5,0", "2,2")},
        {"y past the layer", route("nodes0", "0,0", "0,4")},
        {"negative", route("nodes0", "-1,0", "2,2")},
        {"not numbers", route("nodes0", "a,b", "2,2")},
        {"one number", route("nodes0", "1", "2,2")},
        {"fraction", route("nodes0", "1.5,0", "2,2")},
        {"huge", route("nodes0", "99999999999,0", "2,2")},
        {"missing file", route("nodes0", "0,0", "2,2", "/nonexistent/map.tmx")},
        {"not a map", route("nodes0", "0,0", "2,2", std::string(ZEMBRAK_TEST_DATA) + "/tmx/props.tsx")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.run.code, mapcommands::kExitRefused);
        EXPECT_EQ(c.run.out, "");
        EXPECT_EQ(std::count(c.run.err.begin(), c.run.err.end(), '\n'), 1) << c.run.err;
    }
}

TEST(RenderMapCommand, MapReferencesStayInsideTheMapFolderUnlessARootIsGiven) {
    engine_test::TestApp app;
    ASSERT_TRUE(app.startRenderer(64, 64)) << app.error();
    const std::string dir = app.tempPath() + "maps/";
    fs::create_directories(dir + "level");
    ASSERT_TRUE(tilemaptest::savePng(dir + "tiles.png", tilemaptest::tilesetImage(1, 1, 8, 8)));
    std::ofstream(dir + "level/up.tmx")
        << "<map version=\"1.10\" orientation=\"orthogonal\" width=\"2\" height=\"1\" tilewidth=\"8\" tileheight=\"8\">"
           "<tileset firstgid=\"1\" name=\"t\" tilewidth=\"8\" tileheight=\"8\" tilecount=\"1\" columns=\"1\">"
           "<image source=\"../tiles.png\"/></tileset>"
           "<layer name=\"l\" width=\"2\" height=\"1\"><data encoding=\"csv\">1,1</data></layer></map>";
    std::string name, error;
    tilemaptest::Image image;

    // By default the map's folder is the limit: the image is refused and nothing is drawn.
    ASSERT_TRUE(mapcommands::resolveMapFile(dir + "level/up.tmx", "", name, error)) << error;
    EXPECT_EQ(name, "up.tmx");
    ASSERT_TRUE(mapcommands::renderMapPixels(name, image.rgba, image.width, image.height, error)) << error;
    EXPECT_EQ(image.width, 16);
    EXPECT_EQ(image.at(4, 4)[3], 0);

    // With the parent folder as the root the tiles are drawn.
    ASSERT_TRUE(mapcommands::resolveMapFile(dir + "level/up.tmx", dir, name, error)) << error;
    EXPECT_EQ(name, "level/up.tmx");
    ASSERT_TRUE(mapcommands::renderMapPixels(name, image.rgba, image.width, image.height, error)) << error;
    EXPECT_EQ(image.at(4, 4)[3], 255);
    EXPECT_EQ(image.at(12, 4)[0], tilemaptest::channel(0, 0));

    // A root that does not hold the map is refused.
    EXPECT_FALSE(mapcommands::resolveMapFile(dir + "level/up.tmx", dir + "level/sub", name, error));
    fs::create_directories(app.tempPath() + "elsewhere");
    EXPECT_FALSE(mapcommands::resolveMapFile(dir + "level/up.tmx", app.tempPath() + "elsewhere", name, error));
    EXPECT_FALSE(error.empty());
}

TEST(RenderMapCommand, TheProgramWritesAPngOfTheMapSizeOrRefusesWithOneLine) {
    if (!fs::exists(ZEMBRAK_BIN)) GTEST_SKIP() << "the program is not built";
    TempDir temp;
    const std::string dir = temp.path();
    ASSERT_FALSE(dir.empty());
    ASSERT_TRUE(tilemaptest::savePng(dir + "iso.png", tilemaptest::tilesetImage(2, 1, 64, 32)));
    std::ofstream(dir + "iso.tmx")
        << "<map version=\"1.10\" orientation=\"isometric\" width=\"3\" height=\"2\" tilewidth=\"64\" tileheight=\"32\">"
           "<tileset firstgid=\"1\" name=\"t\" tilewidth=\"64\" tileheight=\"32\" tilecount=\"2\" columns=\"2\">"
           "<image source=\"iso.png\"/></tileset>"
           "<layer name=\"l\" width=\"3\" height=\"2\"><data encoding=\"csv\">1,2,1,2,1,2</data></layer></map>";
    std::ofstream(dir + "big.tmx") << "<map orientation=\"orthogonal\" width=\"2000\" height=\"2\" tilewidth=\"8\" "
                                      "tileheight=\"8\"/>";
    // Within the reader's limits, but 65536 x 65536 pixels at scale 1.
    std::ofstream(dir + "huge.tmx") << "<map orientation=\"orthogonal\" width=\"1024\" height=\"1024\" tilewidth=\"64\" "
                                       "tileheight=\"64\"/>";
    std::string out;
    EXPECT_EQ(runProgram("--render-map " + dir + "iso.tmx --out " + dir + "iso-out.png", out), 0);
    tilemaptest::Image image;
    ASSERT_TRUE(tilemaptest::loadPng(dir + "iso-out.png", image));
    EXPECT_EQ(image.width, (3 + 2) * 32);
    EXPECT_EQ(image.height, (3 + 2) * 16);

    EXPECT_NE(runProgram("--render-map " + dir + "big.tmx --out " + dir + "big.png", out), 0);
    EXPECT_FALSE(fs::exists(dir + "big.png"));
    EXPECT_NE(runProgram("--render-map " + dir + "huge.tmx --out " + dir + "huge.png", out), 0);
    EXPECT_FALSE(fs::exists(dir + "huge.png"));
    EXPECT_NE(runProgram("--render-map " + dir + "none.tmx --out " + dir + "none.png", out), 0);
    // The refusal is one line on standard error.
    std::string err;
    const std::string command = std::string(ZEMBRAK_BIN) + " --render-map " + dir + "big.tmx --out " + dir +
                                "big.png 2>&1 >/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[256];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) err.append(buffer, n);
    pclose(pipe);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;

    // A map in a subfolder that shares its tileset image with the folder above.
    fs::create_directories(dir + "level");
    std::ofstream(dir + "level/up.tmx")
        << "<map version=\"1.10\" orientation=\"isometric\" width=\"1\" height=\"1\" tilewidth=\"64\" tileheight=\"32\">"
           "<tileset firstgid=\"1\" name=\"t\" tilewidth=\"64\" tileheight=\"32\" tilecount=\"2\" columns=\"2\">"
           "<image source=\"../iso.png\"/></tileset>"
           "<layer name=\"l\" width=\"1\" height=\"1\"><data encoding=\"csv\">2</data></layer></map>";
    for (bool widened : {false, true}) {
        const std::string root = widened ? " --map-root " + dir : "";
        EXPECT_EQ(runProgram("--render-map " + dir + "level/up.tmx --out " + dir + "up.png" + root, out), 0);
        ASSERT_TRUE(tilemaptest::loadPng(dir + "up.png", image));
        ASSERT_EQ(image.width, 64);
        EXPECT_EQ(image.at(32, 16)[3], widened ? 255 : 0);
    }

    EXPECT_EQ(runProgram("--route " + kRouteMap + " nodes0 0,0 2,2", out), 0);
    EXPECT_EQ(out, "0,0\n2,0\n2,2\n");
    EXPECT_EQ(runProgram("--route " + kRouteMap + " nodes0 0,0 0,3", out), 1);
    EXPECT_EQ(out, "");
}
