/*
 * Shows the missions of the profile's current pack, lets the player select one and leaves for the
 * next scene. init() reads the jobs, builds the buttons and descriptions, and only then selects a
 * mission, since selecting looks both up. A selection passes through buttonSelected(), which
 * writes currentMission to the profile header, and setJobDescription(), which fills the
 * description and the status bar. The badges and the status bar count into the same challenges_,
 * so it holds the mission counted last. Mission indexes are 0-based, while button tags, selected_
 * and the arguments of challengesNetwork() are 1-based.
 */
#include "game/desktop/Jobs.h"

#include <algorithm>
#include <string>

#include "engine/actions/Action.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "game/core/Constants.h"
#include "game/core/LocalizationManager.h"
#include "game/core/SceneFlow.h"
#include "game/core/UserProfile.h"
#include "game/desktop/ConsoleNmap.h"
#include "game/desktop/DebriefScreenFunctions.h"
#include "game/desktop/Desktop.h"
#include "game/desktop/DesktopScreen.h"
#include "game/model/Challenges.h"
#include "game/widgets/ScrollBar.h"

using namespace engine;
using namespace jobs_screen;
namespace screen = desktop_screen;

namespace {

constexpr int kDesktopWithPackWindow = 1;
constexpr float kIconFallbackSize = 144.f;

// The mission index is shifted by one but the icon number is not: mission 0 is named
// "buttonFile1", while icon 3 uses the frame "missionIcon3.png".
std::string missionButtonName(int mission) { return "buttonFile" + std::to_string(mission + 1); }
std::string iconFrame(int icon) { return "missionIcon" + std::to_string(icon) + ".png"; }
/// The size of a mission icon; a missing frame stands as an empty icon of the usual size.
Size iconSize(int icon) {
    const SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(iconFrame(icon));
    return frame ? frame->getOriginalSize() : Size(kIconFallbackSize, kIconFallbackSize);
}

std::string general(const char* key) { return screen::localized(LocalizationManager::kSectionGeneral, key); }

// Counts the flags that are not zero, whatever their value. A record with a negative pack counts
// as having none set.
int setChallengeFlags(const LEVEL_DATA& record) {
    if (record.pack < 0) return 0;
    int set = 0;
    for (uint8_t flag : record.challenges) set += flag ? 1 : 0;
    return set;
}

void switchToFunctions() {
    scene_flow::switchTo(scene_flow::Switch::JobsContinueToFunctions, DebriefScreenFunctions::createScene());
}

}  // namespace

namespace jobs_screen {

// For a 600 wide list and 144 x 144 buttons the row is 600 x 214. The buttons are centred at x 150
// and 450 and at y 142, so their lower edge is at y 70. The name is centred at (72, -35) in the
// button's space, which is y 35 in the row: the middle of the 70 high band.
MissionRowLayout missionRowLayout(float listWidth, const Size& button) {
    MissionRowLayout layout;
    // At least two buttons wide, so that a list narrower than the pair still keeps both in their row.
    layout.row = Size(std::max(listWidth, button.width * 2.f), button.height + float(kRowExtraHeight));
    const float buttonY = layout.row.height - button.height * 0.5f;
    layout.firstCentre = Vec2(layout.row.width * 0.25f, buttonY);
    layout.secondCentre = Vec2(layout.row.width * 0.75f, buttonY);
    layout.nameCentre = Vec2(button.width * 0.5f, -float(kRowExtraHeight) * 0.5f);
    return layout;
}

// With a view 500 high and four rows of 214, the inner container is 856 high and its top position
// is -356. Row 1 has its bottom at 428, which is above 356, so the list stays at the top. Row 2
// has its bottom at 214, below the view, so the result is -214; row 3 gives 0, the end of the
// list. When the rows do not fill the view, inner equals the view height and the result is 0 for
// every row.
float listPositionShowingRow(int row, float rowHeight, int rows, float viewHeight) {
    const float inner = std::max(viewHeight, rowHeight * float(rows));
    const float top = viewHeight - inner;  // the position that shows the list's first row at the top
    const float rowBottom = inner - rowHeight * float(row + 1);  // in the inner container's space
    if (rowBottom >= -top) return top;
    return std::min(0.f, -rowBottom);
}

}  // namespace jobs_screen

