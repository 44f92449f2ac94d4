// Tiled's own example maps, drawn by the render command and by Tiled's tmxrasterizer, must match.
// The examples are read from the Tiled package at test time (Debian gzips some of them: they are
// unpacked into a scratch folder first); nothing of them is kept in the repository.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/tilemap/TilemapTestSupport.h"
#include "engine/data/Codec.h"
#include "engine/data/TmxMap.h"
#include "game/app/MapCommands.h"
#include "support/TestApp.h"

namespace fs = std::filesystem;

namespace {

// Compares the renderer with an independent reference: the same map file is drawn by tmxrasterizer
// into a PNG and by renderMapPixels into memory, and the two pictures are compared pixel by pixel.
// For the installed examples, copyExamples makes a readable copy, drawableExamples picks the maps
// and notes their object groups, and the test hides those groups in the reference. A second test
// does the same with small infinite maps that it writes itself. Both skip when the tools they need
// are not installed.
const char* const kExamples = "/usr/share/doc/tiled/examples";
const char* const kRasterizer = "/usr/bin/tmxrasterizer";

// A file that cannot be opened gives an empty string and no error, so callers that care must check
// for existence themselves.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// Copies the examples into `to`, unpacking every ".gz" file beside itself.
bool copyExamples(const fs::path& to) {
    std::error_code ec;
    // The overload with an error code reports a failed copy through `ec` instead of throwing.
    fs::copy(kExamples, to, fs::copy_options::recursive, ec);
    if (ec) return false;
    for (const auto& entry : fs::recursive_directory_iterator(to)) {
        const fs::path p = entry.path();
        // Unpacked files are added to the folder while it is being walked, and whether the walk
        // meets them is unspecified. Either way this test passes over them, since their names no
        // longer end in ".gz".
        if (p.extension() != ".gz") continue;
        const std::string packed = readFile(p);
        std::vector<uint8_t> bytes;
        if (engine::gzipInflate(reinterpret_cast<const uint8_t*>(packed.data()), packed.size(), 64u << 20, bytes) !=
            engine::CodecResult::Ok)
            return false;
        fs::path plain = p;
        // Removes only the last extension, so "a.tmx.gz" becomes "a.tmx", the name by which other
        // files refer to it.
        plain.replace_extension();
        std::ofstream(plain, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    return true;
}

// Wraps the text in single quotes for the shell. A single quote cannot stand inside such quotes,
// so it closes them, adds an escaped quote and opens them again: it's becomes 'it'\''s'.
std::string shellQuoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

struct ExampleMap {
    std::string name;                // relative to the examples folder
    std::vector<std::string> groups;  // object groups, which the render command does not draw
};

/// The orthogonal and isometric maps among the examples.
std::vector<ExampleMap> drawableExamples(const fs::path& root) {
    std::vector<ExampleMap> maps;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".tmx") continue;
        const std::string name = entry.path().lexically_relative(root).generic_string();
        engine::TmxMap map;
        // Resolves names against the examples' root and returns false for a missing file, whose
        // text is then empty.
        const engine::TmxFileReader reader = [&](const std::string& n, std::string& text) {
            text = readFile(root / n);
            return fs::exists(root / n);
        };
        // The second argument is the map's folder relative to the root, matching the root-relative
        // names the reader expects. A map that does not load is passed over silently; the test's
        // minimum count keeps that from emptying the list.
        if (!map.loadFromString(readFile(entry.path()), fs::path(name).parent_path().generic_string(), reader)) continue;
        if (map.orientation() != engine::TmxOrientation::Orthogonal &&
            map.orientation() != engine::TmxOrientation::Isometric)
            continue;
        ExampleMap m{name, {}};
        for (const auto& group : map.objectGroups()) m.groups.push_back(group.name);
        maps.push_back(m);
    }
    // Directory order is unspecified, so sorting keeps the order of the printed measurements the
    // same between runs.
    std::sort(maps.begin(), maps.end(), [](const ExampleMap& a, const ExampleMap& b) { return a.name < b.name; });
    return maps;
}

}  // namespace

