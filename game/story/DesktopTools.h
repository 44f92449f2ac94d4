#pragma once
// The tool bar of the story episodes: "buttonToolsWebsite" starts the hack, "buttonToolsEnd" (shown
// once the rewrite is over) opens the chat. A tap only raises a flag; the episode reads the flags in
// its own per-frame flow, so a tap at the wrong moment waits or is ignored there, not here.
//
// It also knows how many missions each pack has (the "file" elements of the pack's jobs file), so the
// episode can tell whether the current pack has a mission left to open.

#include <array>

#include "engine/scene/Node.h"

namespace desktop_tools {
inline constexpr const char* kLayout = "desktopScreenTools.csb";
inline constexpr const char* kHackButton = "buttonToolsWebsite";
inline constexpr const char* kChatButton = "buttonToolsEnd";
inline constexpr const char* kHackCaption = "labelToolsWebsite";
inline constexpr const char* kChatCaption = "labelToolsEnd";
inline constexpr int kPackCount = 5;
/// The buttons' captions in the "hackdesktop" strings.
inline constexpr const char* kHackCaptionKey = "desktopTools_button_hack";
inline constexpr const char* kChatCaptionKey = "desktopTools_button_chat";
}  // namespace desktop_tools

class DesktopTools : public engine::Node {
public:
    /// `interfaceType` is kept for the episodes that pass one; every episode shows the same bar.
    static DesktopTools* createWithInterfaceType(int interfaceType);
    bool init(int interfaceType);

    /// The hack button was tapped (stays set). A bar without that button cannot be tapped, so the
    /// step it would wait for is not waited for.
    bool hack() const { return hack_ || !hackButton_; }
    /// The chat button was tapped (stays set); also true for a bar without it.
    bool chat() const { return chat_ || !chatButton_; }
    /// The rewrite is over: shows the chat button.
    void finish();
    /// The mission count of the profile's current pack; 0 for a pack without a jobs file.
    int totalJobs() const;
    int jobsInPack(int pack) const;
    /// The missions of pack `pack` (0-based) as its jobs file, in the player's language, lists them.
    static int readJobsInPack(int pack);

    engine::Node* root() const { return root_; }

private:
    void countJobs();
    void setCaption(const char* label, const char* key);

    engine::Node* root_ = nullptr;
    engine::Node* hackButton_ = nullptr;
    engine::Node* chatButton_ = nullptr;
    bool hack_ = false;
    bool chat_ = false;
    int interfaceType_ = 0;
    std::array<int, desktop_tools::kPackCount> jobs_{};
};
