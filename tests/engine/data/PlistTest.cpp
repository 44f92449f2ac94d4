// XML property lists: every value type, key order, both sprite-sheet formats, and bad input.

#include <gtest/gtest.h>

#include <random>

#include "DataTestFiles.h"
#include "engine/data/PlistGeometry.h"
#include "engine/data/Value.h"
#include "engine/platform/FileUtils.h"

using engine::Value;

namespace {
// Feeds property lists to parsePlist, from fixture files and from text built here, and checks the
// value tree that comes back. The fixture tests walk that tree through asMap, asArray and the
// typed getters, and hand a sheet's brace strings on to the geometry parsers. Malformed and
// damaged input must give false together with a null value. The last test reads through the
// FileUtils singleton instead, so it sets the root first and destroys the instance at the end.
Value parsedFixture(const std::string& name) {
    Value root;
    EXPECT_TRUE(engine::parsePlist(datatest::fixture(name), root)) << name;
    return root;
}

std::string plistOf(const std::string& body) {
    return "<?xml version=\"1.0\"?><plist version=\"1.0\">" + body + "</plist>";
}
}  // namespace

TEST(Plist, ReadsEveryTypeInFileOrder) {
    const Value root = parsedFixture("plist/types.plist");
    const engine::ValueMap& m = root.asMap();
    std::vector<std::string> keys;
    for (const auto& entry : m.entries()) keys.push_back(entry.first);
    // The order runs from zeta to alpha, which no sorted or hashed map would give, so this fails
    // if the entries stop keeping the order of the file.
    EXPECT_EQ(keys, (std::vector<std::string>{"zeta", "count", "ratio", "on", "off", "when", "blob", "empty", "blank",
                                              "escaped", "list", "alpha"}));
    EXPECT_EQ(m.at("zeta").asString(), "last letter first");
    EXPECT_EQ(m.at("count").type(), Value::Type::Integer);
    EXPECT_EQ(m.at("count").asInt(), -42);
    EXPECT_EQ(m.at("ratio").type(), Value::Type::Real);
    EXPECT_DOUBLE_EQ(m.at("ratio").asDouble(), 0.625);
    EXPECT_EQ(m.at("on"), Value(true));
    EXPECT_EQ(m.at("off"), Value(false));
    EXPECT_EQ(m.at("when"), Value("2016-03-01T12:00:00Z"));
    EXPECT_EQ(m.at("blob").asData(), (std::vector<uint8_t>{0, 1, 2, 250, 255}));
    EXPECT_EQ(m.at("empty"), Value(""));
    // Text made of spaces alone must survive. An XML reader that drops whitespace-only text would
    // make this equal to the "empty" entry above.
    EXPECT_EQ(m.at("blank"), Value("  "));
    EXPECT_EQ(m.at("escaped"), Value("a & b <c>"));
    const engine::ValueVector& list = m.at("list").asArray();
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0], Value(int64_t(1)));
    EXPECT_EQ(list[1], Value("two"));
    EXPECT_DOUBLE_EQ(list[2].asMap().at("three").asDouble(), 3.0);
    EXPECT_EQ(list[3].type(), Value::Type::Array);
    EXPECT_EQ(m.at("alpha").type(), Value::Type::Dict);
}

TEST(Plist, SpriteSheetFormat2FramesAndMetadata) {
    const Value root = parsedFixture("plist/sheet_format2.plist");
    const engine::ValueMap& frames = root.asMap().at("frames").asMap();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames.entries()[0].first, "botPatrolIdleFront1.png");
    const engine::ValueMap& front = frames.entries()[0].second.asMap();
    engine::Rect frame, colorRect;
    engine::Vec2 offset;
    engine::Size sourceSize;
    ASSERT_TRUE(engine::parsePlistRect(front.at("frame").asString(), frame));
    ASSERT_TRUE(engine::parsePlistPoint(front.at("offset").asString(), offset));
    ASSERT_TRUE(engine::parsePlistRect(front.at("sourceColorRect").asString(), colorRect));
    ASSERT_TRUE(engine::parsePlistSize(front.at("sourceSize").asString(), sourceSize));
    EXPECT_EQ(frame, engine::Rect(2, 2, 64, 80));
    EXPECT_EQ(offset, engine::Vec2(-1, 3));
    // The numbers of the frame agree with each other. Centring 64 x 80 in 72 x 88 leaves 4 on each
    // side; the offset (-1, 3) moves that to 4 - 1 = 3 and, with y pointing up, 4 - 3 = 1.
    EXPECT_EQ(colorRect, engine::Rect(3, 1, 64, 80));
    EXPECT_EQ(sourceSize, engine::Size(72, 88));
    // With true passed in, a false answer has to come from the sheet and not from the argument.
    EXPECT_FALSE(front.at("rotated").asBool(true));
    EXPECT_TRUE(frames.at("botPatrolIdleBack1.png").asMap().at("rotated").asBool());

    const engine::ValueMap& meta = root.asMap().at("metadata").asMap();
    EXPECT_EQ(meta.at("format").asInt(), 2);
    EXPECT_EQ(meta.at("textureFileName").asString(), "botPatrol.png");
    EXPECT_EQ(meta.at("realTextureFileName").asString(), "botPatrol.png");
    engine::Size size;
    ASSERT_TRUE(engine::parsePlistSize(meta.at("size").asString(), size));
    EXPECT_EQ(size, engine::Size(256, 128));
}

