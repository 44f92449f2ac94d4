#pragma once
// The mail client of the desktop: the mails the player has received, newest first, and a reader for the
// one chosen in the list. Choosing a mail disables and dims its row (so tapping it again does nothing)
// and wakes the row chosen before; the reader shows the sender, the subject and the body, and for a mail
// that carries it the promotion picture with its button, which opens the address kept in the mail file.
// Only https addresses are opened.

#include <functional>
#include <string>
#include <vector>

#include "game/desktop/DesktopScreen.h"
#include "game/desktop/DesktopWindow.h"
#include "game/desktop/MailFile.h"

namespace engine::ui {
class Button;
class ListView;
class ScrollView;
}  // namespace engine::ui

namespace mails_window {
inline constexpr const char* kLayout = "desktopScreenMail.csb";
inline constexpr const char* kSheet = "mailSprites.plist";
inline constexpr const char* kPromotionFrame = "spriteMailTolvane.png";
inline constexpr const char* kRowFrame = "deskMailEmpty.png";
inline constexpr const char* kRowChosenFrame = "deskMailSelector.png";
inline constexpr float kFontSize = 22.f;
/// The row's name: its left edge from the row's left edge, clear of the envelope drawn in the row image.
inline constexpr float kNameX = 52.f;
/// The body's text area in the reader, and where its centre lies.
inline constexpr float kBodyWidth = 400.f;
inline constexpr float kBodyHeight = 600.f;
inline constexpr float kBodyX = 200.f;
inline constexpr float kBodyY = 90.f;
/// The promotion picture and its button share the mail's point, which is the middle of their bottom
/// edges: the button lies in the picture's lower strip and leaves the title in the upper part free.
inline constexpr float kPromotionAnchorX = 0.5f;
inline constexpr float kPromotionAnchorY = 0.f;
/// The promotion button's touch margins (left, bottom, right, top).
inline constexpr desktop_screen::Margins kPromotionMargins{200.f, 100.f, 200.f, 100.f};
/// The only scheme the promotion button opens.
inline constexpr const char* kAllowedScheme = "https://";
}  // namespace mails_window

class Mails : public DesktopWindow {
public:
    /// Opens an address outside the game; true when something started.
    using UrlOpener = std::function<bool(const std::string&)>;

    static Mails* create();
    bool init() override;

    /// What ending a list selection on row `index` (from 0, newest first) does.
    void selectedItemEvent(int index);
    /// Shows mail `index` of the file in the reader ("mail-open ID").
    void setMailInfo(int index);
    /// The promotion button: opens the shown mail's address when it is an https one ("url URL").
    void onTouchPromotion();

    const std::vector<MAILS_INFO>& mails() const { return mails_; }
    /// The chosen row, -1 before the first choice.
    int selectedItem() const { return selected_; }
    engine::ui::ListView* mailList() const;
    /// The list button of row `index`; null past the list.
    engine::ui::Button* rowButton(int index) const;

    /// Replaces what opens addresses (tests); null restores the desktop's opener.
    static void setUrlOpener(UrlOpener opener);

private:
    void setCaptions();
    void readMailFile();
    void setMailsList();
    void addListItem(engine::ui::ListView* list, int id, const MAILS_INFO& mail);
    void bindList();
    void markRow(int index, bool chosen);
    engine::ui::ScrollView* reader() const;
    void emptyReader();
    void fillReader(const MAILS_INFO* mail);
    void addBody(engine::ui::ScrollView* view, const MAILS_INFO* mail);
    void addPromotionPicture(engine::ui::ScrollView* view, const engine::Vec2& at, bool shown);
    void addPromotionButton(engine::ui::ScrollView* view, const engine::Vec2& at, const std::string& title, bool shown);

    std::vector<MAILS_INFO> mails_;
    int selected_ = -1;
    int shown_ = -1;  // the mail in the reader, -1 when it is empty
};
