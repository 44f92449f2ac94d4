#include "game/story/ChatScript.h"

#include <cstring>
#include <limits>
#include <pugixml.hpp>

#include "engine/data/TextNumbers.h"
#include "engine/platform/FileUtils.h"
#include "game/core/LocalizationManager.h"

using namespace chat_script;

namespace {

/// A whole decimal number in the signed 32-bit range; anything else reads 0, which is never offered.
int gotoValue(const pugi::xml_attribute& attribute) {
    int64_t value = 0;
    if (!engine::parseInt64(attribute.value(), value)) return 0;
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) return 0;
    return int(value);
}

/// Fills the block's replies from one "option" element, from reply `next` on; returns the next free one.
int readOption(const pugi::xml_node& element, CHAT_OPTIONS& block, int next) {
    for (const pugi::xml_attribute& attribute : element.attributes()) {
        if (next >= CHAT_OPTIONS::kMaxOptions) break;  // a fourth reply is ignored
        if (std::strcmp(attribute.name(), kGotoAttribute) == 0) {
            block.options[size_t(next)].gotoLine = gotoValue(attribute);
        } else if (std::strcmp(attribute.name(), kTextAttribute) == 0) {
            block.options[size_t(next)].text = attribute.as_string();
            ++next;
        }
    }
    return next;
}

}  // namespace

ChatScript readChatScript(const std::string& xmlText) {
    ChatScript chat;
    pugi::xml_document document;
    if (xmlText.empty() || !document.load_buffer(xmlText.data(), xmlText.size())) return chat;
    const pugi::xml_node root = document.document_element();
    if (std::strcmp(root.name(), kRoot) != 0) return chat;
    chat.name = root.attribute(kNameAttribute).as_string();

    CHAT_OPTIONS block;
    int nextOption = 0;
    bool inRun = false;
    for (const pugi::xml_node& element : root.children()) {
        if (element.type() != pugi::node_element) continue;
        if (std::strcmp(element.name(), kOptionElement) == 0) {
            inRun = true;
            nextOption = readOption(element, block, nextOption);
            continue;
        }
        // A line: a run of options before it is complete and belongs to the line before the run.
        if (inRun) {
            block.afterLine = int(chat.lines.size()) - 1;
            chat.blocks.push_back(block);
            block = CHAT_OPTIONS();
            nextOption = 0;
            inRun = false;
        }
        chat.lines.push_back({element.attribute(kTextAttribute).as_string()});
    }
    return chat;
}

ChatScript loadChatScript(const std::string& file) {
    const std::string variant = LocalizationManager::getInstance()->getFilename(file);
    return readChatScript(engine::FileUtils::getInstance()->getStringFromFile(variant));
}

// ---- the flow -------------------------------------------------------------------------------------

bool ChatFlow::timer() {
    if (++frames_ > kPaceFrames) {
        frames_ = 0;
        return true;
    }
    return false;
}

ChatFlow::Step ChatFlow::update() {
    if (state_ != ShowingLines && state_ != BlockDue) return {};
    if (!timer()) return {};
    return state_ == ShowingLines ? showNextLine() : offerBlock();
}

// "Reached the end" is any line at or past the last one: a reply may jump beyond it, and the chat must
// end there rather than wait for a line that never comes.
ChatFlow::Step ChatFlow::showNextLine() {
    if (currentLine_ >= lineCount()) {
        state_ = ScriptEnded;
        return {Step::OfferEnd, -1};
    }
    const int shown = currentLine_;
    if (blockIndex_ < blockCount()) {
        for (int b = 0; b < blockCount(); ++b) {
            if (script_.blocks[size_t(b)].afterLine != shown) continue;
            blockIndex_ = b;  // the last match wins
            state_ = BlockDue;
        }
    }
    ++currentLine_;
    return {Step::ShowLine, shown};
}

// A block that offers no reply at all would leave no button to press: the chat goes on past it.
ChatFlow::Step ChatFlow::offerBlock() {
    const CHAT_OPTIONS& block = script_.blocks[size_t(blockIndex_)];
    bool any = false;
    for (const CHAT_OPTION& option : block.options) any = any || offered(option);
    if (!any) {
        state_ = ShowingLines;
        ++blockIndex_;
        return {};
    }
    state_ = WaitingForReply;
    return {Step::OfferBlock, blockIndex_};
}

ChatFlow::Reply ChatFlow::reply(int option) {
    if (option < 0 || option >= CHAT_OPTIONS::kMaxOptions) return {};
    if (state_ == ScriptEnded) {
        state_ = Finished;
        return {Reply::Ended, -1, option, {}};
    }
    if (state_ != WaitingForReply) return {};
    const CHAT_OPTION& chosen = script_.blocks[size_t(blockIndex_)].options[size_t(option)];
    if (!offered(chosen)) return {};
    Reply answered{Reply::Answered, blockIndex_, option, chosen.text};
    state_ = ShowingLines;
    currentLine_ = chosen.gotoLine;
    blockIndex_ = answered.block + 1;
    return answered;
}

const CHAT_OPTIONS* ChatFlow::offeredBlock() const {
    if (state_ != BlockDue && state_ != WaitingForReply) return nullptr;
    if (blockIndex_ < 0 || blockIndex_ >= blockCount()) return nullptr;
    return &script_.blocks[size_t(blockIndex_)];
}
