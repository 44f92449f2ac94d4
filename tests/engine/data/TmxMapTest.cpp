// TMX maps: layer encodings, flip bits, tilesets inside and outside the map, layers and groups,
// objects and properties, and refusals.

#include <gtest/gtest.h>

#include <random>

#include "DataTestFiles.h"
#include "engine/data/ResourceName.h"
#include "engine/data/TmxMap.h"
#include "engine/platform/FileUtils.h"

using engine::TmxLayer;
using engine::TmxLoadResult;
using engine::TmxMap;
using engine::Value;
using engine::ValueMap;

namespace {

// Loads maps from fixture files and from text built here, then compares what the getters of TmxMap
// return. A reader callback turns resolved names into text: loadFromFile takes the map's own name,
// while loadFromString takes the text and the folder that relative names start from. This reader
// serves the tests that need files, and the recording readers note a name before passing it on to
// it. The getters hand out pointers and references into the map, so tests stop on a failed load
// and keep the map alive while they use them.
const engine::TmxFileReader kTestData = datatest::folderReader(ZEMBRAK_TEST_DATA);

/// A small orthogonal map around one layer's <data> element.
std::string mapWithLayer(int w, int h, const std::string& data, const std::string& mapExtra = "") {
    // The layer has the same size as the map, so the tile count expected from data is w * h. The
    // tileset covers gids 1 to 4, two columns and two rows of 16 pixel tiles in a 32 x 32 picture.
    // The refusal tests rely on the layer name nodes0, which appears in their error texts.
    return "<map orientation=\"orthogonal\" width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) +
           "\" tilewidth=\"16\" tileheight=\"16\"" + mapExtra + ">"
           "<tileset firstgid=\"1\" name=\"t\" tilewidth=\"16\" tileheight=\"16\" tilecount=\"4\" columns=\"2\">"
           "<image source=\"t.png\" width=\"32\" height=\"32\"/></tileset>"
           "<layer name=\"nodes0\" width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) + "\">" + data +
           "</layer></map>";
}

// The comma goes before each zero but the first, so there is no trailing comma that could be taken
// for one more value: 3 gives 0,0,0.
std::string csvOfZeros(int count) {
    std::string csv;
    for (int i = 0; i < count; ++i) csv += i ? ",0" : "0";
    return csv;
}

// Keeps the order of the entries, so comparing the result checks both which keys exist and where
// they stand.
std::vector<std::string> keysOf(const ValueMap& m) {
    std::vector<std::string> keys;
    for (const auto& entry : m.entries()) keys.push_back(entry.first);
    return keys;
}

}  // namespace

// ---- Layer data ----

TEST(TmxMap, EveryEncodingGivesTheSameLayer) {
    TmxMap map;
    const TmxLoadResult result = map.loadFromFile("tmx/encodings.tmx", kTestData);
    ASSERT_TRUE(result) << result.error;
    EXPECT_EQ(map.orientation(), engine::TmxOrientation::Isometric);
    EXPECT_EQ(map.width(), 4);
    EXPECT_EQ(map.height(), 3);
    EXPECT_EQ(map.tileWidth(), 64);
    EXPECT_EQ(map.tileHeight(), 32);
    // Three rows of four cells, row by row, so cell (x, y) is at index y * 4 + x. The high bits
    // are flip flags and stay in the stored tiles; only the gid getters take them off.
    const std::vector<uint32_t> expected = {1,          2,          0,          3,         0x80000001, 0x40000002,
                                            0x20000003, 0,          0xE0000004, 5,         0x10000006, 7};
    const char* const names[] = {"xml", "csv", "base64", "zlib", "gzip", "zstd"};
    // The count and the lookups by name together show that the map holds these six layers and no
    // other.
    ASSERT_EQ(map.layers().size(), 6u);
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const TmxLayer* layer = map.layer(name);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->width, 4);
        EXPECT_EQ(layer->height, 3);
        EXPECT_EQ(layer->tiles, expected);
    }
}

