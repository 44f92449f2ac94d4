/*
 * Runs the mail window: a list of received mails on one side and a reader for the chosen one. init
 * loads the mail file into mails_, and the rows carry positions in that vector as tags. Choosing a
 * row goes through selectedItemEvent to setMailInfo, which rebuilds the reader's contents. Two
 * numbers must not be mixed up: selected_ is a row of the list, shown_ is a position in mails_,
 * and -1 means none for both. The promotion button acts on shown_.
 */
#include "game/desktop/Mails.h"

#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/core/Constants.h"
#include "game/core/LocalizationManager.h"
#include "game/core/Trace.h"
#include "game/core/UserProfile.h"

using namespace engine;
using namespace mails_window;
namespace screen = desktop_screen;

namespace {
constexpr const char* kTraceName = "mail";
constexpr const char* kListName = "listViewMails";
constexpr const char* kReaderName = "scrollViewContent";
constexpr const char* kRowButtonName = "button";
constexpr const char* kRowNameName = "textName";
constexpr const char* kBodyName = "textScrollView";
constexpr const char* kPromotionButtonName = "buttonScrollView";
constexpr const char* kPromotionImageName = "imageScrollView";
/// The empty reader's labels and body: a blank keeps each label's height, so the layout does not jump.
constexpr const char* kBlank = " ";
constexpr const char* kBodyPlaceholder = "X";
const Color3B kListColour = constants::kColorGreen;
const Color3B kChosenColour = constants::kColorNearWhite;

bool openWithDesktop(const std::string& url) { return engine::openURL(url); }
// Shared by all mail windows, so replacing it affects windows that are already open.
Mails::UrlOpener s_opener = openWithDesktop;

std::string general(const char* key) { return screen::localized(LocalizationManager::kSectionGeneral, key); }

// rfind with start position 0 can match only at the beginning, so this is a prefix test that does
// not search the whole address. It is case-sensitive.
bool allowedAddress(const std::string& url) { return url.rfind(kAllowedScheme, 0) == 0; }
}  // namespace

Mails* Mails::create() { return engine::createObject<Mails>(); }

// An empty opener restores the desktop one, so s_opener can be called without a check.
void Mails::setUrlOpener(UrlOpener opener) { s_opener = opener ? std::move(opener) : UrlOpener(openWithDesktop); }

// The order matters. The sheet comes before the rows and buttons that take frames from it by name,
// the layout before anything looked up under root(), and the mail file before the list, which
// checks ids against mails_.size().
bool Mails::init() {
    if (!initWindow(kTraceName)) return false;
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet);
    loadLayout(kLayout);
    setCaptions();
    readMailFile();
    emptyReader();
    setMailsList();
    bindList();
    return true;
}

void Mails::setCaptions() {
    screen::setString(root(), "labelTitle", general("mails_title"));
    screen::setString(root(), "labelSender", general("mails_sender"));
    screen::setString(root(), "labelSubject", general("mails_subject"));
}

void Mails::readMailFile() {
    const std::string name = LocalizationManager::getInstance()->getFilename(mail_file::kFileName);
    FileUtils* files = FileUtils::getInstance();
    // A missing file and an unreadable one both end as an empty vector; the window still opens,
    // with no rows.
    mails_ = files->isFileExist(name) ? readMails(files->getStringFromFile(name)) : std::vector<MAILS_INFO>();
    if (mails_.empty()) engine::logVerbose(name + ": no mails read; the mail list stays empty");
}

// ---- the list ----------------------------------------------------------------------------------------

ui::ListView* Mails::mailList() const { return screen::list(root(), kListName); }

// Null when the list, the row or its button is missing, so callers need a single check.
ui::Button* Mails::rowButton(int index) const {
    ui::ListView* list = mailList();
    ui::Widget* item = list ? list->getItem(index) : nullptr;
    return item ? dynamic_cast<ui::Button*>(item->getChildByName(kRowButtonName)) : nullptr;
}

