// The mail client: the mail file's carry-over and button rules, the list built newest first from the
// profile's slots, choosing mails (the chosen row disabled, the reader's promotion replaced), the
// promotion button's address through a fake opener, damaged mail files, and pictures of the window
// with the promotion mail open in both languages.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "engine/render/ImageWriter.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/core/Constants.h"
#include "game/core/LocalizationManager.h"
#include "game/core/Trace.h"
#include "game/core/UserProfile.h"
#include "game/desktop/Desktop.h"
#include "game/desktop/MailFile.h"
#include "game/desktop/Mails.h"
#include "game/core/Challenges.h"
#include "support/Damage.h"
#include "support/Pictures.h"
#include "support/TempDir.h"
#include "support/DesktopFixture.h"
#include "support/TestApp.h"

namespace {

namespace fs = std::filesystem;
using engine_test::TestApp;

// Binary mode keeps the bytes as they are, which the save file check needs to find a field by its
// offset. A file that can't be opened gives an empty string rather than an error, so a test that
// depends on the content has to check for that itself.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Drops everything up to and including the first space of each line and keeps later spaces, so "12
// mail-open 1" becomes "mail-open 1". A line without a space stays whole, because npos + 1 wraps
// round to 0.
std::vector<std::string> traceEvents(const fs::path& path) {
    std::vector<std::string> events;
    std::istringstream in(readFile(path));
    for (std::string line; std::getline(in, line);) events.push_back(line.substr(line.find(' ') + 1));
    return events;
}

/// One mail as "id|sender|subject|text", followed by "|button TITLE @X,Y URL" when it carries the button.
std::string describe(const MAILS_INFO& mail) {
    std::string out = std::to_string(mail.id) + "|" + mail.sender + "|" + mail.subject + "|" + mail.text;
    // Button values are written only for a mail that has the button, so a title or place carried
    // over from an earlier element doesn't show in the expected strings. The casts cut off any
    // fraction.
    if (mail.hasButton)
        out += "|button " + mail.buttonText + " @" + std::to_string(int(mail.buttonX)) + "," +
               std::to_string(int(mail.buttonY)) + " " + mail.url;
    return out;
}

std::vector<std::string> describeAll(const std::string& xml) {
    std::vector<std::string> mails;
    for (const MAILS_INFO& mail : readMails(xml)) mails.push_back(describe(mail));
    return mails;
}

// ---- the mail file ---------------------------------------------------------------------------------------

TEST(MailFile, ReadsEachElementOverTheValuesOfTheOneBefore) {
    using Mails = std::vector<std::string>;
    // Every row parses a whole file, since a mail's values depend on the elements before it. In
    // the first row the second element lacks sender and subject and keeps "ann" and "hi". The
    // third lacks id and text and keeps 1 and "two". Its name is x, so the element's name plays no
    // part.
    const struct {
        const char* what;
        const char* xml;
        // One string per mail, in file order; an empty list means the text was not accepted as a
        // mail file. Numbers that don't parse give 0 instead of the carried value: after id 12,
        // both "x7" and 4294967296, which is 2^32 and doesn't fit, come out as 0. Spaces round a
        // number are accepted, so " 40 " is 40.
        Mails expected;
    } cases[] = {
        {"values an element lacks carry over",
         R"(<Mails><m id="0" sender="ann" subject="hi" text="one"/><m id="1" text="two"/><x subject="yo"/></Mails>)",
         {"0|ann|hi|one", "1|ann|hi|two", "1|ann|yo|two"}},
        {"the button ends with its element; its title and place carry over unseen",
         R"(<Mails><m button="GO" buttonX="10" buttonY="20" url="https://a.example/"/><m/>)"
         R"(<m button="AGAIN" buttonY="5"/></Mails>)",
         {"0||||button GO @10,20 https://a.example/", "0|||", "0||||button AGAIN @10,5 https://a.example/"}},
        {"buttonX, buttonY and url before button are not read",
         R"(<Mails><m buttonX="7" url="https://early.example/" button="B" buttonY="8"/></Mails>)",
         {"0||||button B @0,8 "}},
        {"button values without a button anywhere in the element stay unread",
         R"(<Mails><m buttonX="7" buttonY="9" url="https://x.example/"/><m button="B"/></Mails>)",
         {"0|||", "0||||button B @0,0 "}},
        {"ids and places are whole 32-bit numbers, anything else 0",
         R"(<Mails><m id="12"/><m id="x7"/><m id="4294967296"/><m id="-3" button="B" buttonX="2.5" buttonY=" 40 "/></Mails>)",
         {"12|||", "0|||", "0|||", "-3||||button B @0,40 "}},
        {"only element children are mails",
         R"(<Mails>text<!-- c --><m subject="a"/><?p?><m/></Mails>)", {"0||a|", "0||a|"}},
        {"another root is not a mail file", R"(<Mail><m subject="a"/></Mail>)", {}},
        {"nor is broken text", R"(<Mails><m subject="a"</Mails>)", {}},
        {"nor nothing", "", {}},
    };
    // EXPECT rather than ASSERT, so one failing row doesn't hide the rows after it.
    for (const auto& c : cases) EXPECT_EQ(describeAll(c.xml), c.expected) << c.what;
}

TEST(MailFile, TheListNamesReceivedMailsNewestFirstAndOnlyThoseTheFileHas) {
    // Slots are filled from the front as mails arrive, so newest first means walking from the last
    // slot down. A slot holds the mail's index in the file, and a negative value is an empty slot.
    int32_t slots[profile_limits::kMails];
    std::fill(std::begin(slots), std::end(slots), -1);
    slots[0] = 0;
    slots[1] = 2;
    slots[3] = 7;  // past a file of three mails
    slots[4] = 1;
    slots[5] = -5;
    slots[19] = 3;  // past it too
    // With three mails the valid indices are 0 to 2. Going down, slot 19 (3), slot 5 (-5) and slot
    // 3 (7) drop out, which leaves 1, 2 and 0 from slots 4, 1 and 0.
    EXPECT_EQ(listedMails(slots, profile_limits::kMails, 3), (std::vector<int>{1, 2, 0}));
    // With eight mails, 7 is the last valid index, so the same slots now also yield 3 and 7, each
    // in its slot's place in the order.
    EXPECT_EQ(listedMails(slots, profile_limits::kMails, 8), (std::vector<int>{3, 1, 7, 2, 0}));
    EXPECT_TRUE(listedMails(slots, profile_limits::kMails, 0).empty()) << "an unreadable file lists nothing";
}

// ---- the window ------------------------------------------------------------------------------------------

/// The window on a copy of the shipped content, so a test can replace the mail file.
class MailsTest : public DesktopFixture {
protected:
    void SetUp() override {
        copyDesktopContent(root_, {"strings", "fonts", "mails", "missionsPacks", "jobs", "networks", "wallpapers"},
                           {"desktop.", "mailSprites."});
        // Records each address instead of opening it, and reports success. The lambda holds this
        // fixture's pointer, so it must be taken out again before the fixture goes away, which
        // TearDown does.
        Mails::setUrlOpener([this](const std::string& url) {
            opened_.push_back(url);
            return true;
        });
        start(root_.string(), "en");
    }
    // The app stops first, while the recording opener is still in place; only then is the opener
    // cleared.
    void TearDown() override {
        stopApp();
        Mails::setUrlOpener(nullptr);
    }

