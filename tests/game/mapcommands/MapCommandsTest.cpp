// The designer commands --route and --render-map, in process and as the real program.
//
// tests/data/tmx/route.tmx, layer "nodes0" (gids: 1..18 nodes, 19..21 paths, 26 a blocked path,
// the 19 at (1, 0) carries a flip bit):
//   1 19  2 19  3
//   0  0 20  0 20
//   0  0  4 26  5
//   6  0  0  0  0

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/tilemap/TilemapTestSupport.h"
#include "support/TempDir.h"
#include "engine/platform/FileUtils.h"
#include "game/app/MapCommands.h"
#include "support/TestApp.h"

namespace fs = std::filesystem;

namespace {

// Checks the route and map-rendering commands at two levels: direct calls into mapcommands, and
// the built program started through a shell. Route tests hand their arguments to runRoute and
// gather the exit code and both streams in a RouteRun. renderFile shows the order that pixel tests
// follow: with a renderer running, resolveMapFile turns a path into a name, and renderMapPixels
// draws that name into an Image whose pixels are then compared. Program tests read standard output
// through runProgram and load the written PNG back. Maps other than the route map are written by
// the tests themselves into scratch folders, so the expected sizes and colours can be worked out
// from the text beside them.
const std::string kRouteMap = std::string(ZEMBRAK_TEST_DATA) + "/tmx/route.tmx";

// The two streams are kept apart so that a test can demand an empty standard output from a refusal
// while standard error holds its single line.
struct RouteRun {
    int code = 0;
    std::string out, err;
};

// Runs the command in process with an empty map root, which limits the map to its own folder. The
// order is file, layer, start, end, the same as on the command line.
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
    // The arguments reach a shell unquoted, so a caller must quote characters that the shell
    // treats specially. Standard error is thrown away here; a test that needs it has to open its
    // own pipe or call the command in process.
    const std::string command = std::string(ZEMBRAK_BIN) + " " + arguments + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    // Returning before the clear leaves `out` as the caller passed it.
    if (!pipe) return -1;
    char buffer[256];
    // Callers reuse one string for several runs, so old text must go before the new output is
    // appended.
    out.clear();
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    // pclose gives a wait status, not an exit code, so it has to be unpacked. A status without a
    // normal exit becomes -1, which no real exit code (0 to 255) can equal.
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

/// Draws the map file `path` through the render command's own steps (a renderer must be running).
bool renderFile(const std::string& path, tilemaptest::Image& image, const mapcommands::RenderOptions& options = {}) {
    // The name filled in by resolveMapFile is what renderMapPixels takes, so the two calls cannot
    // be swapped. A failed resolve only returns false, while a failed draw also reports its error
    // text; callers wrap the call in ASSERT_TRUE to stop on either.
    std::string name, error;
    if (!mapcommands::resolveMapFile(path, "", name, error)) return false;
    const bool ok = mapcommands::renderMapPixels(name, image.rgba, image.width, image.height, error, options);
    EXPECT_TRUE(ok) << error;
    return ok;
}

// Compares four consecutive bytes in the order red, green, blue, alpha. The default tolerance of 0
// demands exact equality; tests with blended colours pass a small allowance for rounding.
void expectColour(const uint8_t* pixel, int r, int g, int b, int a, int tolerance = 0) {
    EXPECT_NEAR(pixel[0], r, tolerance);
    EXPECT_NEAR(pixel[1], g, tolerance);
    EXPECT_NEAR(pixel[2], b, tolerance);
    EXPECT_NEAR(pixel[3], a, tolerance);
}

// `tile` counts from 0 within the tileset image, while the maps store gids. With firstgid 1, gid 2
// is therefore tile 1 here. The pixel must also be fully opaque.
void expectTile(const uint8_t* pixel, int tile) {
    using tilemaptest::channel;
    expectColour(pixel, channel(tile, 0), channel(tile, 1), channel(tile, 2), 255);
}

}  // namespace

// The output lists node tiles only: going from 0,0 to 2,2 crosses the path tiles at (1, 0) and (2,
// 1), and neither is printed. Start and end are both included, so a route from a node to itself is
// one line. The reversed case shows that the paths can be walked both ways.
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
    // The trace names the failing pair, since the checks below are shared by the whole table.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        const RouteRun run = route("nodes0", c.from, c.to);
        EXPECT_EQ(run.code, mapcommands::kExitOk) << run.err;
        EXPECT_EQ(run.out, c.expected);
    }
}