Scene* Jobs::createScene() {
    Scene* scene = Scene::create();
    if (Jobs* jobs = create()) scene->addChild(jobs);
    return scene;
}

Jobs* Jobs::create() { return createObject<Jobs>(); }

Jobs::~Jobs() {
    // Balances the retain() made for each item in initItemDescription().
    for (ui::Widget* item : descriptions_) item->release();
}

bool Jobs::init() {
    if (!Layer::init()) return false;
    screen::swallowTouches(this);
    // The sheet is loaded before setJobs(), which looks up the icon frames by name for both the
    // row sizes and the buttons.
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet);
    root_ = screen::addLayout(this, kLayout);
    screen::addScreenOverlays(this);
    bindButtons();
    localizationTexts();
    readJobsFile();
    setJobs();
    bindList();
    initItemDescription();
    selectInitialMission();
    createScrollBar();
    // Comes last because it may replace the first selection and scroll the list, which needs the
    // buttons, the descriptions and the scroll bar in place.
    showNewMission();
    return true;
}

void Jobs::bindButtons() {
    const std::pair<const char*, void (Jobs::*)()> handlers[] = {
        {"buttonBack", &Jobs::onTouchBack},
        {"buttonContinue", &Jobs::onTouchContinue},
        {"buttonStartNow", &Jobs::onTouchStartNow},
    };
    for (const auto& [name, handler] : handlers) {
        ui::Button* button = screen::button(root_, name);
        screen::setTouchMargins(button, screen::kScreenButtonMargins);
        // The init-capture copies the member pointer, since a structured binding could not be
        // captured directly before C++20.
        screen::bindButton(button, [this, handler = handler] { (this->*handler)(); });
    }
}

void Jobs::localizationTexts() {
    screen::setString(root_, "buttonBack", general("button_back"));
    screen::setString(root_, "buttonContinue", general("settings"));
    screen::setString(root_, "buttonStartNow", general("button_start_now"));
    screen::setString(root_, "labelTitle", general("mission_selection"));
    UserProfile* profile = UserProfile::getInstance();
    if (!profile->unlockedNewFunction()) return;
    // A function was just unlocked: the player goes through the loadout screens this time.
    if (Node* next = screen::child(root_, "buttonContinue"))
        next->runAction(RepeatForever::create(
            Sequence::create(FadeOut::create(kContinueBlinkSeconds), FadeIn::create(kContinueBlinkSeconds))));
    // Clearing the flag makes this a one-time state: the next time the screen is built, the start
    // button shows and nothing blinks.
    profile->setUnlockedNewFunction(false);
    screen::setShown(root_, "buttonStartNow", false);
}

void Jobs::readJobsFile() {
    const int pack = UserProfile::getInstance()->header().currentPack;
    const std::string name = LocalizationManager::getInstance()->getFilename(campaign_files::jobsFileName(pack));
    // An unreadable or empty file is handled through the empty list: no rows are built, no mission
    // is selected, and currentMission stays as it was.
    jobs_ = readJobs(FileUtils::getInstance()->getStringFromFile(name)).jobs;
    if (!jobs_.empty()) return;
    // Nothing to start: only the way back stays.
    screen::setShown(root_, "buttonStartNow", false);
    screen::setShown(root_, "buttonContinue", false);
}

// Two missions to a row, each in its own half of the list's width (see missionRowLayout).
void Jobs::setJobs() {
    ui::ListView* list = screen::list(root_, "listViewMissions");
    if (!list) return;
    // Steps through the missions in pairs: five missions give rows 0-1, 2-3 and 4, the last with
    // its right half empty. The first mission's icon sets the size for the whole row.
    for (int k = 0; k < int(jobs_.size()); k += 2) {
        const MissionRowLayout layout = missionRowLayout(list->getContentSize().width, iconSize(jobs_[size_t(k)].icon));
        ui::Layout* row = ui::Layout::create();
        row->setContentSize(layout.row);
        addMissionButton(row, k, layout.firstCentre, layout.nameCentre);
        if (k + 1 < int(jobs_.size())) addMissionButton(row, k + 1, layout.secondCentre, layout.nameCentre);
        list->pushBackCustomItem(row);
    }
}

