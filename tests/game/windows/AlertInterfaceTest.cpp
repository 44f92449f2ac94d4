// The alert window on the shipped "popup.csb": what it offers for a balance, what confirming and
// going back do, and that its buttons act on release.

#include <gtest/gtest.h>

#include "engine/audio/AudioEngine.h"
#include "engine/layout/CSLoader.h"
#include "game/core/Constants.h"
#include "game/core/UserProfile.h"
#include "game/windows/AlertInterface.h"
#include "WindowsFixture.h"

namespace {

// Each test puts a balance into the shared profile, opens the window on it and drives the window
// through its button handlers or simulated touches. The outcome is read from three places: the
// window's close and reduceAlert flags, the balance in memory, and the balance on disk. A purchase
// sets both flags, going back sets only the close flag, and disabled() clears both before the next
// show().
class AlertInterfaceTest : public WindowsFixture {
protected:
    // Sets the balance in memory only, before the window is created, so the file on disk keeps its
    // old value until something saves.
    AlertInterface* open(int bitcoins) {
        UserProfile::getInstance()->header().bitcoins = bitcoins;
        window = AlertInterface::create();
        scene->addChild(window);
        window->show();
        return window;
    }
    // Loads into a separate profile object, so the shared one in memory is neither consulted nor
    // changed.
    static int savedBitcoins() {
        UserProfile saved;
        saved.load();
        return saved.header().bitcoins;
    }

    AlertInterface* window = nullptr;
};

TEST_F(AlertInterfaceTest, FiveHundredBitcoinsBuyTheReductionAndLessBuysNothing) {
    struct Case {
        int bitcoins;
        bool offered;
        int left;
    };
    // 499 and 500 pin the price boundary, and 1234 leaves 1234 - 500 = 734.
    const Case cases[] = {{0, false, 0}, {499, false, 499}, {500, true, 0}, {1234, true, 734}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bitcoins);
        // Writes the previous case's balance, so a refused purchase can be told from a saved one:
        // in the 499 case the disk holds 0 before and must still hold 0 afterwards, not 499.
        UserProfile::getInstance()->save();  // what is on disk before
        const int before = savedBitcoins();
        open(c.bitcoins);
        const WindowLayout& layout = window->layout();
        EXPECT_EQ(shown(layout, "labelEnough"), c.offered);
        EXPECT_EQ(shown(layout, "labelNotEnough"), !c.offered);
        const std::string balance = "You have " + std::to_string(c.bitcoins) + " bitcoins.";
        if (c.offered)
            EXPECT_EQ(text(layout, "labelEnough"),
                      balance + "\nClear the alert meter for 500 bitcoins?\n\nPress CONFIRM to pay.");
        else
            EXPECT_EQ(text(layout, "labelNotEnough"), balance + "\nNot enough bitcoins to clear the alert.");

        window->onButtonConfirm();
        // A refused confirm leaves the window open, so the player still has to go back.
        EXPECT_EQ(window->close(), c.offered);
        EXPECT_EQ(window->reduceAlert(), c.offered);
        EXPECT_EQ(UserProfile::getInstance()->header().bitcoins, c.left);
        EXPECT_EQ(savedBitcoins(), c.offered ? c.left : before);  // a purchase is saved at once
        window->removeFromParent();
    }
}

TEST_F(AlertInterfaceTest, TheOfferSits35PixelsBelowItsPlaceInTheLayout) {
    open(500);
    // A second, untouched copy of the layout gives the reference positions, so the test holds no
    // coordinates of its own.
    engine::Node* fresh = engine::CSLoader::createNode(alert_window::kLayout);
    ASSERT_NE(fresh->findChildByNameRecursive("labelEnough"), nullptr);
    EXPECT_EQ(window->layout().child("labelEnough")->getPositionY(),
              fresh->findChildByNameRecursive("labelEnough")->getPositionY() - 35.f);
    EXPECT_EQ(window->layout().child("labelNotEnough")->getPosition(),
              fresh->findChildByNameRecursive("labelNotEnough")->getPosition());
}

// Once closed, the buttons wait for the next show: a second confirm must not pay twice.
TEST_F(AlertInterfaceTest, BackClosesWithoutPayingAndAClosedWindowTakesNoSecondPurchase) {
    open(1500);
    window->onButtonBack();
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(window->reduceAlert());
    // 1500 would cover the price, so only the closed state can stop this purchase.
    window->onButtonConfirm();
    EXPECT_FALSE(window->reduceAlert());
    EXPECT_EQ(UserProfile::getInstance()->header().bitcoins, 1500);

    window->disabled();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->close());
    window->show();
    window->onButtonConfirm();
    // Both confirms fall within one show: 1500 drops to 1000, not to 500.
    window->onButtonConfirm();
    EXPECT_TRUE(window->reduceAlert());
    EXPECT_EQ(UserProfile::getInstance()->header().bitcoins, 1000);
    window->disabled();
    EXPECT_FALSE(window->close());
    EXPECT_FALSE(window->reduceAlert());
}

TEST_F(AlertInterfaceTest, TheButtonsActOnReleaseAfterTheTapSound) {
    open(600);
    engine::Node* confirm = window->layout().child("buttonConfirm");
    ASSERT_NE(confirm, nullptr);
    engine::EventDispatcher& input = engine::Director::getInstance()->getEventDispatcher();
    const engine::Vec2 point = middleOf(confirm);
    input.touchBegan(point);
    advance(1);
    EXPECT_FALSE(window->close());  // pressed, not yet released
    input.touchEnded(point);
    EXPECT_TRUE(window->reduceAlert());
    EXPECT_EQ(engine::AudioEngine::getInstance()->lastEffect(), constants::kSoundTap2);

    // The purchase left the close flag set; clearing it here makes the later check depend on the
    // back button's tap.
    window->disabled();
    window->show();
    tapOn(window->layout().child("buttonBack"));
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(window->reduceAlert());
}

}  // namespace
