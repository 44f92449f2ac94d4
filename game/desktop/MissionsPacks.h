#pragma once
// The mission pack window of the desktop: the packs of "missionsPacks/missionsPacks.xml" on five
// buttons, the total of completed challenges beside the glider logo, the packs that total unlocks,
// and the way into a pack's jobs list. A full-screen black layer at opacity 180 under its layout.

#include <functional>
#include <vector>

#include "engine/scene/Scene.h"
#include "game/model/CampaignFiles.h"

class ScrollBar;

namespace missions_packs {
inline constexpr const char* kLayout = "missionPacks.csb";
inline constexpr int kPackButtons = 5;
inline constexpr float kCloseMargin = 50.f;
// The horizontal scroll bar's placement from "spriteScrollBarContainer".
inline constexpr float kScrollBarRaise = -1.f;
inline constexpr float kScrollBarShorten = 490.f;
inline constexpr float kBlinkSeconds = 0.1f;
inline constexpr unsigned kBlinkTimes = 4;
inline constexpr float kNewPackFadeSeconds = 0.5f;
}  // namespace missions_packs

class MissionsPacks : public engine::Layer {
public:
    static MissionsPacks* create();
    bool init() override;

    /// Unlocks every pack the total of completed challenges reaches (run whenever the window shows).
    void enabled();
    void unlockPack();
    /// Enters an unlocked pack (its jobs list); a locked one only blinks the glider counter and logo.
    void selectPack(int pack);
    void onTouchClose();
    /// A pack just unlocked (n = pack id + 1): the first opens at once, the others blink their
    /// counter first.
    void onShowNewPack(engine::Node* button, int n);
    void onOpenPack(int n);

    void setTexts();
    void setPackImages();

    /// What closing the window does besides hiding it (the desktop resumes); none by default.
    void setCloseHandler(std::function<void()> handler) { closeHandler_ = std::move(handler); }

    const std::vector<MISSION_PACK>& packs() const { return packs_; }
    engine::Node* root() const { return root_; }
    ScrollBar* scrollBar() const { return scrollBar_; }

    void onVisibleSizeChanged() override;

private:
    void readPacks();
    void bindButtons();
    void createScrollBar();
    engine::Node* packButton(int n) const;
    void blinkGlider();

    engine::Node* root_ = nullptr;  // owned as a child
    std::vector<MISSION_PACK> packs_;
    ScrollBar* scrollBar_ = nullptr;  // owned by "windowPacks"
    std::function<void()> closeHandler_;
};
