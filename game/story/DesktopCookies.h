#pragma once
// Episode 4, after pack 2's third mission: a shopping site buried under adverts. Seven pop-ups lie
// at random offsets; one closed with its button fades out and comes back 3 s later somewhere else.
// Error windows come and go: one fades in, stays 1 s, fades out, and 6 s later a random one of the
// five follows. The rewrite closes the pop-ups one every 0.3 s, then the error windows, 10 % each,
// and the site's "SERVER OFFLINE" panel turns to "SERVER ONLINE", blinking.

#include <vector>

#include "engine/base/Types.h"
#include "game/story/DesktopEpisode.h"

namespace desktop_cookies {
inline constexpr const char* kLayout = "desktopScreenBanners.csb";
inline constexpr const char* kChatFile = "desktops/pack2/chatDesktopCookies.xml";
inline constexpr const char* kToolTitle = "BUG ZAPPER - ANTIVIRUS V1.5";
inline constexpr const char* kToolDescriptionKey = "desktopCookies_tool_description";
inline constexpr const char* kPopups = "nodePopups";
inline constexpr const char* kPopupPattern = "spritePopup%i";
inline constexpr const char* kPopupClose = "buttonClose";
inline constexpr const char* kErrors = "nodeErrors";
inline constexpr const char* kErrorPattern = "nodeError%i";
inline constexpr const char* kServer = "nodeServerOffline";
inline constexpr const char* kServerTitle = "labelTitle";
inline constexpr const char* kServerDescription = "labelDescription";
inline constexpr const char* kServerPicture = "spriteServer";
inline constexpr const char* kServerOnlinePicture = "deskServerOnline.png";
inline constexpr const char* kOnlineTitleKey = "desktopCookies_online_title";
inline constexpr const char* kOnlineDescriptionKey = "desktopCookies_online_text";
inline constexpr int kPopupCount = 7;
inline constexpr int kErrorCount = 5;
/// Where a pop-up starts, around its place in the layout: up to this far either way.
inline constexpr float kPopupStartRangeX = 200.f, kPopupStartRangeY = 100.f;
/// Where a closed pop-up returns: x up to 250 either way, y from 200 below to 100 above.
inline constexpr float kPopupReturnRangeX = 250.f, kPopupReturnBelow = 200.f, kPopupReturnAbove = 100.f;
inline constexpr float kPopupFadeSeconds = 0.1f;
inline constexpr float kPopupReturnSeconds = 3.f;
inline constexpr float kErrorRangeX = 200.f, kErrorRangeY = 100.f;
inline constexpr float kErrorFadeSeconds = 0.1f;
inline constexpr float kErrorStaySeconds = 1.f;
inline constexpr float kErrorPauseSeconds = 6.f;
inline constexpr float kCloseStepSeconds = 0.3f;
inline constexpr int kPercentPerWindow = 10;
inline constexpr float kOnlineBlinkSeconds = 1.f;
/// The server panel's title turns from the layout's red to this green when the server is up.
inline constexpr engine::Color3B kOnlineColour{60, 230, 110};
}  // namespace desktop_cookies

class DesktopCookies : public DesktopEpisode {
public:
    /// Steps 1..7 close pop-ups 1..7, steps 8..12 error windows 1..5, step 13 brings the server up.
    enum Step { kStart = 0, kFirstPopup = 1, kFirstError = 8, kServerStep = 13 };

    static engine::Scene* createScene() { return sceneWith<DesktopCookies>(); }
    bool init() override;
    void bindButtons(engine::Node* layout) override;
    void initializeDesktop() override;
    void hackDesktop() override;

    /// The pop-up `index` (1..7) and where the layout places it.
    engine::Node* popup(int index) const;
    engine::Vec2 popupPlace(int index) const;
    engine::Node* errorWindow(int index) const;
    engine::Vec2 errorPlace(int index) const;

private:
    void closePopup(int index);
    void showError(int index);
    void stopErrorCycle();
    void removeWindow(engine::Node* window);
    void bringServerOnline();

    std::vector<engine::Vec2> popupPlaces_;
    std::vector<engine::Vec2> errorPlaces_;
};