void Mails::setMailsList() {
    // Row numbers lose their meaning once the list is rebuilt, so the selection is dropped before
    // the rows are.
    selected_ = -1;
    ui::ListView* list = mailList();
    if (!list) return;
    list->removeAllItems();
    const PROFILE_HEADER& header = UserProfile::getInstance()->header();
    // listedMails has already dropped ids outside mails_, which is why the indexing below needs no
    // check of its own. Received mails 0, 1, 2 give rows in the order 2, 1, 0.
    for (int id : listedMails(header.receivedMails, profile_limits::kMails, mails_.size()))
        addListItem(list, id, mails_[size_t(id)]);
}

void Mails::addListItem(ui::ListView* list, int id, const MAILS_INFO& mail) {
    // The third frame is the disabled look. markRow disables the chosen row's button, and that is
    // how the row gets its highlight.
    ui::Button* button = ui::Button::create(kRowFrame, kRowFrame, kRowChosenFrame, ui::TextureResType::PLIST);
    button->setName(kRowButtonName);
    const Size size = button->getContentSize();
    // The button is centred in an item of exactly its own size, so it covers the whole row.
    button->setPosition(Vec2(size.width / 2.f, size.height / 2.f));
    ui::Text* name = ui::Text::create(mail.subject, constants::kFontCode, kFontSize);
    name->setName(kRowNameName);
    name->setAnchorPoint(Vec2(0.f, 0.5f));
    name->setPosition(Vec2(kNameX, size.height / 2.f));
    name->setColor(kListColour);
    ui::Layout* item = ui::Layout::create();
    item->setContentSize(size);
    // The tag ties the row to its mail. The row number cannot serve, since the newest mail is on
    // top: with mails 0 to 2 received, row 0 holds mail 2.
    item->setTag(id);
    item->addChild(button);
    // Added after the button so that the subject is drawn over it.
    item->addChild(name);
    list->pushBackCustomItem(item);
}

void Mails::bindList() {
    ui::ListView* list = mailList();
    if (!list) return;
    // The sound belongs to the start of a touch and the choice to its end, so a mail opens on
    // release.
    list->addEventListener([this, list](Ref*, ui::ListView::EventType event) {
        if (event == ui::ListView::EventType::ON_SELECTED_ITEM_START) screen::playButtonSound();
        if (event == ui::ListView::EventType::ON_SELECTED_ITEM_END) selectedItemEvent(int(list->getCurSelectedIndex()));
    });
}

void Mails::markRow(int index, bool chosen) {
    ui::Button* button = rowButton(index);
    if (!button) return;
    // The enabled flag doubles as the record of which row is chosen; selectedItemEvent reads it
    // back.
    button->setEnabled(!chosen);
    button->setBright(!chosen);
    // The row exists here, because rowButton found a button in it.
    if (Node* name = mailList()->getItem(index)->getChildByName(kRowNameName))
        name->setColor(chosen ? kChosenColour : kListColour);
}

void Mails::selectedItemEvent(int index) {
    // The chosen row's button is disabled: choosing it again changes nothing.
    ui::Button* button = rowButton(index);
    if (!button || !button->isEnabled()) return;
    // The old row is released before the new one is marked, which keeps a single row highlighted.
    // On the first choice selected_ is -1 and there is nothing to release.
    if (selected_ >= 0) markRow(selected_, false);
    markRow(index, true);
    selected_ = index;
    setMailInfo(mailList()->getItem(index)->getTag());
}

// ---- the reader --------------------------------------------------------------------------------------

ui::ScrollView* Mails::reader() const { return dynamic_cast<ui::ScrollView*>(screen::child(root(), kReaderName)); }

void Mails::emptyReader() {
    screen::setString(root(), "labelSenderContent", kBlank);
    screen::setString(root(), "labelSubjectContent", kBlank);
    fillReader(nullptr);
    // With no mail shown, onTouchPromotion returns at once.
    shown_ = -1;
}

void Mails::setMailInfo(int index) {
    // An index outside the file leaves the reader showing what it had.
    if (index < 0 || size_t(index) >= mails_.size()) return;
    const MAILS_INFO& mail = mails_[size_t(index)];
    screen::setString(root(), "labelSenderContent", mail.sender);
    screen::setString(root(), "labelSubjectContent", mail.subject);
    // The pointer is used only during the call: the widgets are built from the mail's values, and
    // later touches find the mail through shown_.
    fillReader(&mail);
    shown_ = index;
    if (trace::enabled()) trace::event("mail-open " + std::to_string(index));
}

