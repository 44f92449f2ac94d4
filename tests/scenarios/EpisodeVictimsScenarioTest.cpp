// The RPG, review, pop-ups, spammer and phone episodes in the real program, each from
// "--start episode:N" to its end with scripted taps: the hack button once the console has ended, the
// chat button once the rewrite is over, the first reply of every choice the chat offers and at last
// "<< End chat >>". The trace shows the episode's start, the replies, its end and the next screen.
//
// The chat moves once every 51 frames, so the reply taps are planned by running the shipped chat
// file through the chat's own flow: each tap lands 20 frames after its choice is offered, well inside
// the 51 frames before anything else happens.

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "game/story/ChatScript.h"
#include "support/ProgramRun.h"

namespace {

// Screen points of the buttons at the design size 1136 x 640: the tool bar lies at (75, 42); the
// chat window (900 x 540) is centred, its reply buttons 56 apart from 166 above its bottom edge.
constexpr int kHackX = 75 + 80, kHackY = 42 + 32;
constexpr int kChatX = 75 + 240, kChatY = 42 + 32;
constexpr int kReplyX = 568, kFirstReplyY = 50 + 166, kReplyStep = 56;

// The console of every episode has ended by frame 460; the hack tap comes a little later.
constexpr int kHackFrame = 520;
constexpr int kAfterRewriteFrames = 60;
constexpr int kTapAfterOffer = 20;
constexpr int kTrailingFrames = 150;  // the 1 s fade to the next screen and a little more

struct EpisodeRun {
    int number;
    const char* scene;        // the trace's name of the episode's screen
    const char* chatFile;     // the English chat, in the built asset tree
    float rewriteSeconds;     // from the hack tap to the chat button
    const char* nextScene;    // where it returns: the jobs list while the pack has a mission left
};

const EpisodeRun kRuns[] = {
    {2, "DesktopRPG", "desktops/pack1/chatDesktopRPG_EN.xml", 12.f, "Desktop"},
    {3, "DesktopReview", "desktops/pack2/chatDesktopReview_EN.xml", 15.f, "Jobs"},  // mission 2 is left
    {4, "DesktopCookies", "desktops/pack2/chatDesktopCookies_EN.xml", 3.9f, "Desktop"},
    {6, "DesktopSpammer", "desktops/pack3/chatDesktopSpammer_EN.xml", 10.f, "Desktop"},
    {8, "DesktopCellPhone", "desktops/pack4/chatDesktopCellphone_EN.xml", 11.f, "Jobs"},  // mission 2 is left
};

std::string tap(int frame, int x, int y) {
    return std::to_string(frame) + " tap " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

struct ChatPlan {
    std::string script;  // the reply taps
    int replies = 0;
    int lastFrame = 0;
};

/// Plays the chat through its flow from `openFrame`, answering each choice with its first offered
/// reply and ending with "<< End chat >>" (always the first button).
ChatPlan planChat(const ChatScript& chat, int openFrame) {
    ChatFlow flow(chat);
    ChatPlan plan;
    int pendingTap = -1, pendingOption = 0;
    for (int frame = openFrame; frame < openFrame + 20000 && !flow.finished(); ++frame) {
        if (frame == pendingTap) {
            plan.script += tap(frame, kReplyX, kFirstReplyY - kReplyStep * pendingOption);
            if (flow.reply(pendingOption).kind == ChatFlow::Reply::Answered) ++plan.replies;
            pendingTap = -1;
        }
        const ChatFlow::Step step = flow.update();
        if (step.kind == ChatFlow::Step::OfferBlock) {
            const CHAT_OPTIONS& block = chat.blocks[size_t(step.index)];
            pendingOption = 0;
            while (pendingOption < CHAT_OPTIONS::kMaxOptions - 1 && !ChatFlow::offered(block.options[size_t(pendingOption)]))
                ++pendingOption;
            pendingTap = frame + kTapAfterOffer;
        } else if (step.kind == ChatFlow::Step::OfferEnd) {
            pendingOption = 0;
            pendingTap = frame + kTapAfterOffer;
        }
        plan.lastFrame = frame;
    }
    return plan;
}

std::string readText(const std::string& path) {
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class EpisodeVictimsScenarioTest : public ProgramScenarioTest, public ::testing::WithParamInterface<EpisodeRun> {};

TEST_P(EpisodeVictimsScenarioTest, FromTheStartThroughTheHackAndTheChatToTheNextScreen) {
    const EpisodeRun& episode = GetParam();
    const ChatScript chat = readChatScript(readText(std::string(ZEMBRAK_ASSETS) + "/" + episode.chatFile));
    ASSERT_FALSE(chat.lines.empty()) << episode.chatFile;
    ASSERT_FALSE(chat.blocks.empty()) << episode.chatFile << " offers no choice";

    const int chatFrame = kHackFrame + int(episode.rewriteSeconds * 60.f) + kAfterRewriteFrames;
    const ChatPlan plan = planChat(chat, chatFrame + 2);
    ASSERT_GE(plan.replies, 1);
    const std::string script = tap(kHackFrame, kHackX, kHackY) + tap(chatFrame, kChatX, kChatY) + plan.script;
    // The chat files are read in English whatever the machine's language.
    const ProgramRun run = runProgram(ZEMBRAK_ASSETS, "episode:" + std::to_string(episode.number) + " --lang en",
                                      script, plan.lastFrame + kTrailingFrames);
    ASSERT_EQ(run.exitCode, 0) << run.log;

    const std::string number = std::to_string(episode.number);
    const std::vector<std::string> lines = traceLinesStarting(run, {"scene", "episode", "chat-choice"});
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], std::string("scene ") + episode.scene);
    EXPECT_EQ(lines[1], "episode " + number + " start");
    int choices = 0;
    size_t i = 2;
    for (; i < lines.size() && lines[i].rfind("chat-choice ", 0) == 0; ++i) ++choices;
    EXPECT_EQ(choices, plan.replies) << "every planned reply was taken";
    ASSERT_LT(i + 1, lines.size()) << "the episode did not end";
    EXPECT_EQ(lines[i], "episode " + number + " end");
    EXPECT_EQ(lines[i + 1], std::string("scene ") + episode.nextScene);
}

INSTANTIATE_TEST_SUITE_P(FiveEpisodes, EpisodeVictimsScenarioTest, ::testing::ValuesIn(kRuns),
                         [](const ::testing::TestParamInfo<EpisodeRun>& info) {
                             return std::string(info.param.scene);
                         });

}  // namespace
