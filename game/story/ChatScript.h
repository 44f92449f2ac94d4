#pragma once
// A chat with the client, as plain data and plain rules, so both can be tested without a scene.
//
// The file: root "Chat" with the other party's "name"; its child elements in order. Every element not
// named "option" is a line (its "text"), numbered from 0. A run of consecutive "option" elements is one
// block of at most three replies, offered after the last line before the run; the block is stored when
// the next line comes, so options after the last line are dropped. Inside a run each "goto" attribute
// sets the current reply's target line and each "text" its words and moves on to the next reply, so
// "goto" comes first; a fourth reply is ignored. A reply whose target is below 1 is never offered.
//
// The flow (ChatFlow) is the window's state machine, paced by a counter that ticks once every 51 frames:
//   0 ShowingLines    each tick shows the next line; a block after that line makes it 1; no line left: 3
//   1 BlockDue        the next tick offers the block's replies: 2
//   2 WaitingForReply a reply shows its text, jumps to its target line and goes back to 0
//   3 ScriptEnded     "<< End chat >>" is offered on the first reply button; taking it: 4
//   4 Finished        the owner closes the window
// The close button leads to 4 from any state.

#include <array>
#include <string>
#include <vector>

struct CHAT_LINE {
    std::string text;
};

struct CHAT_OPTION {
    std::string text;
    int gotoLine = 0;  // below 1: not offered
};

struct CHAT_OPTIONS {
    static constexpr int kMaxOptions = 3;
    int afterLine = -1;
    std::array<CHAT_OPTION, kMaxOptions> options;
};

struct ChatScript {
    std::string name;  // the other party
    std::vector<CHAT_LINE> lines;
    std::vector<CHAT_OPTIONS> blocks;
};

namespace chat_script {
inline constexpr const char* kRoot = "Chat";
inline constexpr const char* kNameAttribute = "name";
inline constexpr const char* kOptionElement = "option";
inline constexpr const char* kTextAttribute = "text";
inline constexpr const char* kGotoAttribute = "goto";
}  // namespace chat_script

/// The chat in `xmlText`; no lines and no blocks when it does not parse or its root is not "Chat".
ChatScript readChatScript(const std::string& xmlText);
/// Reads the current language's variant of `file` (LocalizationManager::getFilename) through the search
/// paths; an empty chat when it cannot be read.
ChatScript loadChatScript(const std::string& file);

class ChatFlow {
public:
    enum State : int { ShowingLines = 0, BlockDue = 1, WaitingForReply = 2, ScriptEnded = 3, Finished = 4 };
    /// The pace counter restarts after this many frames: the chat moves once every 51 frames.
    static constexpr int kPaceFrames = 50;

    /// What one frame's update asks the window to show.
    struct Step {
        enum Kind { None, ShowLine, OfferBlock, OfferEnd } kind = None;
        int index = -1;  // the line shown, or the block offered
    };
    /// What a reply did.
    struct Reply {
        enum Kind { Ignored, Answered, Ended } kind = Ignored;
        int block = -1;
        int option = -1;
        std::string text;
    };

    ChatFlow() = default;
    explicit ChatFlow(ChatScript script) : script_(std::move(script)) {}

    /// Counts a frame; true (and the counter back at 0) when it would pass kPaceFrames.
    bool timer();
    /// One frame: in states 0 and 1 the counter runs and a tick moves the chat on.
    Step update();
    /// Option `option` (0..2) of the block on offer; in state 3 any option ends the chat. Replies that
    /// are not on offer (no block shown, a hidden button, a finished chat) are ignored.
    Reply reply(int option);
    /// The close button: finished, whatever the state.
    void close() { state_ = Finished; }

    State state() const { return state_; }
    bool finished() const { return state_ == Finished; }
    int currentLine() const { return currentLine_; }
    int blockIndex() const { return blockIndex_; }
    const ChatScript& script() const { return script_; }
    /// The block on offer (state 2) or due (state 1); null when there is none.
    const CHAT_OPTIONS* offeredBlock() const;
    static bool offered(const CHAT_OPTION& option) { return option.gotoLine >= 1; }

private:
    Step showNextLine();
    Step offerBlock();
    int lineCount() const { return int(script_.lines.size()); }
    int blockCount() const { return int(script_.blocks.size()); }

    ChatScript script_;
    State state_ = ShowingLines;
    int currentLine_ = 0;
    int blockIndex_ = 0;
    int frames_ = 0;
};