void Jobs::addMissionButton(Node* row, int mission, Vec2 centre, Vec2 nameCentre) {
    const JOB& job = jobs_[size_t(mission)];
    const std::string frame = iconFrame(job.icon);
    ui::Button* button = ui::Button::create(frame, frame, frame, ui::TextureResType::PLIST);
    if (!button) return;
    // Tags start at 1 so that 0 can mean "nothing selected" in selected_.
    button->setTag(mission + 1);
    button->setName(missionButtonName(mission));
    button->setColor(constants::kColorGreen);
    button->setPosition(centre);
    ui::Text* name = ui::Text::create(job.name, constants::kFontCode, kNameFontSize);
    name->setColor(constants::kColorGreen);
    name->setAnchorPoint(Vec2(0.5f, 0.5f));
    name->setTextHorizontalAlignment(TextHAlignment::CENTER);
    name->setPosition(nameCentre);
    name->setName("filename");
    button->addChild(name);
    // This listener plays no sound of its own; the list's selection event does that in bindList().
    button->addTouchEventListener([this, button](Ref*, ui::Widget::TouchEventType event) {
        if (event == ui::Widget::TouchEventType::ENDED) onTouchbuttonMission(button);
    });
    const PROFILE_HEADER& header = UserProfile::getInstance()->header();
    const bool unlocked = UserProfile::getInstance()->missionUnlocked(header.currentPack, mission);
    // Only unlocked missions get badges, so a locked one does not have its network file read here.
    // Locked buttons are disabled and drawn at 102 of 255, about 40 percent, with the name's
    // opacity set separately.
    if (unlocked) addIconsForButton(button, mission);
    button->setEnabled(unlocked);
    button->setOpacity(unlocked ? 255 : kLockedOpacity);
    name->setOpacity(unlocked ? 255 : kLockedOpacity);
    row->addChild(button);
    // Slots are filled by mission index, not by order of creation. If a button could not be
    // created its slot stays null or beyond the end, and missionButton() returns nullptr in both
    // cases.
    if (size_t(mission) >= buttons_.size()) buttons_.resize(size_t(mission) + 1, nullptr);
    buttons_[size_t(mission)] = button;
}

void Jobs::addIconsForButton(ui::Button* button, int mission) {
    Sprite* challenges = Sprite::createWithSpriteFrameName("iconChallenges.png");
    Sprite* done = Sprite::createWithSpriteFrameName("iconMissionOK.png");
    challenges->setPosition(Vec2(kBadgeX, kChallengesBadgeY));
    done->setPosition(Vec2(kBadgeX, kMissionOkBadgeY));
    button->addChild(challenges);
    button->addChild(done);
    const int pack = UserProfile::getInstance()->header().currentPack;
    done->setVisible(UserProfile::getInstance()->missionCompleted(pack, mission));
    // Overwrites challenges_ with this mission's count just for the badge; the selection made
    // later in init() counts again for the selected mission.
    challengesNetwork(pack + 1, mission + 1);
    challenges->setVisible(challenges_.allDone());
}

void Jobs::bindList() {
    ui::ListView* list = screen::list(root_, "listViewMissions");
    if (!list) return;
    list->addEventListener([](Ref*, ui::ListView::EventType event) {
        if (event == ui::ListView::EventType::ON_SELECTED_ITEM_START) screen::playButtonSound();
    });
    list->addEventListener([this, list](Ref*, ui::ScrollView::EventType event) {
        // The bar is created after this binding, so scroll events that arrive before then find
        // scrollBar_ null.
        if (event == ui::ScrollView::EventType::SCROLLING && scrollBar_) scrollBar_->refreshPosition(list);
    });
}