// The tile at (0, 3) holds gid 6, a real node, but the cells above it and to its right are empty,
// so no path reaches it. This outcome has its own exit code, apart from the one for arguments that
// are refused.
TEST(RouteCommand, NoRouteExitsWithOneAndPrintsNothing) {
    const RouteRun run = route("nodes0", "0,0", "0,3");
    EXPECT_EQ(run.code, mapcommands::kExitNoRoute);
    EXPECT_EQ(run.out, "");
    // Counting line breaks pins the message to exactly one finished line without fixing its
    // wording.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

// The cases cover an empty cell, two path tiles and the blocked path, at either end of the route.
// The message must quote the gid without its flip bits: the cell at (1, 0) is stored as a much
// larger number, yet must be reported as 19.
TEST(RouteCommand, AnEndThatIsNotANodeIsNamedWithItsGid) {
    const struct {
        const char* from;
        const char* to;
        const char* expected;
    } cases[] = {
        {"1,1", "2,2", "the start tile 1,1 of layer 'nodes0' is not a node (gid 0;"},
        {"1,0", "2,2", "the start tile 1,0 of layer 'nodes0' is not a node (gid 19;"},  // flip bit dropped
        {"0,0", "3,2", "the end tile 3,2 of layer 'nodes0' is not a node (gid 26;"},
        {"0,0", "2,1", "the end tile 2,1 of layer 'nodes0' is not a node (gid 20;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        const RouteRun run = route("nodes0", c.from, c.to);
        EXPECT_EQ(run.code, mapcommands::kExitRefused);
        EXPECT_EQ(run.out, "");
        // The expected text stops just after the gid, so the rest of the sentence may change
        // without breaking this test.
        EXPECT_NE(run.err.find(c.expected), std::string::npos) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
    // Two nodes that are not joined are still "no route".
    EXPECT_NE(route("nodes0", "0,0", "0,3").err.find("no route"), std::string::npos);
}

// Builds maps/tiles.tsx with the map one folder below it, then tries three roots: none, one that
// is too narrow and one that holds both files. Unlike a lone image outside the root, which is
// merely left undrawn, an external tileset outside the root makes the command refuse the whole
// map.
TEST(MapCommands, ATilesetAboveTheMapFolderIsRefusedWithTheCure) {
    TempDir temp;
    const std::string dir = temp.path();
    fs::create_directories(dir + "maps/level");
    fs::create_directories(dir + "other");
    ASSERT_TRUE(tilemaptest::savePng(dir + "maps/tiles.png", tilemaptest::tilesetImage(2, 1, 8, 8)));
    // The stream is a temporary, so it is flushed and closed at the end of this statement. Keeping
    // it in a named variable could leave the text unwritten when the command reads the file.
    std::ofstream(dir + "maps/tiles.tsx") << "<tileset name=\"t\" tilewidth=\"8\" tileheight=\"8\" tilecount=\"2\" "
                                             "columns=\"2\"><image source=\"tiles.png\"/></tileset>";
    const std::string map = dir + "maps/level/up.tmx";
    std::ofstream(map) << "<map orientation=\"orthogonal\" width=\"2\" height=\"1\" tilewidth=\"8\" tileheight=\"8\">"
                          "<tileset firstgid=\"1\" source=\"../tiles.tsx\"/><layer name=\"nodes0\" width=\"2\" "
                          "height=\"1\"><data encoding=\"csv\">1,1</data></layer></map>";
    // Varies the root alone, so any difference between the three results comes from it. Both cells
    // of the layer hold gid 1, two nodes side by side, which makes a route that needs no path tile
    // between them.
    auto routeWithin = [&](const std::string& root) {
        std::ostringstream out, err;
        const int code = mapcommands::runRoute({map, "nodes0", "0,0", "1,0"}, root, out, err);
        return RouteRun{code, out.str(), err.str()};
    };
    const RouteRun refused = routeWithin("");
    EXPECT_EQ(refused.code, mapcommands::kExitRefused);
    // The whole text is compared because it tells the user which option cures the refusal. It
    // names the map by its file name and the tileset as the map wrote it, so the scratch folder
    // does not appear in it.
    EXPECT_EQ(refused.err, "zembrak: up.tmx: the tileset ../tiles.tsx lies outside the map's folder; pass --map-root "
                           "DIR to allow it\n");
    std::ostringstream renderErr;
    // The render command must give the same exit code and the very same message as the route
    // command, and must leave no output file behind.
    EXPECT_EQ(mapcommands::runRenderMap(map, dir + "up.png", "", "", false, renderErr), mapcommands::kExitRefused);
    EXPECT_EQ(renderErr.str(), refused.err);
    EXPECT_FALSE(fs::exists(dir + "up.png"));

    // A root that holds the map but not the tileset names itself.
    const RouteRun narrow = routeWithin(dir + "maps/level");
    EXPECT_EQ(narrow.code, mapcommands::kExitRefused);
    EXPECT_NE(narrow.err.find("lies outside " + dir + "maps/level; pass a --map-root"), std::string::npos)
        << narrow.err;

    // The maps folder holds both the map and ../tiles.tsx, so the same reference is now accepted
    // and the route is found.
    const RouteRun widened = routeWithin(dir + "maps");
    EXPECT_EQ(widened.code, mapcommands::kExitOk) << widened.err;
    EXPECT_EQ(widened.out, "0,0\n1,0\n");
}

TEST(RouteCommand, BadLayersTilesAndFilesAreRefusedWithOneLine) {
    // The runs happen while this table is being built, before the loop checks the first of them.
    // The fixture layer is 5 wide and 4 high, so x = 5 and y = 4 are the first values past its
    // edges.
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
    // Whatever the cause, the outcome has the same shape: the refusal code, an empty standard
    // output and one line on standard error.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.run.code, mapcommands::kExitRefused);
        EXPECT_EQ(c.run.out, "");
        EXPECT_EQ(std::count(c.run.err.begin(), c.run.err.end(), '\n'), 1) << c.run.err;
    }
}

// An image outside the root does not fail the drawing: renderMapPixels still returns true and
// gives a picture of the right size, with the tiles missing. The test therefore has to look at
// alpha values, not just at the return value.
TEST(RenderMapCommand, MapReferencesStayInsideTheMapFolderUnlessARootIsGiven) {
    engine_test::TestApp app;
    ASSERT_TRUE(app.startRenderer(64, 64)) << app.error();
    const std::string dir = app.tempPath() + "maps/";
    fs::create_directories(dir + "level");
    // One 8 x 8 tile is enough, because the map repeats gid 1 in both of its cells.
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
    // The name is relative to the root in force. It is plain "up.tmx" when the map's folder is the
    // root, and "level/up.tmx" once the root moves up one folder.
    EXPECT_EQ(name, "up.tmx");
    ASSERT_TRUE(mapcommands::renderMapPixels(name, image.rgba, image.width, image.height, error)) << error;
    // Two cells of 8 pixels give a width of 16 even though no tile could be drawn.
    EXPECT_EQ(image.width, 16);
    EXPECT_EQ(image.at(4, 4)[3], 0);

    // With the parent folder as the root the tiles are drawn.
    ASSERT_TRUE(mapcommands::resolveMapFile(dir + "level/up.tmx", dir, name, error)) << error;
    EXPECT_EQ(name, "level/up.tmx");
    ASSERT_TRUE(mapcommands::renderMapPixels(name, image.rgba, image.width, image.height, error)) << error;
    // The points (4, 4) and (12, 4) lie in the middle of the first and second cell, so both copies
    // of the tile are checked.
    EXPECT_EQ(image.at(4, 4)[3], 255);
    EXPECT_EQ(image.at(12, 4)[0], tilemaptest::channel(0, 0));

    // A root that does not hold the map is refused.
    EXPECT_FALSE(mapcommands::resolveMapFile(dir + "level/up.tmx", dir + "level/sub", name, error));
    fs::create_directories(app.tempPath() + "elsewhere");
    EXPECT_FALSE(mapcommands::resolveMapFile(dir + "level/up.tmx", app.tempPath() + "elsewhere", name, error));
    EXPECT_FALSE(error.empty());
}

// A legal map is drawn whole into memory: one beyond 4096 x 4096 pixels (64 MiB of RGBA) is refused
// before any pixel buffer is made, with its size and the limit named; one just at the limit is drawn.
TEST(RenderMapCommand, AMapBeyondTheSizeLimitIsRefusedBeforeItsPixelsAreMade) {
    engine_test::TestApp app;
    // The size given here does not bound the picture: maps far larger than 64 x 64 are drawn
    // below.
    ASSERT_TRUE(app.startRenderer(64, 64)) << app.error();
    // The limit is on the area, not on a side. 512 x 512 tiles are 4096 x 4096 pixels, and 1024 x
    // 256 tiles are 8192 x 2048, the same 16,777,216 pixels, so both are drawn. One more column or
    // row, 4104 x 4096 or 8192 x 2056, goes over.
    const struct {
        int width, height;  // in 8 x 8 tiles
        bool drawn;
    } cases[] = {{512, 512, true}, {513, 512, false}, {1024, 256, true}, {1024, 257, false}};
    for (const auto& c : cases) {
        const std::string name = "map" + std::to_string(c.width) + "x" + std::to_string(c.height) + ".tmx";
        // The map has no tileset and no layer, so its declared size alone decides the outcome. It
        // is written as a resource, which lets renderMapPixels take the name without a
        // resolveMapFile call.
        app.writeResource(name, "<map orientation=\"orthogonal\" width=\"" + std::to_string(c.width) +
                                    "\" height=\"" + std::to_string(c.height) +
                                    "\" tilewidth=\"8\" tileheight=\"8\"/>");
        // A fresh image for each case; otherwise the pixels of an earlier drawn map would still be
        // there when emptiness is checked below.
        tilemaptest::Image image;
        std::string error;
        EXPECT_EQ(mapcommands::renderMapPixels(name, image.rgba, image.width, image.height, error), c.drawn)
            << name << ": " << error;
        if (c.drawn) {
            // Four bytes per pixel: for 512 x 512 tiles this is 4096 * 4096 * 4 = 67,108,864
            // bytes, exactly 64 MiB.
            EXPECT_EQ(image.rgba.size(), size_t(c.width) * 8 * size_t(c.height) * 8 * 4) << name;
        } else {
            EXPECT_TRUE(image.rgba.empty()) << name;
            // The size is reported in pixels, not tiles, for example "4104 x 4096" for the map of
            // 513 x 512 tiles.
            EXPECT_NE(error.find(std::to_string(c.width * 8) + " x " + std::to_string(c.height * 8)), std::string::npos)
                << error;
            EXPECT_NE(error.find("64 MiB"), std::string::npos) << error;
        }
    }
}

// Covers what the in-process tests cannot: option parsing, the exit codes seen by a shell, and the
// PNG file itself. A refused map must leave no file at the output path.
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
    // This is 16000 x 16 pixels, about 1 MB of RGBA and far below 64 MiB, yet the program is
    // expected to refuse it. The total size is therefore not the only limit that applies.
    std::ofstream(dir + "big.tmx") << "<map orientation=\"orthogonal\" width=\"2000\" height=\"2\" tilewidth=\"8\" "
                                      "tileheight=\"8\"/>";
    // Within the reader's limits, but 65536 x 65536 pixels at scale 1.
    std::ofstream(dir + "huge.tmx") << "<map orientation=\"orthogonal\" width=\"1024\" height=\"1024\" tilewidth=\"64\" "
                                       "tileheight=\"64\"/>";
    std::string out;
    EXPECT_EQ(runProgram("--render-map " + dir + "iso.tmx --out " + dir + "iso-out.png", out), 0);
    tilemaptest::Image image;
    ASSERT_TRUE(tilemaptest::loadPng(dir + "iso-out.png", image));
    // An isometric map is (width + height) half tiles wide and as many half tiles high: 5 * 32 =
    // 160 by 5 * 16 = 80 pixels.
    EXPECT_EQ(image.width, (3 + 2) * 32);
    EXPECT_EQ(image.height, (3 + 2) * 16);

    EXPECT_NE(runProgram("--render-map " + dir + "big.tmx --out " + dir + "big.png", out), 0);
    EXPECT_FALSE(fs::exists(dir + "big.png"));
    EXPECT_NE(runProgram("--render-map " + dir + "huge.tmx --out " + dir + "huge.png", out), 0);
    EXPECT_FALSE(fs::exists(dir + "huge.png"));
    EXPECT_NE(runProgram("--render-map " + dir + "none.tmx --out " + dir + "none.png", out), 0);
    // The refusal is one line on standard error.
    std::string err;
    // The order of the redirections matters: standard error is first pointed at the pipe, then
    // standard output is dropped. Written the other way round, both would end in /dev/null and the
    // pipe would stay empty.
    const std::string command = std::string(ZEMBRAK_BIN) + " --render-map " + dir + "big.tmx --out " + dir +
                                "big.png 2>&1 >/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[256];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) err.append(buffer, n);
    // The exit status is not needed here, since the same refusal was already checked through
    // runProgram above.
    pclose(pipe);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;

    // A map in a subfolder that shares its tileset image with the folder above.
    fs::create_directories(dir + "level");
    std::ofstream(dir + "level/up.tmx")
        << "<map version=\"1.10\" orientation=\"isometric\" width=\"1\" height=\"1\" tilewidth=\"64\" tileheight=\"32\">"
           "<tileset firstgid=\"1\" name=\"t\" tilewidth=\"64\" tileheight=\"32\" tilecount=\"2\" columns=\"2\">"
           "<image source=\"../iso.png\"/></tileset>"
           "<layer name=\"l\" width=\"1\" height=\"1\"><data encoding=\"csv\">2</data></layer></map>";
    // Both passes must exit with 0, because an undrawn image is only a warning. The difference
    // shows in the pixel at the centre of the single 64 x 32 diamond: transparent without the root
    // option, opaque with it.
    for (bool widened : {false, true}) {
        const std::string root = widened ? " --map-root " + dir : "";
        EXPECT_EQ(runProgram("--render-map " + dir + "level/up.tmx --out " + dir + "up.png" + root, out), 0);
        ASSERT_TRUE(tilemaptest::loadPng(dir + "up.png", image));
        ASSERT_EQ(image.width, 64);
        EXPECT_EQ(image.at(32, 16)[3], widened ? 255 : 0);
    }

    // The map's own image is drawn and the image above it is named, with the cure.
    std::ostringstream warned;
    // Called in process because runProgram discards standard error. No TestApp is started in this
    // test, unlike in those that call renderMapPixels directly.
    EXPECT_EQ(mapcommands::runRenderMap(dir + "level/up.tmx", dir + "up.png", "", "", false, warned), 0);
    EXPECT_EQ(warned.str(), "zembrak: warning: up.tmx: the image ../iso.png lies outside the map's folder and is "
                            "not drawn; pass --map-root DIR to allow it\n");

    // --background and --objects reach the command; a colour that is not one is refused.
    std::ofstream(dir + "object.tmx")
        << "<map orientation=\"isometric\" width=\"1\" height=\"1\" tilewidth=\"64\" tileheight=\"32\">"
           "<tileset firstgid=\"1\" name=\"t\" tilewidth=\"64\" tileheight=\"32\" tilecount=\"2\" columns=\"2\">"
           "<image source=\"iso.png\"/></tileset>"
           "<objectgroup name=\"o\"><object id=\"1\" gid=\"2\" x=\"32\" y=\"32\"/></objectgroup></map>";
    // The object's x and y of 32 are one tile height along each axis, which projects to the bottom
    // centre of the map, (32, 32). Its image therefore fills the whole 64 x 32 picture. The centre
    // shows tile 1 when objects are asked for, and the background 102030 otherwise.
    for (bool objects : {false, true}) {
        EXPECT_EQ(runProgram("--render-map " + dir + "object.tmx --out " + dir + "object.png --background 102030" +
                                 (objects ? " --objects" : ""),
                             out),
                  0);
        ASSERT_TRUE(tilemaptest::loadPng(dir + "object.png", image));
        ASSERT_EQ(image.width, 64);
        if (objects)
            expectTile(image.at(32, 16), 1);
        else
            expectColour(image.at(32, 16), 0x10, 0x20, 0x30, 255);
    }
    // The single quotes keep the shell from treating "#1020" as the start of a comment, so the
    // malformed colour really arrives at the program. Four digits are neither the six nor the
    // eight digit form.
    EXPECT_EQ(runProgram("--render-map " + dir + "iso.tmx --out " + dir + "bad.png --background '#1020'", out), 2);
    EXPECT_FALSE(fs::exists(dir + "bad.png"));

    // The exit codes are written as plain numbers here, since those are what a calling script
    // sees: 0 for a route, 1 for none.
    EXPECT_EQ(runProgram("--route " + kRouteMap + " nodes0 0,0 2,2", out), 0);
    EXPECT_EQ(out, "0,0\n2,0\n2,2\n");
    EXPECT_EQ(runProgram("--route " + kRouteMap + " nodes0 0,0 0,3", out), 1);
    EXPECT_EQ(out, "");
}

// Looks for hairline gaps between neighbouring diamonds by counting pixels inside the patch that
// are not opaque. The tiles come from the level tileset in the assets folder, so this checks the
// artwork together with the renderer.
TEST(RenderMapCommand, GeneratedFloorTilesCloseTheirLayerWithoutSeams) {
    engine_test::TestApp app;
    ASSERT_TRUE(app.startRenderer(64, 64)) << app.error();
    const std::string built = std::string(ZEMBRAK_ASSETS) + "/levels/SD/maps/tilesets/";
    const std::string dir = app.tempPath() + "patch/";
    fs::create_directories(dir);
    // The tileset and its image are copied beside the generated maps, because renderFile resolves
    // with an empty root and would otherwise find them outside the map's folder.
    for (const char* file : {"network.tsx", "network.png"}) fs::copy_file(built + file, dir + file);
    // Each floor decoration of the level tileset (gids 35..50) as a 3 x 3 patch of 128 x 64 diamonds.
    for (int gid = 35; gid <= 50; ++gid) {
        SCOPED_TRACE("gid " + std::to_string(gid));
        std::string csv;
        // The comma goes before each entry except the first, giving nine equal gids such as
        // "35,35,...,35".
        for (int i = 0; i < 9; ++i) csv += (i ? "," : "") + std::to_string(gid);
        const std::string map = dir + "patch" + std::to_string(gid) + ".tmx";
        std::ofstream(map) << "<map orientation=\"isometric\" width=\"3\" height=\"3\" tilewidth=\"128\" "
                              "tileheight=\"64\"><tileset firstgid=\"1\" source=\"network.tsx\"/>"
                              "<layer name=\"Layer 0\" width=\"3\" height=\"3\"><data encoding=\"csv\">"
                           << csv << "</data></layer></map>";
        tilemaptest::Image image;
        ASSERT_TRUE(renderFile(map, image));
        // Three by three diamonds measure (3 + 3) * 64 = 384 by (3 + 3) * 32 = 192 pixels.
        ASSERT_EQ(image.width, 384);
        ASSERT_EQ(image.height, 192);
        // Every pixel whose centre lies inside the patch's outline belongs to one of its tiles. A
        // seam leaves alpha near 0 (a gap) or about 190 (two half-covered edges); the software
        // renderer's blending leaves 253 where a glow lies over a neighbour's opaque floor.
        constexpr int kOpaque = 250;
        // Counting first and checking once gives a single failure per gid, with the extent of the
        // seam, instead of one message per pixel.
        int seamPixels = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                // Distances from the centre (192, 96) are scaled so that the outline is where dx +
                // dy equals 1. The corner pixel (0, 0) gives about 0.997 + 0.995 and is skipped,
                // while (192, 96) gives about 0.003 + 0.005 and is tested. The added 0.5 moves
                // from the pixel's corner to its centre.
                const float dx = std::fabs(x + 0.5f - 192.f) / 192.f, dy = std::fabs(y + 0.5f - 96.f) / 96.f;
                if (dx + dy < 1.f && image.at(x, y)[3] < kOpaque) ++seamPixels;
            }
        EXPECT_EQ(seamPixels, 0);
    }
}

