// The chat with the client: the file's ordering rules as a table of small files, the window's state
// machine on its 51-frame pace, damaged files, the shipped chats in both languages, and the window itself
// (its buttons, texts, trace lines and a picture of it in each language).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/platform/Device.h"
#include "engine/render/ImageWriter.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "game/core/LocalizationManager.h"
#include "game/core/Trace.h"
#include "game/core/UserProfile.h"
#include "game/desktop/Desktop.h"
#include "game/story/Chat.h"
#include "game/story/ChatScript.h"
#include "support/Damage.h"
#include "support/Pictures.h"
#include "support/TempDir.h"
#include "support/DesktopFixture.h"
#include "support/TestApp.h"

namespace {

namespace fs = std::filesystem;
using engine_test::TestApp;

// The body goes in unescaped, so it must already be an XML fragment. The root's name attribute is
// what the window later puts before each line, as in "Vex: l0".
std::string chatXml(const std::string& body) { return "<Chat name=\"Vex\">" + body + "</Chat>"; }

/// `count` lines "l0".."l{count-1}" as elements.
std::string lines(int from, int to) {
    // The range is half-open: lines(1, 3) gives l1 and l2, and equal bounds give nothing. Calls
    // with adjoining ranges on either side of some options keep the number in the text equal to
    // the line's index in the script, which the flow tests rely on.
    std::string xml;
    for (int i = from; i < to; ++i) xml += "<line text=\"l" + std::to_string(i) + "\"/>";
    return xml;
}

// ---- the reader -----------------------------------------------------------------------------------

struct ExpectedBlock {
    // Zero-based index of the line the block hangs after, or -1 when the options come before the
    // first line.
    int afterLine;
    // Unused entries are spelled out as {"", 0}, because the comparison reads all three slots and
    // a shorter list would be indexed past its end.
    std::vector<std::pair<std::string, int>> options;  // text, gotoLine, for all three entries
};
// One row of the table. For lines only the count is compared; for blocks, the position and all
// three replies.
struct ReaderCase {
    const char* what;
    std::string xml;
    int lines;
    std::vector<ExpectedBlock> blocks;
};

TEST(ChatReader, FollowsTheOrderingRules) {
    // A reply is closed by its text. In the row with text "a" before goto 2, "a" closes reply 0
    // while its goto is still 0, and the 2 is held until "b" closes reply 1, giving {"a", 0} and
    // {"b", 2}. A reply whose goto reads 0 is still stored; leaving it out of the offer is up to
    // the flow.
    const std::vector<ReaderCase> cases = {
        {"any element but option is a line; a run of options is one block after the line before it",
         chatXml("<a text=\"hi\"/><msg text=\"so\"/><option goto=\"2\" text=\"yes\"/><option goto=\"3\" "
                 "text=\"no\"/><b text=\"x\"/><c text=\"y\"/>"),
         4,
         {{1, {{"yes", 2}, {"no", 3}, {"", 0}}}}},
        {"two runs separated by a line are two blocks",
         chatXml(lines(0, 1) + "<option goto=\"1\" text=\"a\"/>" + lines(1, 2) + "<option goto=\"2\" text=\"b\"/>" +
                 lines(2, 3)),
         3,
         {{0, {{"a", 1}, {"", 0}, {"", 0}}}, {1, {{"b", 2}, {"", 0}, {"", 0}}}}},
        {"a fourth option is ignored",
         chatXml(lines(0, 1) + "<option goto=\"1\" text=\"a\"/><option goto=\"2\" text=\"b\"/><option goto=\"3\" "
                               "text=\"c\"/><option goto=\"4\" text=\"d\"/>" + lines(1, 5)),
         5,
         {{0, {{"a", 1}, {"b", 2}, {"c", 3}}}}},
        {"reading text moves on: a goto after the text belongs to the next reply",
         chatXml(lines(0, 1) + "<option text=\"a\" goto=\"2\"/><option text=\"b\"/>" + lines(1, 3)),
         3,
         {{0, {{"a", 0}, {"b", 2}, {"", 0}}}}},
        {"one element may fill several replies",
         chatXml(lines(0, 1) + "<option goto=\"1\" text=\"a\" goto=\"2\" text=\"b\"/>" + lines(1, 3)),
         3,
         {{0, {{"a", 1}, {"b", 2}, {"", 0}}}}},
        {"options after the last line are not stored",
         chatXml(lines(0, 2) + "<option goto=\"1\" text=\"a\"/>"), 2, {}},
        {"options before the first line hang after no line",
         chatXml("<option goto=\"1\" text=\"a\"/>" + lines(0, 2)), 2, {{-1, {{"a", 1}, {"", 0}, {"", 0}}}}},
        {"a goto that is not a 32-bit number reads 0",
         chatXml(lines(0, 1) + "<option goto=\"4294967296\" text=\"a\"/><option goto=\"x\" text=\"b\"/>" +
                 lines(1, 2)),
         2,
         {{0, {{"a", 0}, {"b", 0}, {"", 0}}}}},
        {"another root", "<Console><line text=\"a\"/></Console>", 0, {}},
        {"not XML", "<Chat name=\"x\"><line text=\"a\"", 0, {}},
        {"empty", "", 0, {}},
    };
    for (const ReaderCase& c : cases) {
        SCOPED_TRACE(c.what);
        const ChatScript chat = readChatScript(c.xml);
        // The sizes are asserted, not just expected, since the loops below index both block lists
        // with the same counter.
        ASSERT_EQ(int(chat.lines.size()), c.lines);
        ASSERT_EQ(chat.blocks.size(), c.blocks.size());
        for (size_t b = 0; b < c.blocks.size(); ++b) {
            EXPECT_EQ(chat.blocks[b].afterLine, c.blocks[b].afterLine) << "block " << b;
            for (size_t k = 0; k < 3; ++k) {
                EXPECT_EQ(chat.blocks[b].options[k].text, c.blocks[b].options[k].first) << b << "/" << k;
                EXPECT_EQ(chat.blocks[b].options[k].gotoLine, c.blocks[b].options[k].second) << b << "/" << k;
            }
        }
    }
    // The table leaves out the name and the texts of the lines, so they are checked once here.
    const ChatScript named = readChatScript(chatXml(lines(0, 2)));
    EXPECT_EQ(named.name, "Vex");
    EXPECT_EQ(named.lines[1].text, "l1");
}

// ---- the flow -------------------------------------------------------------------------------------

/// Runs frames until the flow asks for something; the step and how many frames it took.
std::pair<ChatFlow::Step, int> nextStep(ChatFlow& flow, int limit = 1000) {
    // Counting starts at 1, so the update that yields the step is included: 51 means fifty empty
    // frames and the step on the next one. If the limit runs out, a default Step comes back with
    // the limit as its count.
    for (int frames = 1; frames <= limit; ++frames) {
        const ChatFlow::Step step = flow.update();
        if (step.kind != ChatFlow::Step::None) return {step, frames};
    }
    return {{}, limit};
}

/// Eight lines, a block after line 4 whose replies go to 7 and 5 (and one with goto 0, never offered).
ChatScript branchingChat() {
    // The goto 0 reply sits in the middle on purpose: the replies on offer are then slots 0 and 2,
    // which shows that slots keep their place and aren't closed up.
    return readChatScript(chatXml(lines(0, 5) +
                                  "<option goto=\"7\" text=\"skip\"/><option goto=\"0\" text=\"never\"/>"
                                  "<option goto=\"5\" text=\"listen\"/>" + lines(5, 8)));
}

TEST(ChatFlow, ThePaceTicksOnceEvery51Frames) {
    ChatFlow flow;
    for (int round = 0; round < 3; ++round) {
        // The timer stays false for kPaceFrames calls and is true on the one after, so the period
        // is kPaceFrames + 1. Three rounds show that it starts over by itself with nothing carried
        // across.
        for (int i = 0; i < ChatFlow::kPaceFrames; ++i) ASSERT_FALSE(flow.timer()) << round << " " << i;
        EXPECT_TRUE(flow.timer()) << round;
    }
}

TEST(ChatFlow, ABlockAfterLineFourIsOfferedOneTickLaterAndAReplyToSevenContinuesThere) {
    ChatFlow flow(branchingChat());
    for (int line = 0; line <= 4; ++line) {
        const auto [step, frames] = nextStep(flow);
        ASSERT_EQ(step.kind, ChatFlow::Step::ShowLine);
        EXPECT_EQ(step.index, line);
        EXPECT_EQ(frames, 51);
    }
    EXPECT_EQ(flow.state(), ChatFlow::BlockDue);
    EXPECT_EQ(flow.blockIndex(), 0);
    const auto [offer, frames] = nextStep(flow);
    EXPECT_EQ(offer.kind, ChatFlow::Step::OfferBlock);
    EXPECT_EQ(frames, 51);
    EXPECT_EQ(flow.state(), ChatFlow::WaitingForReply);
    // 200 frames are more than three full ticks, so a flow that kept its pace running here would
    // be caught.
    for (int i = 0; i < 200; ++i) ASSERT_EQ(flow.update().kind, ChatFlow::Step::None) << "waits for a reply";

    // An ignored reply must leave the flow waiting, or the valid reply that follows would fail.
    EXPECT_EQ(flow.reply(1).kind, ChatFlow::Reply::Ignored) << "goto 0 is not offered";
    const ChatFlow::Reply reply = flow.reply(0);
    EXPECT_EQ(reply.kind, ChatFlow::Reply::Answered);
    EXPECT_EQ(reply.text, "skip");
    EXPECT_EQ(reply.block, 0);
    EXPECT_EQ(flow.state(), ChatFlow::ShowingLines);
    EXPECT_EQ(flow.currentLine(), 7);
    // The index has moved past the script's only block, so nothing further is due and the chat can
    // run to its end.
    EXPECT_EQ(flow.blockIndex(), 1);
    EXPECT_EQ(nextStep(flow).first.index, 7);
    EXPECT_EQ(nextStep(flow).first.kind, ChatFlow::Step::OfferEnd) << "one tick after the last line";
    EXPECT_EQ(flow.state(), ChatFlow::ScriptEnded);
    // Once the script has ended, reply 0 stands for the end button. It finishes the chat, and
    // after that the same call is ignored.
    EXPECT_EQ(flow.reply(0).kind, ChatFlow::Reply::Ended);
    EXPECT_TRUE(flow.finished());
    EXPECT_EQ(flow.reply(0).kind, ChatFlow::Reply::Ignored);
}

TEST(ChatFlow, TheOtherReplyReadsTheLinesTheFirstSkips) {
    ChatFlow flow(branchingChat());
    while (flow.state() != ChatFlow::WaitingForReply) flow.update();
    // The argument is the slot in the block, not the position among the replies on offer: "listen"
    // is slot 2 although it is the second one offered.
    ASSERT_EQ(flow.reply(2).kind, ChatFlow::Reply::Answered);
    std::vector<int> shown;
    for (auto step = nextStep(flow).first; step.kind == ChatFlow::Step::ShowLine; step = nextStep(flow).first)
        shown.push_back(step.index);
    EXPECT_EQ(shown, (std::vector<int>{5, 6, 7}));
}

TEST(ChatFlow, RepliesOutOfTurnAreIgnored) {
    ChatFlow flow(branchingChat());
    EXPECT_EQ(flow.reply(0).kind, ChatFlow::Reply::Ignored) << "no block on offer yet";
    while (flow.state() != ChatFlow::BlockDue) flow.update();
    EXPECT_EQ(flow.reply(0).kind, ChatFlow::Reply::Ignored) << "due, not shown";
    flow.update();
    while (flow.state() != ChatFlow::WaitingForReply) flow.update();
    // The slots run from 0 to 2, so 3 and -1 are the nearest values outside on either side. Both
    // must be turned away before they are used as an index.
    EXPECT_EQ(flow.reply(3).kind, ChatFlow::Reply::Ignored);
    EXPECT_EQ(flow.reply(-1).kind, ChatFlow::Reply::Ignored);
    EXPECT_EQ(flow.state(), ChatFlow::WaitingForReply);
}

TEST(ChatFlow, TheCloseButtonFinishesFromEveryState) {
    // Walks the states as consecutive integers from ShowingLines to Finished, so a state added
    // between the two is tried as well, and the steering below must be able to reach it.
    for (int target = ChatFlow::ShowingLines; target <= ChatFlow::Finished; ++target) {
        ChatFlow flow(branchingChat());
        for (int i = 0; i < 5000 && flow.state() != target; ++i) {
            flow.update();
            // Replies are given only when the target lies beyond the state reached. The flow is
            // therefore pushed through the block and the end offer when needed, and otherwise left
            // to stop by itself.
            if (flow.state() == ChatFlow::WaitingForReply && target > ChatFlow::WaitingForReply) flow.reply(0);
            if (flow.state() == ChatFlow::ScriptEnded && target == ChatFlow::Finished) flow.reply(0);
        }
        // Without this check a state that was never reached within the 5000 updates would pass
        // unnoticed, as close() would be tried from some other state.
        ASSERT_EQ(flow.state(), target);
        // For the last target the flow is already finished, so this also shows that closing twice
        // does no harm to the state.
        flow.close();
        EXPECT_TRUE(flow.finished()) << "from state " << target;
    }
}

TEST(ChatFlow, AGotoPastTheLastLineEndsTheChat) {
    ChatFlow flow(readChatScript(chatXml(lines(0, 2) + "<option goto=\"99\" text=\"bye\"/>" + lines(2, 3))));
    while (flow.state() != ChatFlow::WaitingForReply) ASSERT_NE(nextStep(flow).first.kind, ChatFlow::Step::None);
    ASSERT_EQ(flow.reply(0).kind, ChatFlow::Reply::Answered);
    const auto [step, frames] = nextStep(flow);
    EXPECT_EQ(step.kind, ChatFlow::Step::OfferEnd);
    EXPECT_EQ(frames, 51);
    EXPECT_EQ(flow.state(), ChatFlow::ScriptEnded);
}

TEST(ChatFlow, ABlockThatOffersNothingIsPassedBy) {
    // None of the three entries has a goto other than 0, so waiting at this block could never be
    // ended by a reply.
    ChatFlow flow(readChatScript(chatXml(lines(0, 1) + "<option goto=\"0\" text=\"no\"/>" + lines(1, 2))));
    std::vector<int> shown;
    for (auto step = nextStep(flow).first; step.kind == ChatFlow::Step::ShowLine; step = nextStep(flow).first)
        shown.push_back(step.index);
    EXPECT_EQ(shown, (std::vector<int>{0, 1}));
    EXPECT_EQ(flow.state(), ChatFlow::ScriptEnded);
}

TEST(ChatFlow, WhenTwoBlocksFollowTheSameLineTheLastWins) {
    ChatScript chat = readChatScript(chatXml(lines(0, 1) + "<option goto=\"1\" text=\"a\"/>" + lines(1, 3)));
    ASSERT_EQ(chat.blocks.size(), 1u);
    // A copy keeps afterLine and the goto, so the text alone tells which of the two blocks was
    // chosen.
    CHAT_OPTIONS second = chat.blocks[0];
    second.options[0].text = "b";
    chat.blocks.push_back(second);
    ChatFlow flow(std::move(chat));
    while (flow.state() != ChatFlow::WaitingForReply) flow.update();
    EXPECT_EQ(flow.blockIndex(), 1);
    EXPECT_EQ(flow.reply(0).text, "b");
}

// A damaged chat can loop (a reply may jump back), so the run is bounded and always answers the first
// reply on offer: what must hold is that nothing crashes or indexes outside the script.
void playThrough(ChatFlow& flow, int frames) {
    for (int i = 0; i < frames && !flow.finished(); ++i) {
        flow.update();
        if (const CHAT_OPTIONS* block = flow.offeredBlock(); block && flow.state() == ChatFlow::WaitingForReply)
            for (int k = 0; k < CHAT_OPTIONS::kMaxOptions; ++k)
                if (ChatFlow::offered(block->options[size_t(k)])) {
                    // One reply per block: it moves the flow on, so the remaining slots of this
                    // block must not be tried.
                    flow.reply(k);
                    break;
                }
        // Pressing the end button finishes the flow, which also ends the loop before the frames
        // run out.
        if (flow.state() == ChatFlow::ScriptEnded) flow.reply(0);
    }
}

TEST(ChatFlow, DamagedChatFilesNeverCrash) {
    const std::string original = chatXml(lines(0, 4) + "<option goto=\"6\" text=\"a\"/><option goto=\"1\" text=\"b\"/>" +
                                         lines(4, 8) + "<option goto=\"2\" text=\"c\"/>" + lines(8, 9));
    damage::Damager damager(original, "<option>", 7117);
    for (int round = 0; round < 300; ++round) {
        ChatFlow flow(readChatScript(damager.variant(round)));
        // 2040 frames are forty ticks, several times what the nine lines and two blocks take in
        // one pass.
        playThrough(flow, 51 * 40);
    }
}

// ---- files, the window and the shipped chats -------------------------------------------------------

const char* const kShippedChats[] = {
    "desktops/pack1/chatDesktopFeatured.xml", "desktops/pack1/chatDesktopRPG.xml",
    "desktops/pack2/chatDesktopReview.xml",   "desktops/pack2/chatDesktopCookies.xml",
    "desktops/pack3/chatDesktopATM.xml",      "desktops/pack3/chatDesktopSpammer.xml",
    "desktops/pack4/chatDesktopPolitics.xml", "desktops/pack4/chatDesktopCellphone.xml",
};

// Runs the real window in a test app. Tests of behaviour use a scratch root with a small chat of
// their own; tests of the shipped chats start on the asset folder itself.
class ChatWindowTest : public DesktopFixture {
protected:
    /// An app on `root` in `language` with the desktop's search paths, running an empty scene.
    void start(const std::string& root, const std::string& language) {
        startApp(root, language);
        app_->runScene();
    }
    /// A scratch root holding the window's layout, font and strings and `chat` as "story/chat_EN.xml".
    void startWithChat(const std::string& chat) {
        const fs::path assets = ZEMBRAK_ASSETS;
        for (const char* file : {"interfaces/SD/chat.layout", "fonts/code.ttf", "strings/desktop_EN.json"}) {
            // copy_file doesn't create folders, so each file's folder has to exist first.
            fs::create_directories((fs::path(scratch_.path()) / file).parent_path());
            fs::copy_file(assets / file, fs::path(scratch_.path()) / file, fs::copy_options::overwrite_existing);
        }
        // Tests ask for "story/chat.xml" and get this file: the name is resolved to the one with
        // the language suffix, so the language started below must match the EN written here.
        scratch_.write("story/chat_EN.xml", chat);
        start(scratch_.path(), "en");
    }