void Jobs::initItemDescription() {
    ui::ListView* list = screen::list(root_, "listViewDescription");
    const float width = list ? list->getContentSize().width : 0.f;
    const std::string detail = general("job_detail");
    for (const JOB& job : jobs_) {
        ui::Text* label = ui::Text::create(job.title + "\n\n" + detail + ": " + job.detail, constants::kFontCode,
                                           kDescriptionFontSize);
        label->setTextColor(Color4B(constants::kColorGreen, 255));
        label->setTextHorizontalAlignment(TextHAlignment::LEFT);
        // The width is fixed and the height left at 0, so the text wraps and grows downwards; the
        // content size must be read after this call to include all its lines.
        label->setTextAreaSize(Size(width, 0.f));
        label->setAnchorPoint(Vec2(0.f, 1.f));
        label->setName("labelDescriptionJob");
        const Size size = label->getContentSize();
        // The label hangs from its top left corner, so placing it at the item's full height makes
        // it fill the item exactly.
        label->setPosition(Vec2(0.f, size.height));
        ui::Layout* item = ui::Layout::create();
        item->setContentSize(size);
        item->addChild(label);
        // The extra reference keeps the item alive when setJobDescription() empties the list, so
        // that it can be shown again later.
        item->retain();
        descriptions_.push_back(item);
    }
}

void Jobs::selectInitialMission() {
    if (jobs_.empty()) return;
    const int current = UserProfile::getInstance()->header().currentMission;
    // An index outside the list falls back to the last mission: with five jobs, 2 stays 2, while 5
    // or -1 becomes 4. buttonSelected() then stores the corrected index in the profile, provided
    // that mission has a button.
    selectMission(current >= 0 && current < int(jobs_.size()) ? current : int(jobs_.size()) - 1);
}

void Jobs::selectMission(int mission) {
    if (ui::Button* button = missionButton(mission)) buttonSelected(button);
    setJobDescription(mission);
    scrollToMission(mission);
}

void Jobs::scrollToMission(int mission) {
    ui::ListView* list = screen::list(root_, "listViewMissions");
    if (!list || list->getItems().empty() || mission < 0) return;
    // During init() the rows have only just been added, so the list is laid out before its scroll
    // position is set.
    list->forceDoLayout();
    const float rowHeight = list->getItems().front()->getContentSize().height;
    const int rows = int(list->getItems().size());
    // Two missions share a row, so missions 4 and 5 both give row 2. The height of the first row
    // is taken for all of them.
    const int row = std::min(mission / 2, rows - 1);
    list->setInnerContainerPosition(
        Vec2(0.f, listPositionShowingRow(row, rowHeight, rows, list->getContentSize().height)));
    if (scrollBar_) scrollBar_->refreshVertical(list);
}

ui::Button* Jobs::missionButton(int mission) const {
    return mission >= 0 && size_t(mission) < buttons_.size() ? buttons_[size_t(mission)] : nullptr;
}

void Jobs::createScrollBar() {
    ui::ListView* list = screen::list(root_, "listViewMissions");
    Node* track = screen::child(root_, "spriteScrollBarContainer");
    Node* holder = screen::child(root_, "nodeMissionList");
    if (!list || !track || !holder) return;
    const float height = track->getBoundingBox().size.height;
    // The bar's height and position come from the track node of the layout, cut down to whole
    // units.
    scrollBar_ = ScrollBar::create(list, 0, int(track->getPositionY() + height), int(height));
    if (!scrollBar_) return;
    holder->addChild(scrollBar_);
    // The list may already stand scrolled to the selected mission; refreshPosition would skip this
    // first call as the list's own layout event.
    scrollBar_->refreshVertical(list);
}

void Jobs::colourMission(ui::Button* button, const Color3B& colour) {
    button->setEnabled(true);
    button->setColor(colour);
    // The name is a separate child with its own colour, so it is tinted along with the icon.
    if (Node* name = button->getChildByName("filename")) name->setColor(colour);
}

void Jobs::buttonSelected(ui::Button* button) {
    if (!button) return;
    // The old button turns green before the new one is lit; in the other order, touching the
    // selected button again would leave it green. With selected_ at 0 the lookup is for -1 and
    // gives nullptr.
    if (ui::Button* previous = missionButton(selected_ - 1)) colourMission(previous, constants::kColorGreen);
    selected_ = button->getTag();
    UserProfile::getInstance()->header().currentMission = selected_ - 1;  // saved by the screens that follow
    colourMission(button, constants::kColorNearWhite);
}

