/*
 * Shows a percentage by cutting a sprite's texture rectangle to a share of its full width. init()
 * loads the window and notes the uncut rectangle, and setPercent() works out each cut from that,
 * never from the last one. If the layout has no bar sprite, the percentage and the sounds still
 * work.
 */
#include "game/story/DesktopProgressBar.h"

#include <algorithm>

#include "engine/layout/CSLoader.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "game/core/Constants.h"
#include "game/core/UserProfile.h"
#include "game/desktop/DesktopScreen.h"

using namespace engine;
using namespace desktop_progress_bar;
namespace screen = desktop_screen;

DesktopProgressBar* DesktopProgressBar::create() { return createObject<DesktopProgressBar>(); }

bool DesktopProgressBar::init() {
    if (!Node::init()) return false;
    // The window keeps its own size (it is placed by the episode), so it is not laid out to the screen.
    root_ = CSLoader::createNode(kLayout);
    // Keeps root_ non-null for windowSize() and the text setters.
    if (!root_) root_ = Node::create();
    addChild(root_);
    setContentSize(root_->getContentSize());
    bar_ = dynamic_cast<Sprite*>(screen::child(root_, kBar));
    if (bar_) {
        // A frame's rectangle may start anywhere within a shared texture, so its origin is kept; a
        // plain texture starts at 0, 0. This has to be read before the first cut.
        if (SpriteFrame* frame = bar_->getSpriteFrame())
            fullRect_ = frame->getRect();
        else if (Texture2D* texture = bar_->getTexture())
            fullRect_ = Rect(Vec2(), texture->getContentSize());
    }
    percent_ = 0;
    setPercent(0);
    return true;
}

void DesktopProgressBar::setTitle(const std::string& title) { screen::setString(root_, kTitle, title); }

void DesktopProgressBar::setDescription(const std::string& description) {
    screen::setString(root_, kDescription, description);
}

// An empty texture rectangle means "the whole picture" to a sprite, so at 0 % the bar is hidden instead.
void DesktopProgressBar::setPercent(int percent) {
    // Only the top is capped: 130 becomes 100, while -5 stays in percent_ and is drawn as 0.
    percent_ = std::min(percent, kFullPercent);
    if (percent_ > 0) UserProfile::getInstance()->playSoundEffect(constants::kSoundPathNode);
    if (!bar_) return;
    // A picture 300 wide at 40 % is cut to 120, from the same left edge.
    const float width = fullRect_.size.width * float(std::max(percent_, 0)) / float(kFullPercent);
    bar_->setVisible(width > 0.f);
    if (width > 0.f) bar_->setTextureRect(Rect(fullRect_.origin, Size(width, fullRect_.size.height)));
}

float DesktopProgressBar::barWidth() const {
    // A hidden bar keeps the size of its last cut, so visibility is checked to report 0.
    return bar_ && bar_->isVisible() ? bar_->getContentSize().width : 0.f;
}

Size DesktopProgressBar::windowSize() const { return root_->getContentSize(); }

// Only plays the sound; hiding the window is left to the episode's endRewrite().
void DesktopProgressBar::end() { UserProfile::getInstance()->playSoundEffect(constants::kSoundMinigameWin); }
