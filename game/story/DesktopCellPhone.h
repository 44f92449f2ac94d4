#pragma once
// Episode 8, after pack 4's second mission: a phone on a desk. Its home screen opens the inbox (five
// mails), the contacts (ten), the gallery (six photos, one at a time) and the phone's info; every app
// goes back home. The rewrite copies the phone: 10 % a second for ten seconds, and a second after
// the tenth the copy is over.

#include <string>
#include <vector>

#include "game/story/DesktopEpisode.h"

namespace desktop_cellphone {
inline constexpr const char* kLayout = "desktopScreenCellphone.csb";
inline constexpr const char* kChatFile = "desktops/pack4/chatDesktopCellphone.xml";
inline constexpr const char* kToolTitle = "BACKUP RECOVER TOOL V2.55";
inline constexpr const char* kToolDescriptionKey = "desktopCellPhone_tool_description";
inline constexpr const char* kHome = "nodeHome";
inline constexpr const char* kMails = "nodeMails";
inline constexpr const char* kContacts = "nodeContacts";
inline constexpr const char* kPhotos = "nodePhotos";
inline constexpr const char* kInfo = "nodeInfo";
inline constexpr const char* kBack = "buttonBack";
inline constexpr const char* kPhotoPattern = "spritePhoto%i";
inline constexpr const char* kPhotoCount = "labelPhotoCount";
inline constexpr const char* kPreviousPhoto = "buttonPrevious";
inline constexpr const char* kNextPhoto = "buttonNext";
inline constexpr int kPhotoTotal = 6;
inline constexpr int kCopySteps = 10;
inline constexpr int kPercentPerStep = 10;
inline constexpr float kStepSeconds = 1.f;
}  // namespace desktop_cellphone

class DesktopCellPhone : public DesktopEpisode {
public:
    /// Steps 1..10 copy a tenth each; step 11 ends the copy.
    enum Step { kStart = 0, kFirstCopy = 1, kCopyDone = kFirstCopy + desktop_cellphone::kCopySteps };

    static engine::Scene* createScene() { return sceneWith<DesktopCellPhone>(); }
    bool init() override;
    void bindButtons(engine::Node* layout) override;
    void initializeDesktop() override;
    void hackDesktop() override;

    /// The gallery's photo on show, 1..6.
    int shownPhoto() const { return photo_; }
    /// Shows photo `photo`, wrapping past either end of the six.
    void showPhoto(int photo);

private:
    void bindApp(engine::Node* layout, const std::string& button, const std::string& app);

    const std::vector<std::string> pages_{desktop_cellphone::kHome, desktop_cellphone::kMails,
                                          desktop_cellphone::kContacts, desktop_cellphone::kPhotos,
                                          desktop_cellphone::kInfo};
    int photo_ = 1;
};