TEST(RenderMapCommand, ColoursAreReadInTiledsForms) {
    // In the eight digit form alpha comes first in the text but last in Color4B. "#10203g" and
    // "#+10203" have the right length, so it is their characters that must be rejected, including
    // a sign that a general number parser might accept.
    const struct {
        const char* text;
        bool ok;
        engine::Color4B colour;
    } cases[] = {
        {"#102030", true, {0x10, 0x20, 0x30, 255}},
        {"#80FFa0c1", true, {0xff, 0xa0, 0xc1, 0x80}},  // alpha first, either case
        {"102030", true, {0x10, 0x20, 0x30, 255}},      // the shell eats an unquoted '#...'
        {"#00000000", true, {0, 0, 0, 0}},
        {"", false, {}},
        {"#", false, {}},
        {"#12345", false, {}},
        {"#1234567", false, {}},
        {"#1020304050", false, {}},
        {"#10203g", false, {}},
        {"red", false, {}},
        {"#+10203", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts from values that no accepted case expects, so a parser that returned true without
        // writing the colour would fail the comparison.
        engine::Color4B colour(1, 2, 3, 4);
        EXPECT_EQ(mapcommands::parseColor(c.text, colour), c.ok);
        // After a refusal the content of `colour` is not checked, so the table leaves it blank for
        // those cases.
        if (c.ok) {
            EXPECT_EQ(colour, c.colour);
        }
    }
}

// One row holds an opaque tile, a half transparent tile and an empty cell, sampled at x = 4, 12
// and 20. It is drawn with no background, an opaque one and a see-through one.
TEST(RenderMapCommand, TheBackgroundShowsThroughEmptyAndSeeThroughTiles) {
    engine_test::TestApp app;
    ASSERT_TRUE(app.startRenderer(64, 64)) << app.error();
    const std::string dir = app.tempPath() + "bg/";
    fs::create_directories(dir);
    // Tile 0 opaque, tile 1 at alpha 128; the third cell is empty.
    tilemaptest::Image tiles = tilemaptest::tilesetImage(2, 1, 8, 8);
    // The image is 16 pixels wide and tile 1 covers columns 8 to 15. Offset 3 of each four-byte
    // pixel is alpha; the colour bytes stay as they were. The first byte changed is (0 * 16 + 8) *
    // 4 + 3 = 35.
    for (int y = 0; y < 8; ++y)
        for (int x = 8; x < 16; ++x) tiles.rgba[(size_t(y) * 16 + size_t(x)) * 4 + 3] = 128;
    ASSERT_TRUE(tilemaptest::savePng(dir + "tiles.png", tiles));
    std::ofstream(dir + "bg.tmx")
        << "<map orientation=\"orthogonal\" width=\"3\" height=\"1\" tilewidth=\"8\" tileheight=\"8\">"
           "<tileset firstgid=\"1\" name=\"t\" tilewidth=\"8\" tileheight=\"8\" tilecount=\"2\" columns=\"2\">"
           "<image source=\"tiles.png\"/></tileset>"
           "<layer name=\"l\" width=\"3\" height=\"1\"><data encoding=\"csv\">1,2,0</data></layer></map>";
    const int r = tilemaptest::channel(1, 0), g = tilemaptest::channel(1, 1), b = tilemaptest::channel(1, 2);
    const double a = 128.0 / 255.0;

    tilemaptest::Image image;
    ASSERT_TRUE(renderFile(dir + "bg.tmx", image));  // transparent by default
    expectColour(image.at(20, 4), 0, 0, 0, 0);
    // Without a background the tile's own alpha must survive in the output instead of being
    // flattened.
    EXPECT_NEAR(image.at(12, 4)[3], 128, 1);

    mapcommands::RenderOptions options;
    options.background = engine::Color4B(0x10, 0x20, 0x30, 255);
    ASSERT_TRUE(renderFile(dir + "bg.tmx", image, options));
    expectTile(image.at(4, 4), 0);
    // Ordinary blending: the tile's colour times a, plus the background times 1 - a, with 0.5
    // added so that the cast rounds. With a about 0.502, the red background of 16 contributes
    // about 8.
    expectColour(image.at(12, 4), int(r * a + 0x10 * (1 - a) + 0.5), int(g * a + 0x20 * (1 - a) + 0.5),
                 int(b * a + 0x30 * (1 - a) + 0.5), 255, 2);
    expectColour(image.at(20, 4), 0x10, 0x20, 0x30, 255);

    // A see-through background stays see-through where nothing covers it.
    options.background = engine::Color4B(255, 0, 0, 128);
    ASSERT_TRUE(renderFile(dir + "bg.tmx", image, options));
    expectTile(image.at(4, 4), 0);
    // The background has the same alpha as the tile, so what shows through it is a * (1 - a),
    // about 0.25, and the combined alpha is about 0.752, or 192 of 255. The colour sums are
    // divided by that alpha because the picture holds colours that are not multiplied by alpha.
    // The background is pure red, so only the red term includes it.
    const double under = a * (1 - a), alpha = a + under;
    expectColour(image.at(12, 4), int((r * a + 255 * under) / alpha + 0.5), int(g * a / alpha + 0.5),
                 int(b * a / alpha + 0.5), int(alpha * 255 + 0.5), 3);
    expectColour(image.at(20, 4), 255, 0, 0, 128, 1);
}

// Draws one map of each orientation and samples single pixels. The top-left pixel of a tile image
// is white, which reveals position, stretching and mirroring that the tile's plain colour would
// hide.
TEST(RenderMapCommand, TileObjectsAreDrawnWhereTiledShowsThem) {
    engine_test::TestApp app;
    ASSERT_TRUE(app.startRenderer(64, 64)) << app.error();
    const std::string dir = app.tempPath() + "objects/";
    fs::create_directories(dir);
    ASSERT_TRUE(tilemaptest::savePng(dir + "ortho.png", tilemaptest::tilesetImage(4, 1, 8, 8)));
    ASSERT_TRUE(tilemaptest::savePng(dir + "iso.png", tilemaptest::tilesetImage(2, 1, 16, 8)));
    // Orthogonal: an image's bottom-left corner on the object's x / y, stretched to the object's
    // size, mirrored by the flip bit; the layer of tile 0 lies under the objects.
    std::ofstream(dir + "ortho.tmx")
        << "<map orientation=\"orthogonal\" width=\"4\" height=\"3\" tilewidth=\"8\" tileheight=\"8\">"
           "<tileset firstgid=\"1\" name=\"t\" tilewidth=\"8\" tileheight=\"8\" tilecount=\"4\" columns=\"4\">"
           "<image source=\"ortho.png\"/></tileset>"
           "<layer name=\"l\" width=\"4\" height=\"3\"><data encoding=\"csv\">1,1,1,1,1,1,1,1,1,1,1,1</data></layer>"
           "<objectgroup name=\"things\">"
           "<object id=\"1\" gid=\"2\" x=\"0\" y=\"16\" width=\"8\" height=\"8\"/>"
           "<object id=\"2\" gid=\"3\" x=\"16\" y=\"24\" width=\"16\" height=\"8\"/>"
           "<object id=\"3\" gid=\"2147483652\" x=\"16\" y=\"8\" width=\"8\" height=\"8\"/>"
           "<object id=\"4\" gid=\"4\" x=\"0\" y=\"24\" width=\"8\" height=\"8\" visible=\"0\"/>"
           "<object id=\"5\" name=\"no tile\" x=\"8\" y=\"8\" width=\"8\" height=\"8\"/>"
           "</objectgroup>"
           "<objectgroup name=\"hidden\" visible=\"0\"><object id=\"6\" gid=\"4\" x=\"24\" y=\"8\"/></objectgroup>"
           "</map>";
    // Isometric: object x / y count tile heights along the map's axes; the image's bottom centre sits
    // on the projected point, or the corner the tileset's "objectalignment" names.
    std::ofstream(dir + "iso.tmx")
        << "<map orientation=\"isometric\" width=\"4\" height=\"4\" tilewidth=\"16\" tileheight=\"8\">"
           "<tileset firstgid=\"1\" name=\"t\" tilewidth=\"16\" tileheight=\"8\" tilecount=\"2\" columns=\"2\">"
           "<image source=\"iso.png\"/></tileset>"
           "<tileset firstgid=\"3\" name=\"u\" tilewidth=\"16\" tileheight=\"8\" tilecount=\"2\" columns=\"2\" "
           "objectalignment=\"topleft\"><image source=\"iso.png\"/></tileset>"
           "<objectgroup name=\"things\">"
           "<object id=\"1\" gid=\"2\" x=\"16\" y=\"16\" width=\"16\" height=\"8\"/>"
           "<object id=\"2\" gid=\"3\" x=\"0\" y=\"32\" width=\"16\" height=\"8\"/>"
           "</objectgroup></map>";
    // Objects have to be asked for: the default options draw tile layers alone.
    mapcommands::RenderOptions withObjects;
    withObjects.objects = true;
    tilemaptest::Image image;

    ASSERT_TRUE(renderFile(dir + "ortho.tmx", image));
    // The three points lie inside objects 1, 2 and 3, so finding tile 0 there shows that the
    // objects were left out.
    for (const auto& [x, y] : {std::pair<int, int>{4, 12}, {20, 20}, {20, 4}}) expectTile(image.at(x, y), 0);

    ASSERT_TRUE(renderFile(dir + "ortho.tmx", image, withObjects));
    // An object's y is its bottom edge: object 1 at y 16 with height 8 covers rows 8 to 15. Object
    // 2 is stretched from 8 to 16 pixels, so its white pixel covers columns 16 and 17 and ends
    // before 18. The gid 2147483652 is 2^31 + 4, that is gid 4 with the horizontal flip bit, so
    // tile 3 shows its white pixel at column 23.
    const struct {
        int x, y, tile;
        bool white;  // the image's top-left pixel
    } ortho[] = {
        {4, 12, 1, false}, {0, 8, 1, true},                      // object 1
        {18, 20, 2, false}, {30, 20, 2, false}, {17, 16, 2, true}, {18, 16, 2, false},  // twice as wide
        {20, 4, 3, false}, {23, 0, 3, true},                     // mirrored: the white pixel on the right
        {4, 20, 0, false},                                       // hidden object
        {12, 4, 0, false},                                       // no tile
        {28, 4, 0, false},                                       // hidden group
    };
    for (const auto& p : ortho) {
        SCOPED_TRACE("orthogonal " + std::to_string(p.x) + "," + std::to_string(p.y));
        if (p.white)
            expectColour(image.at(p.x, p.y), 255, 255, 255, 255);
        else
            expectTile(image.at(p.x, p.y), p.tile);
    }

    ASSERT_TRUE(renderFile(dir + "iso.tmx", image, withObjects));
    // The isometric size is (4 + 4) * 8 = 64 by (4 + 4) * 4 = 32 pixels.
    ASSERT_EQ(image.width, 64);
    ASSERT_EQ(image.height, 32);
    // Object 1 at map tile (2, 2): the point (32, 16), so its image spans x 24..39, y 8..15.
    expectTile(image.at(32, 12), 1);
    expectColour(image.at(24, 8), 255, 255, 255, 255);
    // Columns 23 and 40 are the first ones outside the image on either side, so a shift of one
    // pixel would be noticed.
    EXPECT_EQ(image.at(23, 12)[3], 0);
    EXPECT_EQ(image.at(40, 12)[3], 0);
    // Object 2 at map tile (0, 4): the point (0, 16) is its image's top-left corner.
    expectTile(image.at(8, 20), 0);
    expectColour(image.at(0, 16), 255, 255, 255, 255);
    // This point would be covered if the image stood on its anchor instead of hanging from it, so
    // a transparent pixel confirms the "topleft" alignment.
    EXPECT_EQ(image.at(8, 12)[3], 0);
}
