/*
 * Exercises the input script language: parsing text into events, reading it from a file,
 * formatting events back into lines, and expanding node and swipe events into touches. Most tests
 * feed a script to the parser and compare the formatted events with expected lines, so parser and
 * formatter are checked together; the read-back test compares the fields themselves. Errors must
 * name the line and a reason and leave no events behind. Only the file test touches the disk; the
 * others work on strings and share no state.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "engine/input/InputScript.h"
#include "support/TempDir.h"

using engine::InputEvent;
using engine::parseInputScript;
using Kind = engine::InputEvent::Kind;

namespace {

// Comparing formatted lines keeps the expected lists readable and makes a mismatch print as script
// text.
std::vector<std::string> describeAll(const std::vector<InputEvent>& events) {
    std::vector<std::string> lines;
    for (const InputEvent& e : events) lines.push_back(engine::formatInputEvent(e));
    return lines;
}

TEST(InputScript, ReadsTheDocumentedForm) {
    // The text mixes CR LF and LF endings, blank and whitespace-only lines, runs of spaces, a
    // comment glued to its argument and a last line without a newline. Its eleven event lines give
    // twelve events, because the tap splits into a down and an up.
    const auto result = parseInputScript(
        "# frame  event   args\r\n"
        "30      tap     568 320     # down on frame 30, up on frame 31\r\n"
        "\n"
        "   \t\n"
        "90      down    500.5 -300\n"
        "95      move    560 280\n"
        "100     up      600 250\n"
        "120     key     Escape#trailing comment without a space\n"
        "120 key Return\n"
        "130 key Left_Shift\n"
        "150     node    6,3\n"
        "200     swipe   1\n"
        "210 node 0,12 # the map's edge\n"
        "210 swipe 3");
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(describeAll(result.events),
              (std::vector<std::string>{"30 down 568 320", "31 up 568 320", "90 down 500.5 -300", "95 move 560 280",
                                        "100 up 600 250", "120 key Escape", "120 key Return", "130 key Left_Shift",
                                        "150 node 6,3", "200 swipe 1", "210 node 0,12", "210 swipe 3"}));
    // Each event knows its line, a tap's two halves included, for messages at replay time.
    std::vector<int> lines;
    for (const InputEvent& e : result.events) lines.push_back(e.line);
    EXPECT_EQ(lines, (std::vector<int>{2, 2, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
}

TEST(InputScript, ATapsUpIsOrderedByFrameThenAsWritten) {
    // The tap's up falls on frame 11, so it moves behind the key on frame 10. It still precedes
    // the move on frame 11, because the tap was written first. Sorting by frame alone without
    // keeping the written order could swap those two.
    const auto result = parseInputScript("10 tap 1 2\n10 key A\n11 move 3 4\n");
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(describeAll(result.events),
              (std::vector<std::string>{"10 down 1 2", "10 key A", "11 up 1 2", "11 move 3 4"}));
}

TEST(InputScript, MalformedLinesAreReportedWithTheirLineNumber) {
    // The expected reason is only a fragment of the message, so the rest of the wording is free to
    // change.
    struct Case {
        std::string script;
        int line;
        const char* reasonFragment;
    };
    const Case cases[] = {
        {"30 jump 1 2", 1, "unknown event"},
        {"30 TAP 1 2", 1, "unknown event"},
        {"# comment\n\n30 tap 1", 3, "missing"},
        {"30 tap 1 2 3", 1, "extra"},
        {"30 key", 1, "missing"},
        {"30 key Left Shift", 1, "extra"},
        {"30 key NoSuchKey", 1, "unknown key \"NoSuchKey\""},
        {"30 key Left_Shift_", 1, "unknown key"},
        {"30 node", 1, "missing"},
        {"30 node 6 3", 1, "extra"},
        {"30 node 6", 1, "tile"},
        {"30 node 6,", 1, "tile"},
        {"30 node ,3", 1, "tile"},
        {"30 node 6,3,1", 1, "tile"},
        {"30 node -1,3", 1, "tile"},
        {"30 node 6,+3", 1, "tile"},
        {"30 node 6.5,3", 1, "tile"},
        {"30 node 99999999999,3", 1, "tile"},
        {"30 swipe", 1, "missing"},
        {"30 swipe 1 2", 1, "extra"},
        {"30 swipe 4", 1, "direction"},
        {"30 swipe -1", 1, "direction"},
        {"30 swipe up", 1, "direction"},
        {"30 swipe 1.0", 1, "direction"},
        {"9223372036854775805 swipe 1", 1, "range"},  // its release would be past the last frame
        {"30", 1, "missing"},
        {"30 # tap 1 2", 1, "missing"},
        {"x tap 1 2", 1, "frame"},
        {"3.5 tap 1 2", 1, "frame"},
        {"+3 tap 1 2", 1, "frame"},
        {"-5 tap 1 2", 1, "negative"},
        {"99999999999999999999 tap 1 2", 1, "range"},
        {"9223372036854775807 tap 1 2", 1, "range"},
        // Past the bound, a headless run's margin after the last line would overflow.
        {"10 key A\n9223372036854775804 key Escape", 2, "at most 1000000000000"},
        {"1000000000001 tap 1 2", 1, "range"},
        {"10 key A\n#" + std::string(engine::kMaxScriptLineLength, 'x') + "\n20 key B", 2, "longer than 4096"},
        {"30 tap a 2", 1, "coordinates"},
        {"30 move 1 2x", 1, "coordinates"},
        {"30 down 1 nan", 1, "coordinates"},
        {"30 down inf 1", 1, "coordinates"},
        {"30 up 1e99 1", 1, "coordinates"},
        {"10 tap 1 2\n20 up 1 2\n19 down 1 2\n5 key A", 3, "before"},
        {"10 down 1 2\n10 up 1 2\nbad", 3, "frame"},
        // Turn lines take the level's words only, and those words need a turn line.
        {"turn", 1, "missing event"},
        {"turn tap 1 2", 1, "cannot wait"},
        {"turn up 1 2", 1, "cannot wait"},
        {"30 bot 1", 1, "needs \"turn\""},
        {"30 hack", 1, "needs \"turn\""},
        {"turn hack 1", 1, "extra"},
        {"turn bot", 1, "missing"},
        {"turn bot -1", 1, "bot is not a number"},
        {"turn function 4 node", 1, "extra"},
        {"turn server x", 1, "server is not a number"},
        {"turn node 6", 1, "tile"},
        {"turn key NoSuchKey", 1, "unknown key"},
        {"40 key A\nturn node 1,1\n30 key B", 3, "before"},  // frames stay absolute across turn lines
    };
    for (const Case& c : cases) {
        const auto result = parseInputScript(c.script);
        EXPECT_FALSE(result.ok) << c.script;
        EXPECT_EQ(result.errorLine, c.line) << c.script;
        const std::string prefix = "line " + std::to_string(c.line) + ": ";
        // Searching backwards from position 0 can match only at the start, so this tests that the
        // message begins with the prefix.
        EXPECT_EQ(result.error.rfind(prefix, 0), 0u) << result.error;
        EXPECT_NE(result.error.find(c.reasonFragment), std::string::npos) << result.error;
        EXPECT_EQ(result.error.find('\n'), std::string::npos) << result.error;
        // A failed parse hands back nothing, not even the valid lines before the bad one, such as
        // "10 key A" in several cases.
        EXPECT_TRUE(result.events.empty()) << c.script;
    }
}

// A turn line keeps its place among the framed lines (they sort only between turn lines), is marked
// as waiting, and formats back as written.
TEST(InputScript, TurnLinesKeepTheirPlaceAndReadBack) {
    const auto result = parseInputScript(
        "10 tap 1 2\n"
        "turn node 6,3\n"
        "turn swipe 2\n"
        "turn key Escape\n"
        "turn function 4   # a comment\n"
        "turn bot 1\n"
        "turn hub 2\n"
        "turn server 1\n"
        "turn hack\n"
        "20 key A\n");
    ASSERT_TRUE(result.ok) << result.error;
    // The tap's up on frame 11 stays ahead of the first turn line, and the key on frame 20 stays
    // behind the last.
    EXPECT_EQ(describeAll(result.events),
              (std::vector<std::string>{"10 down 1 2", "11 up 1 2", "turn node 6,3", "turn swipe 2", "turn key Escape",
                                        "turn function 4", "turn bot 1", "turn hub 2", "turn server 1", "turn hack",
                                        "20 key A"}));
    std::vector<bool> waits;
    for (const InputEvent& e : result.events) waits.push_back(e.waitsForTurn);
    EXPECT_EQ(waits, (std::vector<bool>{false, false, true, true, true, true, true, true, true, true, false}));
    EXPECT_EQ(result.events[6].id, 1);
    EXPECT_EQ(result.events[6].line, 6);
}

// A script without events succeeds with an empty list, so callers must not take an empty list for
// an error.
TEST(InputScript, EmptyScriptsAreFine) {
    for (const char* script : {"", "\n\n", "# only a comment\n"}) {
        const auto result = parseInputScript(script);
        EXPECT_TRUE(result.ok) << script;
        EXPECT_TRUE(result.events.empty());
    }
}

// A script file is read in blocks: a line past the limit is refused without the rest of it being
// read (a sparse file of 8 GiB without a newline), and what is not a regular file is not opened (a
// FIFO would block the start for ever).
TEST(InputScriptFile, IsReadLineByLineAndOnlyFromARegularFile) {
    TempDir dir;
    // The longest line allowed, two events, and no newline after the last.
    const std::string longest = "#" + std::string(engine::kMaxScriptLineLength - 1, 'x');
    const std::string script = dir.write("script.txt", longest + "\n10 key Escape\n20 tap 1 2");
    const auto read = engine::readInputScriptFile(script);
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(describeAll(read.events), (std::vector<std::string>{"10 key Escape", "20 down 1 2", "21 up 1 2"}));
    EXPECT_EQ(read.events[1].line, 3);

    const std::string huge = dir.write("huge.txt", "10 key Escape\n");
    std::filesystem::resize_file(huge, 8ull << 30);
    const auto refused = engine::readInputScriptFile(huge);
    EXPECT_FALSE(refused.ok);
    EXPECT_FALSE(refused.unreadable);
    EXPECT_EQ(refused.error, "line 2: longer than 4096 characters");

    const std::string fifo = dir.file("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Nothing writes to the FIFO, so a plain blocking open for reading would hang the test here
    // instead of failing it.
    for (const std::string& path : {fifo, dir.path(), dir.file("missing.txt")}) {
        const auto unreadable = engine::readInputScriptFile(path);
        EXPECT_FALSE(unreadable.ok) << path;
        EXPECT_TRUE(unreadable.unreadable) << path;
        EXPECT_FALSE(unreadable.error.empty()) << path;
    }
}

TEST(InputScript, FormattedEventsReadBackExactly) {
    std::vector<InputEvent> events;
    // Events must be added in rising frame order, since the parser refuses a frame that goes
    // backwards. Tile and direction are set afterwards through `events.back()`.
    auto add = [&events](long frame, Kind kind, float x, float y, const char* key = "") {
        InputEvent e;
        e.frame = frame;
        e.kind = kind;
        e.point = {x, y};
        e.key = key;
        events.push_back(e);
    };
    add(0, Kind::Down, 568.f, 320.f);
    // These coordinates are hard to print exactly: 0.1 has no exact binary form, and others lie
    // near the largest and smallest normal floats. 16777217 is one past 2^24 and is already stored
    // as 16777216.
    add(0, Kind::Move, 0.1f, -0.3333333f);
    add(1, Kind::Move, 1e-7f, 3.4e38f);
    add(1, Kind::Move, -123.456f, 1135.99994f);
    add(2, Kind::Up, 1.17549435e-38f, 16777217.f);
    add(2, Kind::Key, 0.f, 0.f, "Escape");
    // This frame number does not fit in 32 bits, so a narrower type anywhere on the way would
    // change it.
    add(4000000000L, Kind::Key, 0.f, 0.f, "A");
    add(4000000000L, Kind::Node, 0.f, 0.f);
    events.back().tileX = 12;
    events.back().tileY = 0;
    add(4000000001L, Kind::Swipe, 0.f, 0.f);
    events.back().direction = 3;

    EXPECT_EQ(engine::formatInputEvent(events[0]), "0 down 568 320");
    EXPECT_EQ(engine::formatInputEvent(events[5]), "2 key Escape");

    std::string script;
    for (const InputEvent& e : events) script += engine::formatInputEvent(e) + "\n";
    const auto result = parseInputScript(script);
    ASSERT_TRUE(result.ok) << result.error << "\n" << script;
    // The loop below indexes both lists with one counter, so a difference in size has to stop the
    // test here.
    ASSERT_EQ(result.events.size(), events.size());
    for (size_t i = 0; i < events.size(); ++i) {
        const InputEvent& a = events[i];
        const InputEvent& b = result.events[i];
        EXPECT_EQ(a.frame, b.frame) << i;
        EXPECT_EQ(a.kind, b.kind) << i;
        EXPECT_EQ(a.key, b.key) << i;
        EXPECT_EQ(a.tileX, b.tileX) << i;
        EXPECT_EQ(a.tileY, b.tileY) << i;
        EXPECT_EQ(a.direction, b.direction) << i;
        if (a.kind == Kind::Down || a.kind == Kind::Move || a.kind == Kind::Up) {
            // Compares the bits without a tolerance: the text must hold enough digits for the
            // parser to rebuild the very same float. Other kinds are left out because their lines
            // carry no coordinates.
            EXPECT_EQ(std::memcmp(&a.point.x, &b.point.x, sizeof(float)), 0) << i << ": " << script;
            EXPECT_EQ(std::memcmp(&a.point.y, &b.point.y, sizeof(float)), 0) << i << ": " << script;
        }
    }
}

// Turns a line that yields one event into that event; a tap would not do, as it yields two. The
// EXPECTs do not stop the function, so the empty case returns a default event instead of calling
// front() on an empty vector.
InputEvent scripted(const std::string& line) {
    const auto result = parseInputScript(line);
    EXPECT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.events.size(), 1u) << line;
    return result.events.empty() ? InputEvent{} : result.events.front();
}

TEST(InputScript, ANodeIsATapOnTheTilesScreenPoint) {
    // The caller supplies the screen point, and the touches land there whatever the tile numbers
    // say. The result has the shape of a tap: down on the event's frame, up on the next.
    const auto touches = engine::touchesForNode(scripted("40 node 6,3"), {760.f, 224.f});
    EXPECT_EQ(describeAll(touches), (std::vector<std::string>{"40 down 760 224", "41 up 760 224"}));
}

// A stroke of 80 units from the avatar at 150, -30, 30 and -150 degrees: its two moves and its
// release come on the three frames after the press.
TEST(InputScript, ASwipeIsAStrokeFromTheAvatarInItsDirection) {
    const engine::Vec2 avatar(568.f, 320.f);
    // Rounded to three decimals, which is why the points below are compared with a tolerance.
    const float dx = 69.282f, dy = 40.f;  // 80 cos 30, 80 sin 30
    const struct {
        const char* line;
        engine::Vec2 end;
    } cases[] = {{"200 swipe 0", {-dx, dy}}, {"200 swipe 1", {dx, -dy}}, {"200 swipe 2", {dx, dy}}, {"200 swipe 3", {-dx, -dy}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const auto touches = engine::touchesForSwipe(scripted(c.line), avatar);
        ASSERT_EQ(touches.size(), 4u);
        const Kind kinds[] = {Kind::Down, Kind::Move, Kind::Move, Kind::Up};
        // The share of the stroke covered at each touch. For "200 swipe 1" that gives a press at
        // 568, 320 on frame 200, a move to about 602.64, 300 on 201 and to 637.28, 280 on 202, and
        // a release at that same point on 203.
        const float along[] = {0.f, 0.5f, 1.f, 1.f};
        for (size_t i = 0; i < touches.size(); ++i) {
            EXPECT_EQ(touches[i].kind, kinds[i]) << i;
            EXPECT_EQ(touches[i].frame, 200 + long(i)) << i;
            EXPECT_NEAR(touches[i].point.x, avatar.x + c.end.x * along[i], 1e-3) << i;
            EXPECT_NEAR(touches[i].point.y, avatar.y + c.end.y * along[i], 1e-3) << i;
        }
    }
}

}  // namespace