    // Kept apart from SetUp so that the picture tests can start on other resources and in another
    // language.
    void start(const std::string& resources, const std::string& language) {
        startApp(resources, language).lastDailyReward = 0x7fffffff;  // no reward window over the mails
    }

    /// The window alone in a running scene, built from the profile as it stands.
    Mails* showWindow() {
        engine::Scene* scene = engine::Scene::create();
        Mails* window = Mails::create();
        scene->addChild(window);
        // The first call in a test finds no running scene and has to start one; later calls
        // replace the scene, so a test can build the window again after changing the profile or
        // the mail file.
        if (app_->director()->getRunningScene())
            app_->director()->replaceScene(scene);
        else
            app_->director()->runWithScene(scene);
        app_->advance(1);
        window->open();
        app_->advance(1);
        return window;
    }
    // Replaces the English file only, which is the one read because SetUp starts in "en". The
    // stream is a temporary, so the text is flushed and closed when the statement ends, before a
    // following showWindow() reads it.
    void writeMailFile(const std::string& xml) {
        std::ofstream(root_ / "mails/mails_EN.xml", std::ios::binary | std::ios::trunc) << xml;
    }
    // Fills the slots in order, so the last id given is the newest mail, and -1 in the list leaves
    // a gap. The list must fit in receivedMails. Only the header in memory changes; call this
    // before the window is built.
    static void receive(std::initializer_list<int> ids) {
        PROFILE_HEADER& header = UserProfile::getInstance()->header();
        std::fill(std::begin(header.receivedMails), std::end(header.receivedMails), -1);
        int slot = 0;
        for (int id : ids) header.receivedMails[slot++] = id;
    }
    // A row's tag is the mail's index in mails(), not the row number, so the tags show both which
    // mails are listed and their order.
    static std::vector<int> rowTags(Mails* window) {
        std::vector<int> tags;
        for (engine::ui::Widget* item : window->mailList()->getItems()) tags.push_back(item->getTag());
        return tags;
    }
    // A missing label gives a text that names it, so the comparison fails with a readable message
    // instead of a null pointer.
    std::string text(const std::string& name) const {
        auto* label = app_->find<engine::ui::Text>(name);
        return label ? label->getString() : "<no " + name + ">";
    }
    // Looks only at the reader's direct children, and gives null when either the reader or the
    // child is missing.
    engine::Node* readerChild(const std::string& name) const {
        auto* reader = app_->find<engine::ui::ScrollView>("scrollViewContent");
        return reader ? reader->getChildByName(name) : nullptr;
    }
    /// Taps the middle of `node` on screen.
    void tapNode(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        // The bounding box is in the parent's coordinates, so the parent does the conversion to
        // world space. The tap then takes the normal touch path, where a disabled button matters,
        // unlike a direct call to the handler.
        const engine::Rect box = node->getBoundingBox();
        app_->tap(node->getParent()->convertToWorldSpace(engine::Vec2(box.getMidX(), box.getMidY())));
        app_->advance(1);
    }

