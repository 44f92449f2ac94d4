#pragma once
// Episode 1, after pack 1's second mission: an app store's front page. The rewrite slides the
// featured game off the banner and the client's game, Tolvane, into its place. No tool window.

#include "game/story/DesktopEpisode.h"

namespace desktop_featured {
inline constexpr const char* kLayout = "desktopScreenAppstore.csb";
inline constexpr const char* kChatFile = "desktops/pack1/chatDesktopFeatured.xml";
inline constexpr const char* kFeaturedGame = "spriteGame1";
inline constexpr const char* kPromotedGame = "spriteGameTolvane";
inline constexpr float kSlideSeconds = 2.f;
inline constexpr float kFeaturedOutX = -200.f, kFeaturedOutY = 200.f;
inline constexpr float kPromotedInX = 1000.f, kPromotedInY = 600.f;
}  // namespace desktop_featured

class DesktopFeatured : public DesktopEpisode {
public:
    enum Step { kSlideOut = 0, kSlideIn = 1, kDone = 2 };

    static engine::Scene* createScene() { return sceneWith<DesktopFeatured>(); }
    bool init() override;
    void initializeDesktop() override;
    void hackDesktop() override;

private:
    engine::Vec2 featuredPlace_;
};
