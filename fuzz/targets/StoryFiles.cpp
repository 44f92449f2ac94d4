// The story's chats: the chat file is read and then played through its flow, the replies taken in
// turn, so that the lines and targets a damaged file gives are all walked.

#include <string>

#include "fuzz/FuzzTarget.h"
#include "game/story/ChatScript.h"

namespace {
// Chat moves played per input (a reply can jump back, so a chat may never end by itself).
constexpr int kMostMoves = 400;
}  // namespace

ZEMBRAK_FUZZ_TARGET(chat) {
    ChatFlow flow(readChatScript(fuzz::text(data, size)));
    for (int move = 0; move < kMostMoves && !flow.finished(); ++move) {
        for (int frame = 0; frame <= ChatFlow::kPaceFrames; ++frame) flow.update();
        if (flow.state() == ChatFlow::WaitingForReply || flow.state() == ChatFlow::ScriptEnded)
            flow.reply(move % CHAT_OPTIONS::kMaxOptions);
    }
}