    Chat* addChat(const std::string& file) {
        Chat* chat = Chat::createWithFilename(file);
        // An ASSERT can't be used in a function that returns a value, so a null chat is reported
        // here and handed back to the caller.
        EXPECT_NE(chat, nullptr);
        if (chat) app_->scene()->addChild(chat);
        return chat;
    }
    /// The owner's frame: the chat's step, then the engine's frame.
    void run(Chat* chat, int frames) {
        for (int i = 0; i < frames; ++i) {
            // The flow moves only through this call; engine frames alone don't advance it. That is
            // why 51 frames here are exactly one tick.
            chat->updateChat();
            app_->advance(1);
        }
    }
    // Returns the texts in list order, looking at the direct Text children of each item. A missing
    // list view gives an empty result, the same as an empty chat.
    std::vector<std::string> listTexts(Chat* chat) const {
        std::vector<std::string> texts;
        auto* list = dynamic_cast<engine::ui::ListView*>(chat->root()->findChildByNameRecursive("listViewChat"));
        if (!list) return texts;
        for (engine::ui::Widget* item : list->getItems())
            for (engine::Node* child : item->getChildren())
                if (auto* label = dynamic_cast<engine::ui::Text*>(child)) texts.push_back(label->getString());
        return texts;
    }
    std::string optionLabel(Chat* chat, int k) const {
        // Slots count from 0 but the label names count from 1, so slot 0 is labelChatOption1. A
        // missing label reads "(none)" to set it apart from an empty text.
        auto* label = dynamic_cast<engine::ui::Text*>(
            chat->root()->findChildByNameRecursive("labelChatOption" + std::to_string(k + 1)));
        return label ? label->getString() : "(none)";
    }
    static bool shown(engine::ui::Button* button) { return button && button->isVisible() && button->isEnabled(); }
    void tap(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        // The bounding box is in the parent's coordinates, so its centre is converted by the
        // parent and not by the node itself.
        const engine::Rect box = node->getBoundingBox();
        app_->tap(node->getParent()->convertToWorldSpace(engine::Vec2(box.getMidX(), box.getMidY())));
        // Lets the engine deliver the touch without stepping the chat, so a tap takes nothing from
        // the flow's pace.
        app_->advance(1);
    }