TEST(TmxMap, FlipBitsAreSplitFromTheGid) {
    TmxMap map;
    ASSERT_TRUE(map.loadFromFile("tmx/encodings.tmx", kTestData));
    // The lookup returns a pointer into the map, so the reference is good only while the map lives
    // and is not loaded again.
    const TmxLayer& layer = *map.layer("zstd");
    struct Case {
        int x, y;
        uint32_t gid;
        bool h, v, d, hex;
    };
    // The flags follow from the top four bits. Cell (0, 2) is at index 2 * 4 + 0 = 8, which stores
    // 0xE0000004: the bits 0x80000000, 0x40000000 and 0x20000000 are set, giving all three flips,
    // and gid 4 is left. The hexagonal turn has the bit 0x10000000, seen at (2, 2).
    const Case cases[] = {
        {0, 0, 1, false, false, false, false}, {0, 1, 1, true, false, false, false},
        {1, 1, 2, false, true, false, false},  {2, 1, 3, false, false, true, false},
        {0, 2, 4, true, true, true, false},    {2, 2, 6, false, false, false, true},
        {2, 0, 0, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        const engine::TmxGid g = layer.gidAndFlags(c.x, c.y);
        EXPECT_EQ(layer.gid(c.x, c.y), c.gid);
        EXPECT_EQ(g.gid, c.gid);
        EXPECT_EQ(g.flippedHorizontally(), c.h);
        EXPECT_EQ(g.flippedVertically(), c.v);
        EXPECT_EQ(g.flippedDiagonally(), c.d);
        EXPECT_EQ(g.rotatedHexagonal120(), c.hex);
    }
    // Cells outside the layer read as empty. Without a check on x, (4, 0) would come out as index
    // 4, the first cell of the next row with gid 1, and (0, 3) would be index 12, one past the
    // end.
    EXPECT_EQ(layer.gid(-1, 0), 0u);
    EXPECT_EQ(layer.gid(4, 0), 0u);
    EXPECT_EQ(layer.gid(0, 3), 0u);
}

TEST(TmxMap, InfiniteMapsJoinTheirChunks) {
    // The two chunks touch only at a corner, and one starts left of zero, so joining them needs
    // both an origin below zero and cells that no chunk fills.
    const std::string text =
        "<map orientation=\"orthogonal\" width=\"10\" height=\"10\" tilewidth=\"16\" tileheight=\"16\" infinite=\"1\">"
        "<layer name=\"ground\" width=\"10\" height=\"10\"><data encoding=\"csv\">"
        "<chunk x=\"-2\" y=\"0\" width=\"2\" height=\"2\">1,2,\n3,4</chunk>"
        "<chunk x=\"0\" y=\"2\" width=\"2\" height=\"2\">5,6,\n7,8</chunk>"
        "</data></layer>"
        "<layer name=\"unpainted\" width=\"10\" height=\"10\"><data encoding=\"csv\"/></layer></map>";
    TmxMap map;
    const TmxLoadResult result = map.loadFromString(text, "");
    ASSERT_TRUE(result) << result.error;
    const TmxLayer& ground = *map.layer("ground");
    // The layer's size comes from the chunks and not from its written 10 x 10. Columns run from -2
    // to 1 and rows from 0 to 3, which makes 4 x 4 with the origin at (-2, 0).
    EXPECT_EQ(ground.originX, -2);
    EXPECT_EQ(ground.originY, 0);
    EXPECT_EQ(ground.width, 4);
    EXPECT_EQ(ground.height, 4);
    // A chunk cell moves by the origin: the 5 at map position (0, 2) lands in column 0 - (-2) = 2
    // of row 2, index 2 * 4 + 2 = 10. Cells that no chunk covers are zero.
    EXPECT_EQ(ground.tiles, (std::vector<uint32_t>{1, 2, 0, 0, 3, 4, 0, 0, 0, 0, 5, 6, 0, 0, 7, 8}));
    // A layer without chunks is still there under its name, but with no width, whatever size the
    // file gives it.
    EXPECT_EQ(map.layer("unpainted")->width, 0);
}

// ---- Refusals ----

TEST(TmxMap, RefusesBadMapsWithOneClearLine) {
    // The text is a std::string because many cases are put together by mapWithLayer, and the error
    // is the whole message, so a change of wording in the loader must be made here too.
    struct Case {
        const char* what;
        std::string text;
        const char* error;
    };
    // Several cases fix which check comes first. The 1025 wide map and the 5000 tall layer hold a
    // single value, yet the error is about the size, so sizes are checked before tiles are
    // counted. 4294967296 is 2^32, one more than a 32-bit gid can hold. The chunks at -2000 and
    // 2000 hold one tile each but span 2000 + 2000 + 1 = 4001 columns.
    const Case cases[] = {
        {"one tile short", mapWithLayer(20, 20, "<data encoding=\"csv\">" + csvOfZeros(399) + "</data>"),
         "map: layer 'nodes0' holds 399 tiles, expected 400"},
        {"one tile too many", mapWithLayer(2, 2, "<data encoding=\"csv\">1,2,3,4,1</data>"),
         "map: layer 'nodes0' holds 5 tiles, expected 4"},
        {"xml tiles short", mapWithLayer(2, 1, "<data><tile gid=\"1\"/></data>"),
         "map: layer 'nodes0' holds 1 tiles, expected 2"},
        {"base64 short", mapWithLayer(2, 1, "<data encoding=\"base64\">AQAAAA==</data>"),
         "map: layer 'nodes0' holds 1 tiles, expected 2"},
        {"zlib with more tiles", mapWithLayer(1, 1, "<data encoding=\"base64\" compression=\"zlib\">"
                                                    "eJxjZGBgYGKAAGYgZmRgaADyHYBsBZAYCwPDA1YgzcbAIMAOpAElnAHz</data>"),
         "map: layer 'nodes0' holds more than 1 tiles, expected 1"},
        {"corrupt zlib", mapWithLayer(1, 1, "<data encoding=\"base64\" compression=\"zlib\">AAAAAAAA</data>"),
         "map: layer 'nodes0' has corrupt zlib data"},
        {"bad base64", mapWithLayer(1, 1, "<data encoding=\"base64\">A*AA</data>"),
         "map: layer 'nodes0' has bad base64 data"},
        {"bad csv value", mapWithLayer(2, 1, "<data encoding=\"csv\">1,x</data>"),
         "map: layer 'nodes0' has a bad tile value 'x'"},
        {"negative gid", mapWithLayer(2, 1, "<data encoding=\"csv\">1,-1</data>"),
         "map: layer 'nodes0' has a bad tile value '-1'"},
        {"gid beyond 32 bits", mapWithLayer(1, 1, "<data encoding=\"csv\">4294967296</data>"),
         "map: layer 'nodes0' has a bad tile value '4294967296'"},
        {"unknown encoding", mapWithLayer(1, 1, "<data encoding=\"hex\">01</data>"),
         "map: layer 'nodes0' uses unknown encoding 'hex'"},
        {"unknown compression", mapWithLayer(1, 1, "<data encoding=\"base64\" compression=\"lz4\">AQAAAA==</data>"),
         "map: layer 'nodes0' uses unknown compression 'lz4'"},
        {"compressed csv", mapWithLayer(1, 1, "<data encoding=\"csv\" compression=\"zlib\">1</data>"),
         "map: layer 'nodes0' uses compression 'zlib' without base64 encoding"},
        {"map too wide", mapWithLayer(1025, 1, "<data encoding=\"csv\">0</data>"),
         "map: map is 1025 x 1 tiles, more than 1024 x 1024"},
        {"layer too tall",
         "<map orientation=\"orthogonal\" width=\"4\" height=\"4\" tilewidth=\"16\" tileheight=\"16\">"
         "<layer name=\"big\" width=\"4\" height=\"5000\"><data encoding=\"csv\">0</data></layer></map>",
         "map: layer 'big' is 4 x 5000 tiles, more than 1024 x 1024"},
        {"empty map", mapWithLayer(0, 3, "<data encoding=\"csv\"></data>"), "map: map has invalid size 0 x 3"},
        {"no tile size", "<map orientation=\"orthogonal\" width=\"1\" height=\"1\" tilewidth=\"0\" tileheight=\"16\"/>",
         "map: map has no valid tile size"},
        {"unknown orientation",
         "<map orientation=\"spherical\" width=\"1\" height=\"1\" tilewidth=\"16\" tileheight=\"16\"/>",
         "map: has unknown orientation 'spherical'"},
        {"not a map", "<tileset name=\"x\"/>", "map: has no <map> root element"},
        {"bad firstgid",
         "<map width=\"1\" height=\"1\" tilewidth=\"16\" tileheight=\"16\"><tileset firstgid=\"0\" name=\"t\"/></map>",
         "map: has a tileset without a valid firstgid"},
        {"infinite map too wide",
         "<map width=\"1\" height=\"1\" tilewidth=\"16\" tileheight=\"16\" infinite=\"1\"><layer name=\"g\">"
         "<data encoding=\"csv\"><chunk x=\"-2000\" y=\"0\" width=\"1\" height=\"1\">1</chunk>"
         "<chunk x=\"2000\" y=\"0\" width=\"1\" height=\"1\">1</chunk></data></layer></map>",
         "map: layer 'g' is 4001 x 1 tiles, more than 1024 x 1024"},
        {"chunk short",
         "<map width=\"1\" height=\"1\" tilewidth=\"16\" tileheight=\"16\" infinite=\"1\"><layer name=\"g\">"
         "<data encoding=\"csv\"><chunk x=\"0\" y=\"0\" width=\"2\" height=\"1\">1</chunk></data></layer></map>",
         "map: layer 'g' chunk at (0, 0) holds 1 tiles, expected 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TmxMap map;
        const TmxLoadResult result = map.loadFromString(c.text, "");
        EXPECT_FALSE(result);
        EXPECT_EQ(result.error, c.error);
        // A refused map must be left empty. In the mapWithLayer cases the tileset stands before
        // the faulty layer, so whatever was read up to the error has to be dropped as well.
        EXPECT_TRUE(map.layers().empty());
        EXPECT_TRUE(map.tilesets().empty());
    }
}

TEST(TmxMap, MalformedXmlAndGarbageBytesAreRefused) {
    // The garbage text needs its length spelled out because it starts with a zero byte, and
    // without the length the string would be empty. Its 11 characters and the closing zero make
    // 12.
    for (const std::string& text : {std::string("<map width=\"1\""), std::string("\x00\xff\xfe garbage", 12),
                                    std::string(), std::string("<?xml version=\"1.0\"?><map><layer></map>")}) {
        TmxMap map;
        const TmxLoadResult result = map.loadFromString(text, "");
        EXPECT_FALSE(result);
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the message begins with "map: ". The wording after that is left open, but it must fit on
        // one line.
        EXPECT_EQ(result.error.rfind("map: ", 0), 0u) << result.error;
        EXPECT_EQ(result.error.find('\n'), std::string::npos);
    }
}

TEST(TmxMap, SurvivesDamagedCopiesOfRealMaps) {
    const std::string originals[] = {datatest::fixture("tmx/encodings.tmx"), datatest::fixture("tmx/objects.tmx")};
    // The fixed seed makes each round repeatable, so the same damaged copies come up on the next
    // run.
    std::mt19937 rng(99);
    int loaded = 0, refused = 0;
    for (const std::string& original : originals) {
        ASSERT_FALSE(original.empty());
        for (int round = 0; round < 1500; ++round) {
            std::string damaged = original;
            const int edits = 1 + int(rng() % 6);
            for (int e = 0; e < edits; ++e) damaged[rng() % damaged.size()] = char(rng() % 256);
            // One round in four is also cut short, possibly to nothing. This has to follow the
            // edits, which divide by the size of the text and so need at least one character.
            if (round % 4 == 0) damaged.resize(rng() % damaged.size());
            TmxMap map;
            // The folder and the reader are those of the undamaged maps, so tilesets and templates
            // with intact names are still found and damage elsewhere in the text gets its turn.
            const TmxLoadResult result = map.loadFromString(damaged, "tmx/", kTestData);
            if (result) {
                ++loaded;
                // Damage can change a written size or the tile data. A map that still loads must
                // keep the rule that code indexing by y * width + x depends on: one stored tile
                // for each cell.
                for (const TmxLayer& layer : map.layers())
                    EXPECT_EQ(layer.tiles.size(), size_t(layer.width) * size_t(layer.height));
            } else {
                ++refused;
                EXPECT_FALSE(result.error.empty());
            }
        }
    }
    // Both counters must move. If the loader refused all input, or accepted all of it, one of the
    // branches above would have checked nothing.
    EXPECT_GT(loaded, 0);
    EXPECT_GT(refused, 0);
}

// ---- Tilesets ----

TEST(TmxMap, ExternalTilesetsResolveRelativeToTheMap) {
    std::vector<std::string> requested;
    // Notes the name before reading, so a name is recorded even when its file is missing. It holds
    // the list by reference, so the list must outlive the reader.
    const engine::TmxFileReader recording = [&](const std::string& name, std::string& text) {
        requested.push_back(name);
        return kTestData(name, text);
    };
    TmxMap map;
    const TmxLoadResult result = map.loadFromFile("tmx/levels/external.tmx", recording);
    ASSERT_TRUE(result) << result.error;
    // The list pins down names, order and number of reads: the map first, then its tilesets in the
    // order of the map, with "../" already worked out against the folder tmx/levels/.
    EXPECT_EQ(requested, (std::vector<std::string>{"tmx/levels/external.tmx", "tmx/tilesets/terrain.tsx",
                                                   "tmx/levels/props.tsx"}));
    ASSERT_EQ(map.tilesets().size(), 2u);

    const engine::TmxTileset& terrain = map.tilesets()[0];
    EXPECT_EQ(terrain.source, "tmx/tilesets/terrain.tsx");
    // Paths inside a tileset file start from that file's folder and not from the map's:
    // ../images/terrain.png seen from tmx/tilesets/ is tmx/images/terrain.png. The text as written
    // is kept next to it.
    EXPECT_EQ(terrain.image.source, "tmx/images/terrain.png");
    EXPECT_EQ(terrain.image.sourceAsWritten, "../images/terrain.png");
    EXPECT_EQ(terrain.columns, 4);  // not written: from the image width, margin and spacing
    EXPECT_EQ(terrain.tileCount, 8);
    EXPECT_EQ(terrain.tileOffsetY, 16);
    engine::Rect rect;
    ASSERT_TRUE(terrain.tileRect(5, rect));
    // Tile 5 of 4 columns is column 1, row 1. The margin is 2 and a step is 32 + 2 = 34, so both
    // coordinates are 2 + 34 = 36. Tile 8 is refused below because the ids end at 7.
    EXPECT_EQ(rect, engine::Rect(2 + 34, 2 + 34, 32, 32));
    EXPECT_FALSE(terrain.tileRect(8, rect));
    const engine::TmxTile* water = terrain.findTile(1);
    ASSERT_NE(water, nullptr);
    EXPECT_EQ(water->type, "water");
    EXPECT_EQ(water->properties.at("walkable"), Value(false));
    ASSERT_EQ(water->animation.size(), 2u);
    EXPECT_EQ(water->animation[1].tileId, 5);
    EXPECT_EQ(water->animation[1].durationMs, 500);

    const engine::TmxTileset& props = map.tilesets()[1];
    // A collection has one picture per tile instead of a shared sheet, so sizes and sources are
    // asked for by tile id, and an id without a picture gives null.
    EXPECT_TRUE(props.isImageCollection());
    EXPECT_EQ(props.imageForTile(0)->source, "tmx/levels/props/lamp.png");
    EXPECT_EQ(props.imageForTile(1)->source, "tmx/images/crate.png");
    EXPECT_EQ(props.imageForTile(1)->height, 40);
    EXPECT_EQ(props.findTile(0)->type, "lamp");
    EXPECT_EQ(props.imageForTile(2), nullptr);
}

TEST(TmxMap, GidsMapToTheirTilesetAndLocalId) {
    TmxMap map;
    ASSERT_TRUE(map.loadFromFile("tmx/levels/external.tmx", kTestData));
    struct Case {
        // A gid as stored in a layer, which may still carry flip bits.
        uint32_t gid;
        int tileset;  // -1: none
        int local;
    };
    // The tilesets start at gids 1 and 9, and a gid belongs to the last one that starts at or
    // below it. 8 is local 7 of the first, 9 is local 0 of the second. 0x80000009 loses its flip
    // bit and becomes 9. 500 gives 500 - 9 = 491, because the collection sets no upper end.
    const Case cases[] = {{0, -1, 0}, {1, 0, 0}, {8, 0, 7}, {9, 1, 0}, {10, 1, 1}, {0x80000009, 1, 0}, {500, 1, 491}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gid);
        const engine::TmxTileset* tileset = nullptr;
        int local = -1;
        const bool found = map.tileForGid(c.gid, tileset, local);
        EXPECT_EQ(found, c.tileset >= 0);
        if (found) {
            // Comparing addresses shows that the result points into the map's own list and is not
            // a copy, so it lasts no longer than that list.
            EXPECT_EQ(tileset, &map.tilesets()[size_t(c.tileset)]);
            EXPECT_EQ(local, c.local);
        }
    }
    const TmxLayer& ground = *map.layer("ground");
    EXPECT_EQ(ground.gid(2, 0), 8u);
    EXPECT_EQ(ground.gid(0, 1), 9u);

    // An image tileset holds no ids beyond its tile count.
    TmxMap single;
    // The map loads although its only cell holds gid 5, which no tileset covers. Such gids are not
    // a reason to refuse a map; they come to light in tileForGid, where 4 is the last one found.
    ASSERT_TRUE(single.loadFromString(mapWithLayer(1, 1, "<data encoding=\"csv\">5</data>"), ""));
    const engine::TmxTileset* tileset = nullptr;
    int local = 0;
    EXPECT_TRUE(single.tileForGid(4, tileset, local));
    EXPECT_FALSE(single.tileForGid(5, tileset, local));
}

TEST(TmxMap, TilesetNamesLeavingTheRootAreRefusedUnread) {
    struct Case {
        const char* source;
        const char* error;
    };
    // The names are taken from tmx/levels/. Three steps up from two folders would leave the root,
    // and absolute names and drive letters are refused as well. The last two stay inside and get
    // as far as the reader, so their errors carry the resolved name instead of the written one.
    const Case cases[] = {
        {"../../../outside.tsx", "map: tileset '../../../outside.tsx' is outside the resource root"},
        {"/etc/passwd", "map: tileset '/etc/passwd' is outside the resource root"},
        {"C:/tiles/a.tsx", "map: tileset 'C:/tiles/a.tsx' is outside the resource root"},
        {"missing.tsx", "map: tileset 'tmx/levels/missing.tsx' not found"},
        {"../encodings.tmx", "map: tileset 'tmx/encodings.tmx' has no <tileset> root element"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        std::vector<std::string> requested;
        const engine::TmxFileReader recording = [&](const std::string& name, std::string& text) {
            requested.push_back(name);
            return kTestData(name, text);
        };
        // The map has no layers because the tileset alone decides whether it loads.
        const std::string text = std::string("<map width=\"1\" height=\"1\" tilewidth=\"8\" tileheight=\"8\">"
                                             "<tileset firstgid=\"1\" source=\"") + c.source + "\"/></map>";
        TmxMap map;
        const TmxLoadResult result = map.loadFromString(text, "tmx/levels/", recording);
        EXPECT_FALSE(result);
        EXPECT_EQ(result.error, c.error);
        // No name with ".." may reach the reader, since a reader that joins it to a folder would
        // follow it upwards. For a name refused before reading, the list is simply empty.
        for (const std::string& name : requested) EXPECT_EQ(name.find(".."), std::string::npos) << name;
    }
}

TEST(ResourceName, ResolvesInsideTheRootOnly) {
    struct Case {
        const char* base;
        const char* name;
        const char* resolved;  // null: refused
    };
    // Steps up are counted against the base: from maps/, one ".." reaches the root and is fine, a
    // second one is refused. The steps in x/../../../a.tsx go to maps, to the root and then beyond
    // it. Empty parts and "." are dropped. A lone ".." ends at the root itself, which names no
    // file, and is refused too.
    const Case cases[] = {
        {"maps/pack1/", "../tilesets/a.tsx", "maps/tilesets/a.tsx"},
        {"maps/pack1", "./a.png", "maps/pack1/a.png"},
        {"", "a//b/./c.png", "a/b/c.png"},
        {"maps/", "../a.tsx", "a.tsx"},
        {"maps/", "../../a.tsx", nullptr},
        {"maps/", "x/../../../a.tsx", nullptr},
        {"maps/", "/abs/a.tsx", nullptr},
        {"maps/", "\\\\server\\a.tsx", nullptr},
        {"maps/", "D:\\a.tsx", nullptr},
        {"maps/", "", nullptr},
        {"maps/", "..", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.base) + " + " + c.name);
        // The marker shows that a refused name leaves the output alone, so a caller's earlier
        // value survives.
        std::string out = "unchanged";
        EXPECT_EQ(engine::resolveResourceName(c.base, c.name, out), c.resolved != nullptr);
        EXPECT_EQ(out, c.resolved ? c.resolved : "unchanged");
    }
    // The folder keeps its closing slash, so a name can be put straight after it. A name without a
    // folder gives an empty one, which stands for the root.
    EXPECT_EQ(engine::folderOfName("maps/pack1/sector1.tmx"), "maps/pack1/");
    EXPECT_EQ(engine::folderOfName("sector1.tmx"), "");
}

// ---- Layers, groups, objects, properties ----

TEST(TmxMap, MapPropertiesKeepTheirTypes) {
    TmxMap map;
    const TmxLoadResult result = map.loadFromFile("tmx/objects.tmx", kTestData);
    ASSERT_TRUE(result) << result.error;
    EXPECT_EQ(map.renderOrder(), engine::TmxRenderOrder::LeftUp);
    EXPECT_EQ(map.backgroundColor(), "#203040");
    const ValueMap& p = map.properties();
    // The keys come in the order of the file, not sorted.
    EXPECT_EQ(keysOf(p), (std::vector<std::string>{"title", "par", "gravity", "dark", "fog", "music", "boss",
                                                   "briefing", "spawn"}));
    EXPECT_EQ(p.at("title"), Value("Objects"));
    EXPECT_EQ(p.at("par"), Value(int64_t(12)));
    EXPECT_EQ(p.at("gravity"), Value(9.81));
    EXPECT_EQ(p.at("dark"), Value(true));
    EXPECT_EQ(p.at("fog"), Value("#80ff0000"));
    // A file property keeps its text as written, "../" included. Unlike picture and tileset names
    // it is not resolved, so code that opens the file has to do that itself.
    EXPECT_EQ(p.at("music"), Value("../sounds/theme.ogg"));
    EXPECT_EQ(p.at("boss"), Value(int64_t(7)));
    EXPECT_EQ(p.at("briefing"), Value("First line\nsecond line"));
    // A property can hold further members, which come back as a nested map whose values have types
    // of their own.
    EXPECT_EQ(p.at("spawn").asMap().at("count"), Value(int64_t(3)));
    EXPECT_EQ(p.at("spawn").asMap().at("kind"), Value("drone"));
}

TEST(TmxMap, GroupsFlattenIntoTheirChildrenInDrawOrder) {
    TmxMap map;
    ASSERT_TRUE(map.loadFromFile("tmx/objects.tmx", kTestData));
    using Kind = engine::TmxDrawItem::Kind;
    const std::vector<engine::TmxDrawItem>& order = map.drawOrder();
    // The size is an ASSERT because kinds has five places and the loop below runs over the order.
    ASSERT_EQ(order.size(), 5u);
    const Kind kinds[] = {Kind::TileLayer, Kind::ImageLayer, Kind::ObjectGroup, Kind::TileLayer, Kind::ObjectGroup};
    for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(order[i].kind, kinds[i]) << i;
    // The index of an item counts within the list of its own kind, so the kind must be looked at
    // first: item 3 is a tile layer and indexes layers(), item 4 indexes objectGroups().
    EXPECT_EQ(map.layers()[order[3].index].name, "top");
    EXPECT_EQ(map.objectGroups()[order[4].index].name, "actors");

    const TmxLayer& floor = *map.layer("floor");
    // The group itself is no draw item. Its name stays behind as the path, and its opacity, offset
    // and tint are already worked into the layer's values, so drawing code must not apply them
    // again.
    EXPECT_EQ(floor.groupPath, "world");
    EXPECT_FLOAT_EQ(floor.opacity, 0.25f);
    EXPECT_FLOAT_EQ(floor.offsetX, 11.f);
    EXPECT_FLOAT_EQ(floor.offsetY, 22.f);
    EXPECT_TRUE(floor.visible);
    EXPECT_EQ(floor.tint, engine::Color4B(255, 128, 128, 255));
    EXPECT_EQ(floor.gid(3, 0), 2u);

    const engine::TmxImageLayer& sky = *map.imageLayer("sky");
    // Names of nested groups are joined with a slash from the outside in.
    EXPECT_EQ(sky.groupPath, "world/upper");
    EXPECT_FALSE(sky.visible);
    EXPECT_FLOAT_EQ(sky.offsetX, 115.f);
    EXPECT_FLOAT_EQ(sky.opacity, 0.5f);
    EXPECT_TRUE(sky.repeatX);
    EXPECT_EQ(sky.image.source, "tmx/img/sky.png");
    EXPECT_EQ(sky.image.width, 320);

    const engine::TmxObjectGroup& markers = *map.objectGroup("markers");
    EXPECT_FALSE(markers.visible);
    EXPECT_EQ(markers.color, "#a0a0a4");
    ASSERT_EQ(markers.objects.size(), 1u);
    EXPECT_TRUE(map.layer("top")->visible);
    // What the groups add must end with the group: this layer comes after them in the order and
    // has no offset, while floor and sky carry one.
    EXPECT_FLOAT_EQ(map.layer("top")->offsetX, 0.f);
}

TEST(TmxMap, ObjectsHoldAttributesShapesAndCustomProperties) {
    TmxMap map;
    ASSERT_TRUE(map.loadFromFile("tmx/objects.tmx", kTestData));
    const engine::TmxObjectGroup& actors = *map.objectGroup("actors");
    // The count is checked with ASSERT because the template test reads the same group by the fixed
    // indexes 7, 8 and 9.
    ASSERT_EQ(actors.objects.size(), 10u);

    const ValueMap& avatar = *actors.findObject("avatar");
    // An object is a plain map, with the built-in keys in this fixed order. Both type and class
    // are there, and the flip bits of the gid become three keys, so gid itself is the bare number
    // 1.
    EXPECT_EQ(keysOf(avatar), (std::vector<std::string>{"id", "name", "type", "class", "gid", "flippedHorizontally",
                                                        "flippedVertically", "flippedDiagonally", "x", "y", "width",
                                                        "height", "rotation", "visible"}));
    EXPECT_EQ(avatar.at("id"), Value(int64_t(1)));
    EXPECT_EQ(avatar.at("type"), Value("player"));
    EXPECT_EQ(avatar.at("gid"), Value(int64_t(1)));
    EXPECT_EQ(avatar.at("flippedHorizontally"), Value(true));
    EXPECT_EQ(avatar.at("flippedVertically"), Value(false));
    EXPECT_EQ(avatar.at("x"), Value(64.0));
    EXPECT_EQ(avatar.at("y"), Value(128.0));
    EXPECT_EQ(avatar.at("visible"), Value(true));

    const ValueMap& zone = *actors.findObject("zone");
    // Older and newer files use different attribute names for this, so either spelling fills both
    // keys and callers may read the one they like.
    EXPECT_EQ(zone.at("type"), Value("trigger"));  // written as "class"
    EXPECT_EQ(zone.at("class"), Value("trigger"));
    EXPECT_EQ(zone.at("x"), Value(10.5));  // the attribute, not the custom property "x"
    EXPECT_EQ(zone.at("y"), Value(20.25));
    EXPECT_EQ(zone.at("rotation"), Value(45.0));
    EXPECT_EQ(zone.at("visible"), Value(false));
    EXPECT_EQ(zone.at("alarm"), Value(false));
    EXPECT_EQ(zone.at("note"), Value("line one\nline two"));
    // The gid key exists only on objects that show a tile, so its presence tells the kinds apart;
    // the shape keys such as ellipse and point work the same way below.
    EXPECT_FALSE(zone.has("gid"));

    // Points are a list of small maps with x and y as real numbers, not one string, so callers
    // have nothing left to split.
    const engine::ValueVector& route = actors.findObject("route")->at("polylinePoints").asArray();
    ASSERT_EQ(route.size(), 3u);
    EXPECT_EQ(route[2].asMap().at("x"), Value(16.0));
    EXPECT_EQ(route[2].asMap().at("y"), Value(-32.5));
    EXPECT_EQ(actors.findObject("room")->at("points").asArray().size(), 4u);
    EXPECT_EQ(actors.findObject("pond")->at("ellipse"), Value(true));
    EXPECT_EQ(actors.findObject("spot")->at("point"), Value(true));
    EXPECT_FALSE(actors.findObject("spot")->has("ellipse"));
    const ValueMap& sign = *actors.findObject("sign");
    EXPECT_EQ(sign.at("text"), Value("Hello\nworld"));
    // Text attributes are passed on as strings, so the flag is "1" and not true.
    EXPECT_EQ(sign.at("textAttributes").asMap().at("wrap"), Value("1"));
}

TEST(TmxMap, TemplatesGiveDefaultsThatObjectsOverride) {
    TmxMap map;
    ASSERT_TRUE(map.loadFromFile("tmx/objects.tmx", kTestData));
    const engine::TmxObjectGroup& actors = *map.objectGroup("actors");
    const ValueMap& bot = actors.objects[7];
    EXPECT_EQ(bot.at("id"), Value(int64_t(8)));
    EXPECT_EQ(bot.at("name"), Value("bot"));
    EXPECT_EQ(bot.at("type"), Value("patrol"));
    EXPECT_EQ(bot.at("x"), Value(32.0));
    EXPECT_EQ(bot.at("height"), Value(48.0));
    EXPECT_EQ(bot.at("speed"), Value(1.5));
    // The name of the template stands without the map's folder tmx/, unlike the picture sources,
    // which are given from the root.
    EXPECT_EQ(bot.at("template"), Value("templates/bot.tx"));
    // Tile 1 of the template's tileset entry (firstgid 1) is tile 1 of the map's entry (firstgid 3).
    EXPECT_EQ(bot.at("gid"), Value(int64_t(4)));
    const engine::TmxTileset* tileset = nullptr;
    int local = 0;
    ASSERT_TRUE(map.tileForGid(4, tileset, local));
    EXPECT_EQ(tileset->imageForTile(local)->source, "tmx/img/patrol.png");

    // Values written on the object win over the template: the speed is 3 here against 1.5 for bot.
    const ValueMap& bot2 = actors.objects[8];
    EXPECT_EQ(bot2.at("name"), Value("bot2"));
    EXPECT_EQ(bot2.at("speed"), Value(3.0));
    EXPECT_EQ(bot2.at("route"), Value("a"));

    // A missing template is not an error for the map. The object keeps what it states itself, and
    // its name reads as empty.
    const ValueMap& orphan = actors.objects[9];  // its template file does not exist
    EXPECT_EQ(orphan.at("id"), Value(int64_t(10)));
    EXPECT_EQ(orphan.at("x"), Value(1.0));
    EXPECT_EQ(orphan.at("name"), Value(""));
}

TEST(TmxMap, TilesOfCollectionsKeepImagesShapesAndAnimation) {
    TmxMap map;
    ASSERT_TRUE(map.loadFromFile("tmx/objects.tmx", kTestData));
    // The tilesets are in the order of the map, and 0 in findTile is an id local to this tileset,
    // not a gid.
    const engine::TmxTileset& objs = map.tilesets()[0];
    EXPECT_EQ(objs.tileOffsetX, 4);
    EXPECT_EQ(objs.tileOffsetY, -8);
    const engine::TmxTile& server = *objs.findTile(0);
    EXPECT_EQ(server.type, "server");
    EXPECT_EQ(server.image.source, "tmx/img/server.png");
    EXPECT_EQ(server.properties.at("hp"), Value(int64_t(5)));
    // Collision shapes are maps of the same form as the objects of a group, so the same keys work
    // on both.
    ASSERT_EQ(server.collisionObjects.size(), 1u);
    EXPECT_EQ(server.collisionObjects[0].at("width"), Value(48.0));
    ASSERT_EQ(server.animation.size(), 2u);
    EXPECT_EQ(server.animation[1].durationMs, 150);
    EXPECT_EQ(map.tilesets()[1].source, "tmx/props.tsx");
}

TEST(TmxMap, LoadsThroughFileUtils) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // No reader is passed to loadFromFile here, so the files come through the shared FileUtils and
    // its root has to be set first. The checks below use EXPECT so that a failed one does not
    // return before destroyInstance, which would leave this root to later tests.
    files->setResourceRoot(ZEMBRAK_TEST_DATA);
    files->setSearchPaths({});
    TmxMap map;
    const TmxLoadResult result = map.loadFromFile("tmx/levels/external.tmx");
    EXPECT_TRUE(result) << result.error;
    EXPECT_EQ(map.tilesets().size(), 2u);
    EXPECT_EQ(map.layer("ground")->gid(1, 1), 10u);
    // Loading into a map that is already filled and failing must clear it: the layers of the first
    // load are gone afterwards, so the old content cannot pass for the new map.
    const TmxLoadResult missing = map.loadFromFile("tmx/none.tmx");
    EXPECT_EQ(missing.error, "tmx/none.tmx: map not found");
    EXPECT_TRUE(map.layers().empty());
    engine::FileUtils::destroyInstance();
}