    TempDir rootDir_;
    // Initialised from rootDir_, so it has to stay declared after it.
    fs::path root_ = rootDir_.path();
    TempDir traceDir_;
    std::vector<std::string> opened_;
};

TEST_F(MailsTest, TheListShowsReceivedMailsNewestFirstAndSkipsEmptySlotsAndMailsTheFileLacks) {
    Mails* window = showWindow();
    ASSERT_EQ(window->mails().size(), 3u);
    EXPECT_EQ(rowTags(window), std::vector<int>{0}) << "a new profile has the welcome mail";

    // From the newest slot down: 1 is listed, 7 is past the file's three mails, 2 is listed, -1 is
    // an empty slot and 0 is listed, which gives the rows 1, 2, 0.
    receive({0, -1, 2, 7, 1});
    window = showWindow();
    ASSERT_EQ(rowTags(window), (std::vector<int>{1, 2, 0}));
    for (int row = 0; row < 3; ++row) {
        engine::Node* item = window->mailList()->getItem(row);
        auto* name = dynamic_cast<engine::ui::Text*>(item->getChildByName("textName"));
        ASSERT_NE(name, nullptr) << row;
        EXPECT_EQ(name->getString(), window->mails()[size_t(item->getTag())].subject) << row;
        EXPECT_EQ(name->getColor(), constants::kColorGreen) << row;
        ASSERT_NE(window->rowButton(row), nullptr) << row;
        EXPECT_TRUE(window->rowButton(row)->isEnabled()) << row;
        EXPECT_EQ(item->getContentSize().width, window->rowButton(row)->getContentSize().width) << row;
    }
    // -1 stands for no chosen row. Until a mail is chosen the labels hold a single space, and the
    // promotion's picture and button exist but are hidden.
    EXPECT_EQ(window->selectedItem(), -1);
    EXPECT_EQ(text("labelSenderContent"), " ");
    EXPECT_EQ(text("labelSubjectContent"), " ");
    EXPECT_FALSE(readerChild("imageScrollView")->isVisible());
    EXPECT_FALSE(readerChild("buttonScrollView")->isVisible());
}

TEST_F(MailsTest, ChoosingAMailDisablesItsRowAndAMailWithoutButtonClearsThePromotion) {
    const fs::path traceFile = traceDir_.path() + "trace.txt";
    // Opened before the window is built, so that "window mail open" is part of the trace compared
    // at the end.
    ASSERT_TRUE(trace::open(traceFile.string()));
    receive({0, 1, 2});
    Mails* window = showWindow();
    ASSERT_EQ(rowTags(window), (std::vector<int>{2, 1, 0}));

    tapNode(window->rowButton(1));  // mail 1, with the promotion
    EXPECT_EQ(window->selectedItem(), 1);
    EXPECT_FALSE(window->rowButton(1)->isEnabled());
    EXPECT_FALSE(window->rowButton(1)->isBright());
    EXPECT_EQ(window->mailList()->getItem(1)->getChildByName("textName")->getColor(), constants::kColorNearWhite);
    EXPECT_EQ(text("labelSenderContent"), "halden@relay9") << "carried over from the welcome mail";
    EXPECT_EQ(text("labelSubjectContent"), "Nice work on the store");
    EXPECT_EQ(dynamic_cast<engine::ui::Text*>(readerChild("textScrollView"))->getString(), window->mails()[1].text);
    engine::Node* picture = readerChild("imageScrollView");
    auto* promotion = dynamic_cast<engine::ui::Button*>(readerChild("buttonScrollView"));
    ASSERT_NE(promotion, nullptr);
    EXPECT_TRUE(picture->isVisible());
    EXPECT_TRUE(promotion->isVisible());
    EXPECT_EQ(picture->getPosition(), engine::Vec2(200.f, 10.f));
    EXPECT_EQ(promotion->getPosition(), picture->getPosition());
    EXPECT_EQ(promotion->getTitleText(), "PLAY TOLVANE");
    EXPECT_EQ(promotion->getTouchMargins().left, 200.f);
    EXPECT_EQ(promotion->getTouchMargins().top, 100.f);

    // The trace at the end proves this tap did nothing: it holds "mail-open 1" once.
    tapNode(window->rowButton(1));  // disabled: nothing happens
    tapNode(window->rowButton(0));  // mail 2, without it
    // selectedItem() is the row, while the trace gives the mail: row 0 holds mail 2 here.
    EXPECT_EQ(window->selectedItem(), 0);
    EXPECT_TRUE(window->rowButton(1)->isEnabled());
    EXPECT_TRUE(window->rowButton(1)->isBright());
    EXPECT_EQ(window->mailList()->getItem(1)->getChildByName("textName")->getColor(), constants::kColorGreen);
    EXPECT_EQ(text("labelSenderContent"), "unknown@0.0.0.0");
    EXPECT_FALSE(readerChild("imageScrollView")->isVisible());
    EXPECT_FALSE(readerChild("buttonScrollView")->isVisible());
    EXPECT_FALSE(dynamic_cast<engine::ui::Button*>(readerChild("buttonScrollView"))->isEnabled());
    // Closed before the file is read back, so that every event is in it.
    trace::close();
    EXPECT_EQ(traceEvents(traceFile), (std::vector<std::string>{"window mail open", "mail-open 1", "mail-open 2"}));
}

TEST_F(MailsTest, ThePromotionOpensTheMailsHttpsAddressAndRefusesAnyOther) {
    const fs::path traceFile = traceDir_.path() + "trace.txt";
    receive({1});
    Mails* window = showWindow();
    // Opened after the window, so the trace starts with the mail being chosen.
    ASSERT_TRUE(trace::open(traceFile.string()));
    window->onTouchPromotion();
    EXPECT_TRUE(opened_.empty()) << "no mail shown yet";
    window->selectedItemEvent(0);
    tapNode(readerChild("buttonScrollView"));
    EXPECT_EQ(opened_, std::vector<std::string>{"https://zembrak.example/tolvane"});
    trace::close();
    EXPECT_EQ(traceEvents(traceFile), (std::vector<std::string>{"mail-open 1", "url https://zembrak.example/tolvane"}));

    for (const char* url : {"http://zembrak.example/", "javascript:alert(1)", "HTTPS://zembrak.example/",
                            " https://zembrak.example/", "file:///etc/passwd", ""}) {
        opened_.clear();
        writeMailFile(std::string(R"(<Mails><Mail subject="promo" text="t" button="GO" buttonX="200" buttonY="118" url=")") +
                      url + R"("/></Mails>)");
        receive({0});
        window = showWindow();
        window->selectedItemEvent(0);
        ASSERT_TRUE(readerChild("buttonScrollView")->isVisible()) << url;
        // The refusal is checked through the log, so verbose output is on only round this one
        // call. It must be exactly one line that quotes the address.
        engine::setVerbose(true);
        ::testing::internal::CaptureStderr();
        window->onTouchPromotion();
        const std::string said = ::testing::internal::GetCapturedStderr();
        engine::setVerbose(false);
        EXPECT_TRUE(opened_.empty()) << url;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find(std::string("\"") + url + "\""), std::string::npos) << said;
    }
}