    TempDir scratch_;
};

TEST_F(ChatWindowTest, AMissingFileEndsAtTheFirstTick) {
    // The chat written here is never opened; the call is needed for the layout, font and strings
    // the window loads.
    startWithChat("");
    Chat* chat = addChat("story/missing.xml");
    EXPECT_TRUE(chat->flow().script().lines.empty());
    // Stopping one frame short of the tick and then running the last one pins the end offer to
    // frame 51, even for a script with no lines.
    run(chat, 50);
    EXPECT_EQ(chat->flow().state(), ChatFlow::ShowingLines);
    run(chat, 1);
    EXPECT_EQ(chat->flow().state(), ChatFlow::ScriptEnded);
    EXPECT_TRUE(shown(chat->optionButton(0)));
    EXPECT_EQ(optionLabel(chat, 0), "<< End chat >>");
    EXPECT_TRUE(listTexts(chat).empty());
}

TEST_F(ChatWindowTest, LinesRepliesAndTheEndButtonWorkByTouchAndAreTraced) {
    startWithChat(chatXml(lines(0, 2) + "<option goto=\"3\" text=\"jump\"/><option goto=\"0\" text=\"never\"/>"
                                        "<option goto=\"2\" text=\"stay\"/>" + lines(2, 4)));
    const std::string tracePath = scratch_.path() + "trace.txt";
    // Opened before the chat exists, so that its first line is recorded too.
    ASSERT_TRUE(trace::open(tracePath));
    Chat* chat = addChat("story/chat.xml");
    ASSERT_EQ(chat->flow().script().lines.size(), 4u);
    for (int k = 0; k < 3; ++k) EXPECT_FALSE(shown(chat->optionButton(k))) << "hidden at first";

    run(chat, 51 * 3);  // lines 0 and 1, then the block
    EXPECT_EQ(listTexts(chat), (std::vector<std::string>{"Vex: l0", "Vex: l1"}));
    EXPECT_TRUE(shown(chat->optionButton(0)));
    EXPECT_FALSE(shown(chat->optionButton(1))) << "goto 0";
    EXPECT_TRUE(shown(chat->optionButton(2)));
    EXPECT_EQ(optionLabel(chat, 0), "jump");
    EXPECT_EQ(optionLabel(chat, 2), "stay");

    tap(chat->optionButton(0));
    EXPECT_EQ(listTexts(chat).back(), "Reply: jump");
    // All the buttons must go after a reply, since the first one is used again for ending the
    // chat.
    for (int k = 0; k < 3; ++k) EXPECT_FALSE(shown(chat->optionButton(k)));
    run(chat, 51 * 2);  // line 3, then the end
    EXPECT_EQ(listTexts(chat).back(), "Vex: l3");
    EXPECT_EQ(optionLabel(chat, 0), "<< End chat >>");
    // Offering the end isn't the end: end() turns true only when the button is pressed.
    EXPECT_FALSE(chat->end());
    tap(chat->optionButton(0));
    EXPECT_TRUE(chat->end());
    // The trace is closed before it is read back, so the file is complete.
    trace::close();

    std::vector<std::string> events;
    std::ifstream in(tracePath);
    for (std::string line; std::getline(in, line);)
        if (line.find(" chat-") != std::string::npos) events.push_back(line.substr(line.find(' ') + 1));
    // Each record has a prefix up to its first space, which is cut off above. A choice is written
    // as block then reply, so "0 0" is the first reply of the first block. Pressing the end button
    // adds no chat record.
    EXPECT_EQ(events, (std::vector<std::string>{"chat-line 0", "chat-line 1", "chat-choice 0 0", "chat-line 3"}));
}

TEST_F(ChatWindowTest, LinesWrapToTheListAndTheCloseButtonEndsAtOnce) {
    // There is no space in the text, so it can't be wrapped at word breaks and has to be split
    // inside the word.
    const std::string longLine(300, 'w');
    startWithChat(chatXml("<line text=\"" + longLine + "\"/>" + lines(1, 3)));
    Chat* chat = addChat("story/chat.xml");
    run(chat, 51);
    auto* list = dynamic_cast<engine::ui::ListView*>(chat->root()->findChildByNameRecursive("listViewChat"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getItems().size(), 1u);
    const engine::Size item = list->getItems()[0]->getContentSize();
    EXPECT_LE(item.width, list->getInnerContainerSize().width);
    EXPECT_GT(item.height, 3 * 22.f) << "a long line wraps onto several rows";

    auto* close = dynamic_cast<engine::ui::Button*>(chat->root()->findChildByNameRecursive("buttonClose"));
    tap(close);
    // Two lines of the script are still to come, so closing must not wait for the script to end.
    EXPECT_TRUE(chat->end()) << "while lines are still coming";
}

TEST_F(ChatWindowTest, WhileShownTheWindowTakesTheTouchesMeantForTheScreenBeneath) {
    startWithChat(chatXml(lines(0, 2)));
    int taps = 0;
    engine::ui::Button* beneath = engine::ui::Button::create();
    // Centred at (568, 320) with this size, the button covers x 0 to 1136 and y 0 to 640, so the
    // tap at (40, 40) lands on it.
    beneath->setContentSize(engine::Size(1136, 640));
    beneath->setPosition(engine::Vec2(568, 320));
    beneath->addTouchEventListener([&taps](engine::Ref*, engine::ui::Widget::TouchEventType event) {
        // Counts only the end of a touch, so one tap adds one and not one for each touch event.
        if (event == engine::ui::Widget::TouchEventType::ENDED) ++taps;
    });
    app_->scene()->addChild(beneath);
    Chat* chat = addChat("story/chat.xml");
    // The hidden round proves that the button beneath does get a tap at this point. Without it, an
    // unchanged count at the end would say nothing about the window.
    chat->setVisible(false);
    app_->tap(40, 40);
    app_->advance(1);
    EXPECT_EQ(taps, 1) << "hidden, it takes nothing";
    chat->setVisible(true);
    app_->tap(40, 40);
    app_->advance(1);
    EXPECT_EQ(taps, 1);
}

/// Every shipped chat in one language: the party's name, 10 to 20 lines, replies within the lines and
/// short enough for their button, one real choice, and every way through it reaches the end.
void checkShippedChat(const std::string& file, const ChatScript& chat) {
    SCOPED_TRACE(file);
    EXPECT_FALSE(chat.name.empty());
    const int count = int(chat.lines.size());
    EXPECT_GE(count, 10);
    EXPECT_LE(count, 20);
    bool realChoice = false;
    for (const CHAT_OPTIONS& block : chat.blocks) {
        EXPECT_GE(block.afterLine, 0);
        // A set, because replies that lead to the same line are no choice: targets 5 and 5 leave
        // one entry, 5 and 8 leave two.
        std::set<int> targets;
        for (const CHAT_OPTION& option : block.options) {
            if (!ChatFlow::offered(option)) continue;
            // The flow itself would take a larger target and simply end the chat; a shipped chat
            // is held to lines that exist.
            EXPECT_LT(option.gotoLine, count) << option.text;
            EXPECT_FALSE(option.text.empty());
            targets.insert(option.gotoLine);
        }
        realChoice = realChoice || targets.size() > 1;
    }
    EXPECT_TRUE(realChoice) << "no block whose replies lead to different lines";
    for (const CHAT_LINE& line : chat.lines) EXPECT_FALSE(line.text.empty());
}

/// Follows every combination of replies (each block has at most three) and expects the end each time.
void expectEveryPathEnds(const ChatScript& chat, std::vector<int> choices = {}) {
    ChatFlow flow(chat);
    size_t answered = 0;
    // A tick here is one step of the flow, not a frame. The limit stops a chat whose replies lead
    // round in a circle, which then fails the check after the loop.
    for (int tick = 0; tick < 200 && flow.state() != ChatFlow::ScriptEnded; ++tick) {
        nextStep(flow);
        if (flow.state() != ChatFlow::WaitingForReply) continue;
        if (answered == choices.size()) {
            const CHAT_OPTIONS* block = flow.offeredBlock();
            for (int k = 0; k < CHAT_OPTIONS::kMaxOptions; ++k) {
                if (!ChatFlow::offered(block->options[size_t(k)])) continue;
                std::vector<int> next = choices;
                next.push_back(k);
                expectEveryPathEnds(chat, next);
            }
            // This call only branched; the calls it made check the ends.
            return;
        }
        ASSERT_EQ(flow.reply(choices[answered++]).kind, ChatFlow::Reply::Answered);
    }
    EXPECT_EQ(flow.state(), ChatFlow::ScriptEnded) << "choices " << ::testing::PrintToString(choices);
}

TEST_F(ChatWindowTest, EveryShippedChatReadsInBothLanguagesWithARealChoice) {
    for (const char* language : {"en", "es"}) {
        // The app must be running in the language before the chats are loaded, because the file
        // names in the list carry no language.
        start(ZEMBRAK_ASSETS, language);
        for (const char* file : kShippedChats) {
            const ChatScript chat = loadChatScript(file);
            checkShippedChat(std::string(file) + " " + language, chat);
            expectEveryPathEnds(chat);
            // Each reply fits its button on one line.
            for (const CHAT_OPTIONS& block : chat.blocks)
                for (const CHAT_OPTION& option : block.options) {
                    if (!ChatFlow::offered(option)) continue;
                    // Measures the text in a real label, which needs the font from the running
                    // app.
                    engine::ui::Text* label = engine::ui::Text::create(option.text, "code.ttf", 22.f);
                    EXPECT_LE(label->getContentSize().width, 840.f) << file << " " << language << ": " << option.text;
                }
        }
        stopApp();
    }
}

// ---- pictures -----------------------------------------------------------------------------------

TEST_F(ChatWindowTest, APictureOfTheChatWithLinesAndRepliesInEachLanguage) {
    for (const char* language : {"en", "es"}) {
        start(ZEMBRAK_ASSETS, language);
        if (!app_->startRenderer()) GTEST_SKIP() << app_->error();
        app_->runScene();
        Chat* chat = addChat(kShippedChats[4]);
        auto untilReplies = [&] {
            for (int i = 0; i < 51 * 20 && chat->flow().state() != ChatFlow::WaitingForReply; ++i) run(chat, 1);
            // An ASSERT inside the lambda leaves only the lambda, so the test goes on after a
            // failure here.
            ASSERT_EQ(chat->flow().state(), ChatFlow::WaitingForReply);
        };
        untilReplies();
        tap(chat->optionButton(1));  // the second reply, then the lines up to the next choice
        untilReplies();
        run(chat, 80);  // the last line settles into its colour and the list has scrolled
        EXPECT_EQ(listTexts(chat).size(), 9u) << "three lines, the reply, five lines: more than the list shows at once";
        EXPECT_TRUE(shown(chat->optionButton(0)));
        int w = 0, h = 0;
        const std::vector<uint8_t> rgba = app_->readPixels(w, h);
        const fs::path file = test_pictures::folder("zembrak-story-screens") / (std::string("chat_") + language + ".png");
        EXPECT_TRUE(engine::writePng(file.string(), rgba.data(), w, h)) << file;
        int green = 0;
        // Looks at green and red of each four-byte pixel. White or grey text has as much red as
        // green and isn't counted: (255, 255, 255) fails the red limit, while (80, 220, 80)
        // passes.
        for (size_t i = 0; i + 3 < rgba.size(); i += 4)
            if (rgba[i + 1] > 150 && rgba[i] < 140) ++green;
        EXPECT_GT(green, 500) << "no text drawn";
        stopApp();
    }
}

}  // namespace
