#pragma once
// Episode 3, after pack 2's second mission: a game review page that pans the client's game. The
// rewrite, second by second: after 1 s (10 %) the title takes its new words and is tinted over 2 s;
// 3 s later (30 %) the old text gives way to the new one (tinted over 2 s) and an advert with a
// blinking download line appears; 1 s later (10 %) the five stars fill, one every 2 s, 10 % each.

#include "engine/base/Types.h"
#include "game/story/DesktopEpisode.h"

namespace desktop_review {
inline constexpr const char* kLayout = "desktopScreenGames1.csb";
inline constexpr const char* kChatFile = "desktops/pack2/chatDesktopReview.xml";
inline constexpr const char* kToolTitle = "SQL INYECTING TOOL V5.02";
inline constexpr const char* kToolDescriptionKey = "desktopReview_tool_description";
inline constexpr const char* kTitle = "labelReviewTitle";
inline constexpr const char* kNewTitleKey = "desktopReview_title";
inline constexpr const char* kContentOld = "labelContentOld";
inline constexpr const char* kContentNew = "labelContentNew";
inline constexpr const char* kAdvert = "nodeAd";
inline constexpr const char* kDownload = "labelDownload";
inline constexpr const char* kStarPattern = "nodeStar%i";
inline constexpr const char* kStarEmpty = "spriteStarEmpty";
inline constexpr const char* kStarFull = "spriteStarFull";
inline constexpr int kStars = 5;
inline constexpr float kTintSeconds = 2.f;
inline constexpr float kDownloadBlinkSeconds = 0.2f;
/// The rewritten title and text end in the site's own accent colours.
inline constexpr engine::Color3B kTitleTint{200, 36, 48};
inline constexpr engine::Color3B kContentTint{20, 110, 60};
}  // namespace desktop_review

class DesktopReview : public DesktopEpisode {
public:
    /// Each step runs when its wait is over; steps 4..8 fill stars 1..5.
    enum Step { kStart = 0, kTitleStep = 1, kContentStep = 2, kScoreStep = 3, kFirstStar = 4 };

    static engine::Scene* createScene() { return sceneWith<DesktopReview>(); }
    bool init() override;
    void initializeDesktop() override;
    void hackDesktop() override;

private:
    void rewriteTitle();
    void rewriteContent();
    void fillStar(int star);
};