TEST_F(MailsTest, AMissingMailFileListsNothingWhateverTheProfileHolds) {
    fs::remove(root_ / "mails/mails_EN.xml");
    receive({0, 1, 2});
    Mails* window = showWindow();
    EXPECT_TRUE(window->mails().empty());
    EXPECT_TRUE(window->mailList()->getItems().empty());
    // With no mails, row 0 and mail 1 are both out of range. These calls must be ignored and leave
    // the reader at its single space.
    window->selectedItemEvent(0);
    window->setMailInfo(1);
    window->onTouchPromotion();
    EXPECT_EQ(text("labelSubjectContent"), " ");
}

TEST_F(MailsTest, TheCloseButtonHandsTheDesktopBackAndTheOpenedMailIconStaysQuiet) {
    Desktop* desktop = showDesktop();
    ASSERT_NE(desktop, nullptr);
    desktop->onTouchAppMails();
    EXPECT_EQ(desktop->openWindow(), desktop_hub::kMailsWindow);
    EXPECT_EQ(UserProfile::getInstance()->header().newMail, 0);
    // The save file begins with the header laid out as in memory, so the field's offset in the
    // struct is also its place in the file.
    EXPECT_EQ(readFile(UserProfile::saveFilePath())[offsetof(PROFILE_HEADER, newMail)], 0) << "saved";
    tapNode(desktop->mailsWindow()->root()->findChildByNameRecursive("buttonClose"));
    EXPECT_FALSE(desktop->mailsWindow()->isOpen());
    EXPECT_EQ(desktop->openWindow(), desktop_hub::kNoWindow);
}

