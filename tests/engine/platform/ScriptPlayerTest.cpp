// The script player's queue: framed lines at their frames, turn lines when the game answers, the
// events a turn line becomes, and the ends a script can come to.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/ScriptPlayer.h"

using engine::InputEvent;
using engine::ScriptPlayer;
using engine::TurnAnswer;

namespace {

ScriptPlayer playerFor(const std::string& script) {
    const auto parsed = engine::parseInputScript(script);
    EXPECT_TRUE(parsed.ok) << parsed.error;
    ScriptPlayer player;
    player.load(parsed.events);
    return player;
}

/// Every event given out over `frames` frames, as script lines with the frame they were given on.
std::vector<std::string> play(ScriptPlayer& player, long frames) {
    std::vector<std::string> lines;
    for (long frame = 0; frame < frames; ++frame)
        for (const InputEvent& e : player.due(frame)) lines.push_back(engine::formatInputEvent(e));
    return lines;
}

InputEvent key(long frame, const char* name) {
    InputEvent e;
    e.frame = frame;
    e.kind = InputEvent::Kind::Key;
    e.key = name;
    return e;
}

// A turn line waits until the game is ready (here from frame 20), plays as what the game makes of it,
// and the framed lines after it keep their distances from the frame after it: the tap written for
// frames 5 and 6 comes on 21 and 22, the key written for 8 on 24.
TEST(ScriptPlayer, TurnLinesWaitForTheGameAndFramedLinesAfterThemKeepTheirSpacing) {
    ScriptPlayer player = playerFor("2 key A\nturn key B\n5 tap 1 1\n8 key C\n");
    std::vector<long> asked;
    player.setTurnPlayer([&asked](const InputEvent& line, std::vector<InputEvent>& events) {
        asked.push_back(line.frame);
        if (line.frame < 20) return TurnAnswer::Wait;
        events = {key(line.frame, "B")};
        return TurnAnswer::Play;
    });
    EXPECT_EQ(play(player, 40), (std::vector<std::string>{"2 key A", "20 key B", "21 down 1 1", "22 up 1 1", "24 key C"}));
    EXPECT_EQ(asked.front(), 3) << "never on the frame of the event before it";
    EXPECT_EQ(asked.back(), 20);
    EXPECT_TRUE(player.finished());
    EXPECT_EQ(player.lastPlayedFrame(), 24);
}

// A line answered Again plays its events and is asked again after them, until the game says Play;
// done with nothing to give out, it lets the next turn line be asked on the same frame.
TEST(ScriptPlayer, ALineAnsweredAgainIsAskedAfterItsEventsUntilItIsDone) {
    ScriptPlayer player = playerFor("turn hack\nturn key Z\n");
    int drags = 0;
    player.setTurnPlayer([&drags](const InputEvent& line, std::vector<InputEvent>& events) {
        if (line.kind == InputEvent::Kind::Key) {
            events = {key(line.frame, "Z")};
            return TurnAnswer::Play;
        }
        if (drags == 2) return TurnAnswer::Play;
        ++drags;
        events = {key(line.frame + 1, "Y"), key(line.frame, "X")};  // given out in frame order
        return TurnAnswer::Again;
    });
    EXPECT_EQ(play(player, 20), (std::vector<std::string>{"0 key X", "1 key Y", "2 key X", "3 key Y", "4 key Z"}));
}

// Never ends the script there, quietly, naming the line; a script whose frames run out names the
// line still waiting; a framed node that cannot be placed stops the script at its line.
TEST(ScriptPlayer, AScriptEndsAtALineThatCanNeverPlayOrCannotBePlaced) {
    ScriptPlayer never = playerFor("turn node 1,2\nturn node 3,4\n9 key A\n");
    never.setTurnPlayer([](const InputEvent& line, std::vector<InputEvent>& events) {
        if (line.tileX == 3) return TurnAnswer::Never;
        events = {key(line.frame, "B")};
        return TurnAnswer::Play;
    });
    EXPECT_EQ(play(never, 30), std::vector<std::string>{"0 key B"});
    ASSERT_NE(never.ended(), nullptr);
    EXPECT_EQ(never.ended()->line, 2);
    EXPECT_TRUE(never.finished());
    EXPECT_EQ(never.waiting(), nullptr);

    ScriptPlayer waiting = playerFor("turn swipe 1\n");
    waiting.setTurnPlayer([](const InputEvent&, std::vector<InputEvent>&) { return TurnAnswer::Wait; });
    EXPECT_TRUE(play(waiting, 30).empty());
    ASSERT_NE(waiting.waiting(), nullptr);
    EXPECT_EQ(waiting.waiting()->line, 1);
    EXPECT_FALSE(waiting.finished());

    ScriptPlayer unplaced = playerFor("3 node 1,1\n5 key A\n");
    unplaced.setPlacer([](const InputEvent&, engine::Vec2&) { return false; });
    EXPECT_TRUE(play(unplaced, 30).empty());
    ASSERT_NE(unplaced.unplaced(), nullptr);
    EXPECT_EQ(unplaced.unplaced()->line, 1);
}

// A framed node's touches go ahead of the events of their frames, as before turn lines existed.
TEST(ScriptPlayer, AFramedNodeBecomesATapAtItsPlace) {
    ScriptPlayer player = playerFor("3 node 1,1\n4 key A\n");
    player.setPlacer([](const InputEvent&, engine::Vec2& point) {
        point = {10.f, 20.f};
        return true;
    });
    EXPECT_EQ(play(player, 10), (std::vector<std::string>{"3 down 10 20", "4 up 10 20", "4 key A"}));
    EXPECT_FALSE(player.hasTurnLines());
    EXPECT_EQ(player.lastWrittenFrame(), 4);
}

}  // namespace