void Jobs::setJobDescription(int mission) {
    ui::ListView* list = screen::list(root_, "listViewDescription");
    if (list) {
        // The list is emptied even when the mission has no description, so the text of the
        // previous one never stays on screen.
        list->removeAllItems();
        if (mission >= 0 && size_t(mission) < descriptions_.size()) list->pushBackCustomItem(descriptions_[size_t(mission)]);
    }
    setStatusBar(mission);
}

void Jobs::setStatusBar(int mission) {
    const bool listed = mission >= 0 && size_t(mission) < jobs_.size();
    screen::setString(root_, "labelMissionName", listed ? jobs_[size_t(mission)].name : std::string());
    challengesNetwork(UserProfile::getInstance()->header().currentPack + 1, mission + 1);
    screen::setString(root_, "labelChallenges",
                      campaign_rules::progressText(challenges_.completed, challenges_.available));
}

// Takes 1-based numbers and turns them back into the 0-based ones that the file name and the
// profile use: pack 1, mission 3 reads pack 0, mission 2. The level list comes from the network
// file, and the flags that are set come from the profile, level by level.
void Jobs::challengesNetwork(int pack, int mission) {
    challenges_ = {};
    const std::string name = campaign_files::networkFileName(pack - 1, mission - 1);
    const std::vector<LEVEL_CHALLENGES> levels =
        readNetworkLevels(FileUtils::getInstance()->getStringFromFile(name), nullptr);
    UserProfile* profile = UserProfile::getInstance();
    challenges_ = campaign_rules::countMissionChallenges(levels, [&](int level) {
        return setChallengeFlags(profile->levelData(pack - 1, mission - 1, level));
    });
}

void Jobs::showNewMission() {
    UserProfile* profile = UserProfile::getInstance();
    const PROFILE_HEADER& header = profile->header();
    TEMPORAL_HEADER& temporal = profile->temporalHeader();
    if (temporal.newMissionUnlocked) {
        // The flag is cleared before the button is looked up, so the announcement is used up even
        // when nothing flashes.
        temporal.newMissionUnlocked = 0;
        const LEVEL_DATA record = profile->levelData(header.currentPack, header.currentMission, header.currentLevel);
        ui::Button* button = missionButton(header.currentMission);
        if (button && !record.completed) {
            std::vector<FiniteTimeAction*> steps;
            // The seven tints alternate and both start and end near white, the colour of a
            // selected mission; together they take 2.1 seconds.
            for (int i = 0; i < kNewMissionTints; ++i)
                steps.push_back(TintTo::create(kNewMissionTintSeconds,
                                               i % 2 == 0 ? constants::kColorNearWhite : constants::kColorGreen));
            button->runAction(Sequence::create(steps));
        }
    }
    const int last = profile->lastMissionUnlocked(header.currentPack);
    // Below index 4 the current mission stays selected. From there on the last unlocked one
    // replaces it, also in the profile, limited to the list: 6 becomes 4 when there are five jobs.
    if (last < kScrolledFromMission || jobs_.empty()) return;
    selectMission(std::min(last, int(jobs_.size()) - 1));
}

// Does the same as selectMission() without scrolling, so the list does not move when a mission is
// touched.
void Jobs::onTouchbuttonMission(ui::Button* button) {
    buttonSelected(button);
    setJobDescription(button->getTag() - 1);
}

void Jobs::onTouchBack() {
    scene_flow::switchTo(scene_flow::Switch::JobsBackToDesktop, Desktop::createScene(kDesktopWithPackWindow));
}

void Jobs::onTouchContinue() { switchToFunctions(); }

void Jobs::onTouchStartNow() {
    scene_flow::switchTo(scene_flow::Switch::JobsStartNowToConsoleNmap, ConsoleNmap::createScene());
}

void Jobs::onVisibleSizeChanged() {
    Layer::onVisibleSizeChanged();
    // Only the layout is handled here; each overlay follows the new size through its own holder.
    screen::layOutInVisibleArea(root_);
}