TEST_F(MailsTest, DamagedMailFilesNeverStopTheWindow) {
    // Each variant is made from this copy of the shipped text, since the file on disk is
    // overwritten in every round.
    const std::string original = readFile(root_ / "mails/mails_EN.xml");
    ASSERT_FALSE(original.empty());
    damage::Damager damager(original, "<Mail>", 71);
    for (int round = 0; round < 40; ++round) {
        writeMailFile(damager.variant(round));
        // The fourth slot runs from 0 to 39, so it repeats one of the first three mails in the
        // early rounds and later points past what the file holds.
        receive({0, 1, 2, round});
        Mails* window = showWindow();
        const int rows = int(window->mailList()->getItems().size());
        for (int row = 0; row < rows; ++row) {
            // A negative tag turns into a huge size_t, so this one comparison covers both ends of
            // the range. It is an ASSERT because the row is opened next.
            ASSERT_LT(size_t(window->mailList()->getItem(row)->getTag()), window->mails().size()) << "round " << round;
            window->selectedItemEvent(row);
            window->onTouchPromotion();
        }
        app_->advance(2);
        // opened_ isn't cleared between rounds, so it holds every address opened so far. rfind
        // with position 0 can match only at the start, which makes it a prefix test.
        for (const std::string& url : opened_) EXPECT_EQ(url.rfind("https://", 0), 0u) << url;
    }
}

// ---- pictures ----------------------------------------------------------------------------------------------

class MailsPicturesTest : public MailsTest, public ::testing::WithParamInterface<const char*> {
protected:
    // Skips the copy and the recording opener; each test calls start() itself. The inherited
    // TearDown still runs.
    void SetUp() override {}  // on the shipped content, in the language of the run
};

TEST_P(MailsPicturesTest, TheWindowIsDrawnWithThePromotionMailOpen) {
    const char* language = GetParam();
    start(ZEMBRAK_ASSETS, language);
    // A machine that can't start the renderer skips the test instead of failing it.
    if (!app_->startRenderer(1136, 640)) GTEST_SKIP() << app_->error();
    receive({0, 1, 2});
    UserProfile::getInstance()->save();
    Desktop* desktop = showDesktop();
    ASSERT_NE(desktop, nullptr);
    desktop->onTouchAppMails();
    auto* window = dynamic_cast<Mails*>(desktop->mailsWindow());
    ASSERT_NE(window, nullptr);
    // The rows are mails 2, 1, 0, so row 1 is the middle one.
    window->selectedItemEvent(1);  // mail 1
    app_->advance(30);
    int w = 0, h = 0;
    const std::vector<uint8_t> rgba = app_->readPixels(w, h);
    // The language is part of the name, so the two runs don't overwrite each other's picture.
    const fs::path file = test_pictures::folder("zembrak-desktop-screens") / (std::string("mail_") + language + "_1136x640.png");
    EXPECT_TRUE(engine::writePng(file.string(), rgba.data(), w, h)) << file;
    EXPECT_GT(test_pictures::textPixels(rgba), 500) << "no text drawn";
}

INSTANTIATE_TEST_SUITE_P(Languages, MailsPicturesTest, ::testing::Values("en", "es"));

}  // namespace