TEST(Plist, SpriteSheetFormat0NumbersPerFrame) {
    const Value root = parsedFixture("plist/sheet_format0.plist");
    const engine::ValueMap& hub = root.asMap().at("frames").asMap().at("hub.png").asMap();
    EXPECT_EQ(hub.at("x").asInt(), 10);
    EXPECT_EQ(hub.at("y").asInt(), 20);
    EXPECT_EQ(hub.at("width").asInt(), 30);
    EXPECT_EQ(hub.at("height").asInt(), 40);
    EXPECT_FLOAT_EQ(hub.at("offsetX").asFloat(), -1.5f);
    EXPECT_FLOAT_EQ(hub.at("offsetY").asFloat(), 2.f);
    EXPECT_EQ(hub.at("originalWidth").asInt(), 34);
    EXPECT_EQ(hub.at("originalHeight").asInt(), 44);
    EXPECT_EQ(root.asMap().at("metadata").asMap().at("format").asInt(), 0);
}

TEST(Plist, AcceptsABareRootAndDuplicateKeysKeepTheFirstPlace) {
    Value v;
    ASSERT_TRUE(engine::parsePlist("<array><integer>+3</integer><real>-1e2</real></array>", v));
    EXPECT_EQ(v.asArray().at(0).asInt(), 3);
    EXPECT_DOUBLE_EQ(v.asArray().at(1).asDouble(), -100.0);
    // The same v is parsed into again, so the array from above must be replaced. The keys a, b, a
    // leave two entries: the second a overwrites the value 1 with 2 but stays in front of b.
    ASSERT_TRUE(engine::parsePlist(plistOf("<dict><key>a</key><integer>1</integer><key>b</key><true/>"
                                           "<key>a</key><integer>2</integer></dict>"),
                                   v));
    ASSERT_EQ(v.asMap().size(), 2u);
    EXPECT_EQ(v.asMap().entries()[0].first, "a");
    EXPECT_EQ(v.asMap().at("a").asInt(), 2);
}

TEST(Plist, MalformedInputGivesFalseAndANullValue) {
    // Number text has to be used up to its end, so 12abc fails, and 99999999999999999999 fails
    // because it is above the int64 limit of about 9.2e18. A key element is refused outside a
    // dictionary, as is a dictionary value that has no key before it.
    const char* const bad[] = {
        "",
        "not xml at all",
        "<plist><dict><key>a</key>",                                      // truncated
        "<plist></plist>",                                                // no value
        "<plist><dict><key>a</key></dict></plist>",                       // key without value
        "<plist><dict><string>a</string><string>b</string></dict></plist>",  // value without key
        "<plist><integer>12abc</integer></plist>",
        "<plist><integer>99999999999999999999</integer></plist>",
        "<plist><real>one</real></plist>",
        "<plist><real>nan</real></plist>",
        "<plist><data>!!!!</data></plist>",
        "<plist><array><thing/></array></plist>",                         // unknown element
        "<plist><array><key>k</key></array></plist>",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        // Starting from 5 makes the null check mean something: a parser that returned false
        // without touching v would leave the 5 here.
        Value v(5);
        EXPECT_FALSE(engine::parsePlist(text, v));
        EXPECT_TRUE(v.isNull());
    }
}

TEST(Plist, NestingBeyondTheLimitIsRefused) {
    // Builds depth arrays inside one another, the innermost one empty. The plist wrapper does not
    // count towards the limit, since exactly kPlistMaxDepth arrays are still accepted.
    auto nested = [](int depth) {
        std::string text;
        for (int i = 0; i < depth; ++i) text += "<array>";
        for (int i = 0; i < depth; ++i) text += "</array>";
        return plistOf(text);
    };
    Value v;
    EXPECT_TRUE(engine::parsePlist(nested(engine::kPlistMaxDepth), v));
    EXPECT_FALSE(engine::parsePlist(nested(100000), v));
}

TEST(Plist, SurvivesDamagedCopiesOfARealSheet) {
    const std::string original = datatest::fixture("plist/sheet_format2.plist");
    ASSERT_FALSE(original.empty());
    // A fixed seed gives the same damage on each run, so a failing round can be repeated.
    std::mt19937 rng(1234);
    int parsed = 0;
    for (int round = 0; round < 2000; ++round) {
        std::string damaged = original;
        const int edits = 1 + int(rng() % 8);
        for (int e = 0; e < edits; ++e) damaged[rng() % damaged.size()] = char(rng() % 256);
        // Cutting comes after the edits because it can leave an empty string, and the edits take a
        // remainder by the size, which must not be zero.
        if (round % 3 == 0) damaged.resize(rng() % damaged.size());
        Value v;
        if (engine::parsePlist(damaged, v)) ++parsed;
        else EXPECT_TRUE(v.isNull());
    }
    // Some damage lands in text and still parses; the point is that none of it crashes.
    EXPECT_GT(parsed, 0);
}

TEST(Plist, ReadFileThroughFileUtils) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // The singleton outlives a test, so the root and search paths set here would leak into later
    // ones without destroyInstance at the end. The checks use EXPECT, which carries on after a
    // failure; ASSERT would return before that call.
    files->setResourceRoot(ZEMBRAK_TEST_DATA);
    files->setSearchPaths({});
    const Value sheet = engine::readPlistFile("plist/sheet_format0.plist");
    EXPECT_EQ(sheet.asMap().at("metadata").asMap().at("textureFileName").asString(), "hub.png");
    EXPECT_TRUE(engine::readPlistFile("plist/missing.plist").isNull());
    EXPECT_TRUE(engine::readPlistFile("tmx/objects.tmx").isNull());  // XML, but no plist
    engine::FileUtils::destroyInstance();
}
