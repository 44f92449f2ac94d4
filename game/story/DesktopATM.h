#pragma once
// Episode 5, after pack 3's second mission: a bank's cash machine. The PIN is typed, the intro
// screen waits for "continue", the home screen opens the money, account and dating-ad screens; while
// the console runs nobody can stop the bank's jumping logo. The rewrite brands the machine with the
// client's bank: new name and logo, the withdraw button renamed, the ad gone.

#include "game/story/DesktopEpisode.h"

class PiggyATM;

namespace desktop_atm {
inline constexpr const char* kLayout = "desktopScreenATM.csb";
inline constexpr const char* kChatFile = "desktops/pack3/chatDesktopATM.xml";
inline constexpr const char* kToolTitle = "BACKUP RECOVER TOOL V2.55";
inline constexpr const char* kToolDescription = "Restoring backup files...";
inline constexpr const char* kPin = "*****";
inline constexpr float kPinFontSize = 40.f;
inline constexpr float kPinSecondsPerChar = 0.5f;
inline constexpr float kPinOffsetX = 20.f;  // right of "labelPassword"
inline constexpr const char* kWithdrawCaptionKey = "desktopATM_button_withdraw";
inline constexpr float kNewBrandSeconds = 5.f;
inline constexpr int kPercentBrand = 30;
inline constexpr int kPercentCaption = 60;
inline constexpr float kGirlSlide = 100.f, kGirlSlideSeconds = 2.f;
}  // namespace desktop_atm

class DesktopATM : public DesktopEpisode {
public:
    /// The rewrite's steps; 3 waits for the new logo's blinking.
    enum Step { kBrand = 2, kWaitBrand = 3, kCaption = 4, kDone = 5 };

    static engine::Scene* createScene() { return sceneWith<DesktopATM>(); }
    bool init() override;
    void bindButtons(engine::Node* layout) override;
    void initializeDesktop() override;
    void startEpisode() override;
    void onConsoleEnded() override;
    void hackDesktop() override;

    PiggyATM* logo() const { return logo_; }
    /// The screen on show: "nodeHome", "nodeMoney", ... (empty before the home screen).
    const std::string& page() const { return page_; }

private:
    void typePin();
    void showIntro();
    void onContinue();
    void openPage(const std::string& page);
    void bindBack(const char* page);
    void addLogo();
    void brandMachine();

    PiggyATM* logo_ = nullptr;
    std::string page_;
};