namespace {

// Numbers from a damaged file: a huge tile id on a tileset that states no tile count has no picture
// (its place would overflow), and an int property written past int64 stops at its limit.
TEST(TmxMap, HugeIdsAndNumbersStayInRange) {
    engine::TmxTileset tileset;
    tileset.tileWidth = 64;
    tileset.tileHeight = 64;
    tileset.columns = 1;
    tileset.image.sourceAsWritten = "tiles.png";
    engine::Rect rect;
    EXPECT_TRUE(tileset.tileRect(3, rect));
    // One column puts tile 3 in row 3, so y is 3 * 64 = 192. The id 2147483000 below fits an int,
    // but its row times 64 is about 1.4e11, far beyond the int limit of about 2.1e9.
    EXPECT_EQ(rect.origin.y, 192.f);
    EXPECT_FALSE(tileset.tileRect(2147483000, rect));

    // The first number is about 1.2e19, above the int64 limit of about 9.2e18, and the second is
    // written with an exponent, so the reader has to cope with both range and form. They end at
    // the upper and the lower limit.
    const std::string text =
        "<map version=\"1.10\" orientation=\"orthogonal\" width=\"1\" height=\"1\" tilewidth=\"8\" tileheight=\"8\">"
        "<properties><property name=\"big\" type=\"int\" value=\"12222222222222222222\"/>"
        "<property name=\"low\" type=\"int\" value=\"-1e300\"/></properties>"
        "<layer name=\"a\" width=\"1\" height=\"1\"><data encoding=\"csv\">0</data></layer></map>";
    engine::TmxMap map;
    ASSERT_TRUE(map.loadFromString(text, "")) << "a map with odd numbers still loads";
    EXPECT_EQ(map.properties().at("big"), engine::Value(int64_t(INT64_MAX)));
    EXPECT_EQ(map.properties().at("low"), engine::Value(int64_t(INT64_MIN)));
}

}  // namespace
