#pragma once
// The chat window of the story episodes: the client of the job talks, line by line as in a messenger,
// and the player answers through up to three reply buttons whose choice decides which line comes next
// (the file and its rules: ChatScript.h). The owner adds the window over its screen, hidden, shows it
// when the chat starts, calls updateChat() every frame while it is shown and closes the episode when
// end() turns true (the end button after the last line, or the close button at any time).
//
// Lines go into "listViewChat" as wrapped labels that settle from the text colour into the highlight
// colour; while the window is shown it claims every touch its own buttons do not take, so nothing on the
// screen beneath reacts.

#include <string>

#include "engine/base/Types.h"
#include "engine/scene/Scene.h"
#include "game/story/ChatScript.h"

namespace engine::ui {
class Button;
}

namespace chat_window {
inline constexpr const char* kLayout = "chat.csb";
inline constexpr const char* kList = "listViewChat";
inline constexpr const char* kButtonClose = "buttonClose";
/// "buttonChatOption1".."3" and their captions "labelChatOption1".."3".
inline constexpr const char* kOptionButtonPrefix = "buttonChatOption";
inline constexpr const char* kOptionLabelPrefix = "labelChatOption";
inline constexpr float kFontSize = 22.f;
inline constexpr float kTintSeconds = 1.f;
inline constexpr float kScrollSeconds = 0.2f;
/// A new line appears in the text colour and settles into the highlight colour.
inline constexpr engine::Color3B kTextColor{227, 245, 245};
inline constexpr engine::Color3B kHighlightColor{56, 236, 130};
/// Keys of the fixed texts in the desktop string table.
inline constexpr const char* kKeyReply = "chat_reply";
inline constexpr const char* kKeyEnd = "chat_end";
}  // namespace chat_window

class Chat : public engine::Layer {
public:
    /// A chat window for `file` (named before its language variant); the owner hides it until needed.
    static Chat* createWithFilename(const std::string& file);
    bool initWithFilename(const std::string& file);

    /// True once the chat is finished (state 4).
    bool end() const { return flow_.finished(); }
    /// The per-frame step: a line, the replies or the end button when the pace counter ticks.
    void updateChat();
    /// Reply button `option` (0..2): the answer, or the end of the chat after the last line.
    void replyChat(int option);
    /// Shows the replies of the block on offer on their buttons; hides the buttons of replies not offered.
    void setChatReply();
    /// Appends one line to the list and scrolls to it.
    void addChatMessage(const std::string& text);
    /// The pace counter: true once every 51 calls.
    bool Timer() { return flow_.timer(); }

    const ChatFlow& flow() const { return flow_; }
    engine::Node* root() const { return root_; }
    engine::ui::Button* optionButton(int option) const;

    void onVisibleSizeChanged() override;

private:
    void claimTouchesWhileShown();
    void bindButtons();
    void showOption(int option, const std::string& caption);
    void hideOptions();
    void offerEnd();
    void showLine(int line);

    engine::Node* root_ = nullptr;  // owned as a child
    ChatFlow flow_;
};
