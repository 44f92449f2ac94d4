#pragma once
// Episode 7, after pack 4's first mission: a police records database. The start logs in and searches
// for a name; the rewrite swaps the suspect's photo and rewrites the record. No tool window.

#include "game/story/DesktopEpisode.h"

class LabelAnimated;

namespace desktop_politics {
inline constexpr const char* kLayout = "desktopScreenPolitics.csb";
inline constexpr const char* kChatFile = "desktops/pack4/chatDesktopPolitics.xml";
inline constexpr const char* kPassword = "*************";
inline constexpr const char* kSearchNameKey = "desktopPolitics_search_name";
inline constexpr float kTypeSeconds = 0.1f;  // per character
inline constexpr float kTypeFontSize = 28.f;
inline constexpr float kResultsDelaySeconds = 2.f;
inline constexpr float kRecordDelaySeconds = 1.f;
inline constexpr float kBlinkSeconds = 0.2f;
inline constexpr int kPhotoBlinks = 2;
inline constexpr float kTintSeconds = 2.f;
/// The new record comes up in the old one's red and turns to the clean file's green.
inline constexpr engine::Color3B kRecordOldColor{200, 30, 30};
inline constexpr engine::Color3B kRecordNewColor{20, 140, 60};
// The layout's nodes the code drives besides the four of the record.
inline constexpr const char* kPasswordSlot = "spritePasswordSlot";
inline constexpr const char* kSearchSlot = "spriteSearchSlot";
inline constexpr const char* kResults = "nodeResults";
inline constexpr const char* kResultsScroll = "scrollViewResults";
inline constexpr const char* kPhotoOld = "spritePhotoOld";
inline constexpr const char* kPhotoNew = "spritePhotoNew";
inline constexpr const char* kCriminalOld = "labelCriminalOld";
inline constexpr const char* kCriminalNew = "labelCriminalNew";
}  // namespace desktop_politics

class DesktopPolitics : public DesktopEpisode {
public:
    enum Step { kSwapPhoto = 0, kSwapRecord = 1, kDone = 2 };

    static engine::Scene* createScene() { return sceneWith<DesktopPolitics>(); }
    bool init() override;
    void initializeDesktop() override;
    void startEpisode() override;
    void hackDesktop() override;

private:
    /// Types `text` into the slot (a typewriter label at its left edge), then runs `next`.
    void typeInto(const char* slot, const std::string& text, const std::function<void()>& next);
    void typeSearch();
    void showResults();
    void scrollResults(bool toTop);
};
