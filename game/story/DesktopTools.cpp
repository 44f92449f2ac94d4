/*
 * Builds the episode tool bar from its layout, turns taps on its two buttons into flags that stay
 * raised, and counts the missions of every pack once, during init. The episode polls the flags and
 * calls finish() when its rewrite is over, which reveals the chat button that init hides.
 */
#include "game/story/DesktopTools.h"

#include "engine/layout/CSLoader.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/Button.h"
#include "game/core/LocalizationManager.h"
#include "game/core/UserProfile.h"
#include "game/desktop/DesktopScreen.h"
#include "game/model/CampaignFiles.h"

using namespace engine;
using namespace desktop_tools;
namespace screen = desktop_screen;

DesktopTools* DesktopTools::createWithInterfaceType(int interfaceType) {
    return createObject<DesktopTools>(interfaceType);
}

bool DesktopTools::init(int interfaceType) {
    if (!Node::init()) return false;
    interfaceType_ = interfaceType;
    // A bar of its own size, placed by the episode.
    root_ = CSLoader::createNode(kLayout);
    // An empty node keeps init going when the layout does not load; a button that is not found
    // leaves its pointer null, and hack() or chat() then answers true.
    if (!root_) root_ = Node::create();
    addChild(root_);
    ui::Button* hack = screen::button(root_, kHackButton);
    ui::Button* chat = screen::button(root_, kChatButton);
    hackButton_ = hack;
    chatButton_ = chat;
    screen::bindButton(hack, [this] { hack_ = true; });
    screen::bindButton(chat, [this] { chat_ = true; });
    setCaption(kHackCaption, kHackCaptionKey);
    setCaption(kChatCaption, kChatCaptionKey);
    screen::setShown(root_, kHackButton, true);
    screen::setShown(root_, kChatButton, false);
    countJobs();
    return true;
}

// The layout's caption stays when the strings lack the key.
void DesktopTools::setCaption(const char* label, const char* key) {
    const std::string caption = screen::localized(LocalizationManager::kSectionHackDesktop, key);
    if (!caption.empty()) screen::setString(root_, label, caption);
}

int DesktopTools::readJobsInPack(int pack) {
    // The name goes through the localization manager first, so the count belongs to the player's
    // language.
    const std::string name = LocalizationManager::getInstance()->getFilename(campaign_files::jobsFileName(pack));
    return readJobs(FileUtils::getInstance()->getStringFromFile(name)).fileCount;
}

void DesktopTools::countJobs() {
    for (int pack = 0; pack < kPackCount; ++pack) jobs_[size_t(pack)] = readJobsInPack(pack);
}

void DesktopTools::finish() { screen::setShown(root_, kChatButton, true); }

// Any pack outside 0..4 counts as 0 missions, so a profile pointing past the last pack cannot
// index beyond the array.
int DesktopTools::jobsInPack(int pack) const {
    return pack >= 0 && pack < kPackCount ? jobs_[size_t(pack)] : 0;
}

int DesktopTools::totalJobs() const { return jobsInPack(UserProfile::getInstance()->header().currentPack); }
