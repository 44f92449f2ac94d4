#pragma once
// Episode 2, after pack 1's fourth mission: a fantasy game's account page, the archer's character
// sheet. The rewrite strips the character: one item a second (each lowers the level by 10 from 100
// and adds 10 % to the tool), then one companion a second (20 % each), and at last "LVL 1". The
// steps add up to 130 %; the tool's window shows at most 100. The sheet, the screenshots and the
// in-game mail can be browsed with the tabs at any time.

#include <string>
#include <vector>

#include "game/story/DesktopEpisode.h"

namespace desktop_rpg {
inline constexpr const char* kLayout = "desktopScreenRPG.csb";
inline constexpr const char* kChatFile = "desktops/pack1/chatDesktopRPG.xml";
inline constexpr const char* kToolTitle = "RPG RECOVER MOD V3.01";
inline constexpr const char* kToolDescriptionKey = "desktopRPG_tool_description";
inline constexpr const char* kCharacter = "nodeCharacter";
inline constexpr const char* kPhotos = "nodePhotos";
inline constexpr const char* kMails = "nodeMails";
inline constexpr const char* kLevelLabel = "labelLevel";
/// "LVL %i ARCHER" in the story episodes' strings.
inline constexpr const char* kLevelKey = "desktopRPG_level";
inline constexpr const char* kItemPattern = "spriteRPGItem%i";
inline constexpr const char* kCompanionPattern = "deskRPGCompanion%i";
inline constexpr int kItems = 9;
inline constexpr int kCompanions = 2;
inline constexpr int kFullLevel = 100;
inline constexpr int kLevelPerItem = 10;
inline constexpr int kLastLevel = 1;
inline constexpr int kPercentPerItem = 10;
inline constexpr int kPercentPerCompanion = 20;
inline constexpr float kStepSeconds = 1.f;
}  // namespace desktop_rpg

class DesktopRPG : public DesktopEpisode {
public:
    /// Step 0 shows the tool; steps 1..9 take item 1..9, 10 and 11 the companions, 12 ends.
    enum Step { kStart = 0, kFirstItem = 1, kFirstCompanion = 10, kLastStep = 12 };

    static engine::Scene* createScene() { return sceneWith<DesktopRPG>(); }
    bool init() override;
    void bindButtons(engine::Node* layout) override;
    void initializeDesktop() override;
    void hackDesktop() override;

    /// The level the sheet shows once `itemsGone` items have vanished.
    static int levelAfterItems(int itemsGone);
    /// The level label's text for `level`.
    static std::string levelText(int level);

private:
    void removeItem(int item);
    void removeCompanion(int companion);
    void setLevel(int level);

    const std::vector<std::string> pages_{desktop_rpg::kCharacter, desktop_rpg::kPhotos, desktop_rpg::kMails};
};
