#pragma once
// Episode 6, after pack 3's third mission: a spammer's desktop, its files on the left and a taskbar
// that opens the shop's products, the outbox, a "study" and two photos. The rewrite deletes the
// nine files one a second, 10 % each; a second after the ninth the outbox comes to the front with
// its list of mails gone.

#include <string>
#include <vector>

#include "game/story/DesktopEpisode.h"

namespace desktop_spammer {
inline constexpr const char* kLayout = "desktopScreenSpammer.csb";
inline constexpr const char* kChatFile = "desktops/pack3/chatDesktopSpammer.xml";
inline constexpr const char* kToolTitle = "FILEMANAGER V5.02";
inline constexpr const char* kToolDescriptionKey = "desktopSpammer_tool_description";
inline constexpr const char* kProducts = "nodeProducts";
inline constexpr const char* kMails = "nodeMails";
inline constexpr const char* kStudy = "nodeStudy";
inline constexpr const char* kPhotos = "nodePhotos";
inline constexpr const char* kMailList = "scrollViewMails";
inline constexpr const char* kWindowClose = "buttonClose";
inline constexpr const char* kFilePattern = "spriteFile%i";
inline constexpr const char* kFileNamePattern = "labelFile%i";
inline constexpr int kFiles = 9;
inline constexpr int kPercentPerFile = 10;
inline constexpr float kStepSeconds = 1.f;
}  // namespace desktop_spammer

class DesktopSpammer : public DesktopEpisode {
public:
    /// Steps 1..9 delete files 1..9; step 10 shows the emptied outbox.
    enum Step { kStart = 0, kFirstFile = 1, kOutboxStep = 10 };

    static engine::Scene* createScene() { return sceneWith<DesktopSpammer>(); }
    bool init() override;
    void bindButtons(engine::Node* layout) override;
    void initializeDesktop() override;
    void hackDesktop() override;

private:
    void deleteFile(int file);

    const std::vector<std::string> windows_{desktop_spammer::kProducts, desktop_spammer::kMails,
                                            desktop_spammer::kStudy, desktop_spammer::kPhotos};
};