TEST(TiledExamplesRender, EveryOrthogonalAndIsometricExampleMatchesTmxrasterizer) {
    if (!fs::is_directory(kExamples) || !fs::exists(kRasterizer)) GTEST_SKIP() << "package tiled is not installed";
    engine_test::TestApp app;
    ASSERT_TRUE(app.startRenderer(64, 64)) << app.error();
    const fs::path root = fs::path(app.tempPath()) / "examples";
    ASSERT_TRUE(copyExamples(root));
    const std::vector<ExampleMap> maps = drawableExamples(root);
    // Without a minimum, an empty list would let the loop below pass with no map compared.
    ASSERT_GE(maps.size(), 8u);

    for (const ExampleMap& m : maps) {
        SCOPED_TRACE(m.name);
        // One file is reused for all maps. The exit code check after the rasterizer runs stops the
        // test before an earlier map's picture could be compared by mistake.
        const fs::path reference = fs::path(app.tempPath()) / "reference.png";
        // The offscreen platform lets the Qt program run without a display.
        std::string command = "QT_QPA_PLATFORM=offscreen " + std::string(kRasterizer);
        // The render below uses default options, which leave objects out, so the reference must
        // hide them too.
        for (const std::string& g : m.groups) command += " --hide-layer " + shellQuoted(g);
        command += " " + shellQuoted((root / m.name).string()) + " " + shellQuoted(reference.string()) + " 2>/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        tilemaptest::Image expected;
        ASSERT_TRUE(tilemaptest::loadPng(reference.string(), expected));

        // The examples' root is the map root: the automapping rules reach "../sewer_tileset.png".
        std::string name, error;
        ASSERT_TRUE(mapcommands::resolveMapFile((root / m.name).string(), root.string(), name, error)) << error;
        tilemaptest::Image drawn;
        ASSERT_TRUE(mapcommands::renderMapPixels(name, drawn.rgba, drawn.width, drawn.height, error)) << error;

        EXPECT_EQ(drawn.width, expected.width);
        EXPECT_EQ(drawn.height, expected.height);
        const double mismatch = tilemaptest::mismatchFraction(drawn, expected, 8);
        // Printed for passing maps as well, so a slow drift below the threshold can be seen.
        std::printf("[ measured ] %-40s %5d x %-5d mismatch %.4f%%\n", m.name.c_str(), drawn.width, drawn.height,
                    mismatch * 100.0);
        // The share must stay under 0.1 percent: in a picture of 480,000 pixels, fewer than 480
        // may differ noticeably.
        EXPECT_LT(mismatch, 0.001) << "pixels differing by more than 8 of 255";
        // Setting the variable keeps both pictures after the scratch folder's use ends, for
        // comparison by eye, even when the mismatch is within the allowance.
        if (mismatch > 0.0 && std::getenv("ZEMBRAK_KEEP_RENDERS")) {
            tilemaptest::savePng("/tmp/zembrak-render-" + fs::path(m.name).stem().string() + ".png", drawn);
            fs::copy_file(reference, "/tmp/zembrak-reference-" + fs::path(m.name).stem().string() + ".png",
                          fs::copy_options::overwrite_existing);
        }
    }
}

TEST(TiledExamplesRender, InfiniteMapsAreFramedAsTiledFramesThem) {
    if (!fs::exists(kRasterizer)) GTEST_SKIP() << "package tiled is not installed";
    engine_test::TestApp app;
    ASSERT_TRUE(app.startRenderer(64, 64)) << app.error();
    const fs::path dir = fs::path(app.tempPath()) / "infinite";
    fs::create_directories(dir);
    ASSERT_TRUE(tilemaptest::savePng((dir / "t.png").string(), tilemaptest::tilesetImage(2, 1, 4, 4)));
    // Two chunks far apart, the first at negative x; the written size (7 x 3) is smaller than theirs.
    std::string chunkA, chunkB;
    // Chunk A has gid 1 in two opposite corners, cells 0 and 15. Chunk B has gid 2 along its
    // diagonal, cells 0, 5, 10 and 15. A misplaced or transposed frame would therefore move
    // visible pixels.
    for (int i = 0; i < 16; ++i) {
        chunkA += std::string(i ? "," : "") + (i == 0 || i == 15 ? "1" : "0");
        chunkB += std::string(i ? "," : "") + (i % 5 == 0 ? "2" : "0");
    }
    for (const char* orientation : {"orthogonal", "isometric"}) {
        SCOPED_TRACE(orientation);
        const fs::path file = dir / (std::string(orientation) + ".tmx");
        // The chunks cover x -4 to -1, y 0 to 3 and x 4 to 7, y 8 to 11. Together they span 12 x
        // 12 tiles, so a picture framed by the written size or starting at 0 would lose tiles.
        std::ofstream(file) << "<map version=\"1.10\" orientation=\"" << orientation
                            << "\" renderorder=\"right-down\" width=\"7\" height=\"3\" tilewidth=\"4\" tileheight=\"4\" "
                               "infinite=\"1\"><tileset firstgid=\"1\" name=\"t\" tilewidth=\"4\" tileheight=\"4\" "
                               "tilecount=\"2\" columns=\"2\"><image source=\"t.png\"/></tileset>"
                               "<layer name=\"a\" width=\"8\" height=\"4\"><data encoding=\"csv\">"
                               "<chunk x=\"-4\" y=\"0\" width=\"4\" height=\"4\">"
                            << chunkA << "</chunk></data></layer><layer name=\"b\" width=\"8\" height=\"4\"><data "
                                         "encoding=\"csv\"><chunk x=\"4\" y=\"8\" width=\"4\" height=\"4\">"
                            << chunkB << "</chunk></data></layer></map>";
        const fs::path reference = dir / "reference.png";
        const std::string command = "QT_QPA_PLATFORM=offscreen " + std::string(kRasterizer) + " " +
                                    shellQuoted(file.string()) + " " + shellQuoted(reference.string()) + " 2>/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0);
        tilemaptest::Image expected, drawn;
        ASSERT_TRUE(tilemaptest::loadPng(reference.string(), expected));
        std::string name, error;
        // An empty root is enough here, because t.png lies in the same folder as the map.
        ASSERT_TRUE(mapcommands::resolveMapFile(file.string(), "", name, error)) << error;
        ASSERT_TRUE(mapcommands::renderMapPixels(name, drawn.rgba, drawn.width, drawn.height, error)) << error;
        EXPECT_EQ(drawn.width, expected.width);
        EXPECT_EQ(drawn.height, expected.height);
        // Stricter than for the examples: not one pixel may differ by more than 8.
        EXPECT_EQ(tilemaptest::mismatchFraction(drawn, expected, 8), 0.0);
    }
}