// Every mail replaces all three children, so a mail without the button never keeps the picture and
// button of the one read before it. `mail` null is the empty reader: a placeholder body, both hidden.
void Mails::fillReader(const MAILS_INFO* mail) {
    ui::ScrollView* view = reader();
    if (!view) return;
    view->removeAllChildren();
    addBody(view, mail);
    const bool promotes = mail && mail->hasButton;
    // A mail can carry a position over from an earlier one, so the coordinates are used only when
    // this mail has the button itself.
    const Vec2 at = promotes ? Vec2(mail->buttonX, mail->buttonY) : Vec2();
    addPromotionPicture(view, at, promotes);
    addPromotionButton(view, at, promotes ? mail->buttonText : std::string(), promotes);
    // Comes after the new children are in, so a mail opens at its beginning even if the last one
    // was scrolled down.
    view->jumpToTop();
}

void Mails::addBody(ui::ScrollView* view, const MAILS_INFO* mail) {
    ui::Text* body = ui::Text::create(mail ? mail->text : kBodyPlaceholder, constants::kFontCode, kFontSize);
    body->setName(kBodyName);
    body->setTextAreaSize(Size(kBodyWidth, kBodyHeight));
    body->setTextHorizontalAlignment(TextHAlignment::LEFT);
    body->setTextVerticalAlignment(TextVAlignment::TOP);
    body->setPosition(Vec2(kBodyX, kBodyY));
    body->setColor(kListColour);
    // The placeholder text exists only to build the widget; it is hidden while no mail is shown.
    body->setVisible(mail != nullptr);
    view->addChild(body);
}

void Mails::addPromotionPicture(ui::ScrollView* view, const Vec2& at, bool shown) {
    Sprite* picture = Sprite::createWithSpriteFrameName(kPromotionFrame);
    picture->setName(kPromotionImageName);
    // The picture and the button share one anchor and one position, so both are placed from the
    // same point of the mail.
    picture->setAnchorPoint(Vec2(kPromotionAnchorX, kPromotionAnchorY));
    picture->setPosition(at);
    picture->setVisible(shown);
    // Added before the button, so the button is drawn on top of the picture.
    view->addChild(picture);
}

void Mails::addPromotionButton(ui::ScrollView* view, const Vec2& at, const std::string& title, bool shown) {
    ui::Button* button = ui::Button::create(kRowFrame, kRowFrame, kRowChosenFrame, ui::TextureResType::PLIST);
    button->setName(kPromotionButtonName);
    button->setAnchorPoint(Vec2(kPromotionAnchorX, kPromotionAnchorY));
    button->setPosition(at);
    button->setTitleFontName(constants::kFontCode);
    button->setTitleFontSize(kFontSize);
    button->setTitleColor(kChosenColour);
    button->setTitleText(title);
    screen::setTouchMargins(button, kPromotionMargins);
    screen::bindButton(button, [this] { onTouchPromotion(); });
    button->setVisible(shown);
    // Hidden and disabled together, so a mail without a promotion leaves no button that reacts.
    button->setEnabled(shown);
    view->addChild(button);
}

void Mails::onTouchPromotion() {
    // shown_ is set to a mail only after setMailInfo has checked its range, so testing for a
    // negative value is enough before indexing.
    if (shown_ < 0 || !mails_[size_t(shown_)].hasButton) return;
    const std::string& url = mails_[size_t(shown_)].url;
    // The address comes from a data file, so it is checked here, before the trace line and the
    // opener. A refused one is logged and the window stays as it is.
    if (!allowedAddress(url)) {
        engine::logVerbose("mail " + std::to_string(shown_) + ": the promotion address \"" + url +
                           "\" is not an https address; nothing is opened");
        return;
    }
    if (trace::enabled()) trace::event("url " + url);
    s_opener(url);
}
