// The loadout screens: the prices of uses and tiers against the balance (exactly enough, one short, the
// last tier, a tier the profile cannot play, a locked function), the three equipment slots, the
// upgrades file read whole, short, overlong or damaged, and pictures of each screen in both languages.

#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/platform/Device.h"
#include "engine/render/ImageWriter.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "game/core/Constants.h"
#include "game/core/LocalizationManager.h"
#include "game/core/Trace.h"
#include "game/core/UserProfile.h"
#include "game/desktop/DebriefScreenCustomize.h"
#include "game/desktop/DebriefScreenFunctions.h"
#include "game/desktop/DebriefScreenSelectFunctions.h"
#include "game/desktop/Desktop.h"
#include "game/desktop/LoadoutRules.h"
#include "support/Damage.h"
#include "support/Pictures.h"
#include "support/TempDir.h"
#include "support/DesktopFixture.h"
#include "support/TestApp.h"

namespace {

namespace fs = std::filesystem;
namespace rules = loadout_rules;
using engine_test::TestApp;

// Returns the raw bytes of the file, which savedBitcoins() needs because it reads a binary field
// at a fixed offset. A missing file gives an empty string.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

/// One function whose distance axis has `total` tiers 2, 3, 4, 5, 6 priced 0, 300, 600, 1000, 2000.
FUNCTION_UPGRADE_DATA axisWithTiers(int total) {
    // Zeroes the whole table first, so every axis other than distance has no tiers and nothing for
    // sale.
    FUNCTION_UPGRADE_DATA data{};
    data.totalTiers[constants::kAxisDistance] = total;
    // Index 0 is tier 1, which the player has without buying. With b tiers bought the value in
    // play is therefore at index b, and the next purchase is at index b + 1 in both arrays.
    const int32_t values[] = {2, 3, 4, 5, 6};
    const int32_t prices[] = {0, 300, 600, 1000, 2000};
    // All five values and prices are filled whatever the total is. A refusal in the tests below
    // then comes from the total or the count bought and not from a zero that happens to lie there.
    std::copy(std::begin(values), std::end(values), data.distance);
    std::copy(std::begin(prices), std::end(prices), data.prices);
    return data;
}

// ---- prices and tiers as plain rules ------------------------------------------------------------

TEST(LoadoutRules, AUseIsSoldWhenTheBalanceCoversItsPrice) {
    struct Case {
        int bitcoins, function;
        bool sold;
    };
    // Prices are tested in pairs around the limit: 150 buys function 0 and 149 does not. INT_MAX
    // and INT_MIN show that the comparison does not overflow, which subtracting the price from
    // INT_MIN would. Function ids 6 and -1 are refused even with 1000, so a missing price must not
    // be read as free.
    const Case cases[] = {
        {150, 0, true},   {149, 0, false}, {250, 3, true}, {249, 2, false},
        {400, 5, true},   {399, 4, false}, {0, 1, false},  {INT_MAX, 4, true},
        {INT_MIN, 0, false}, {1000, 6, false}, {1000, -1, false},  // no such function: no price
    };
    for (const Case& c : cases)
        EXPECT_EQ(rules::canAfford(c.bitcoins, rules::functionUsePrice(c.function)), c.sold)
            << c.bitcoins << " for function " << c.function;
}

TEST(LoadoutRules, TiersAreSoldUpToTheFourTheProfileKeeps) {
    struct Case {
        // `total` counts the free first tier while `bought` counts purchases, so an axis of 4
        // tiers allows 3 purchases.
        int total, bought;
        bool forSale;
        int price;
    };
    // The price is read at index bought + 1: {4, 1} gives prices[2] = 600 and {4, 2} gives
    // prices[3] = 1000. With {3, 2} the index 3 is past the last tier, so nothing is sold although
    // the array holds 1000 there.
    const Case cases[] = {
        {4, 0, true, 300},  {4, 1, true, 600},  {4, 2, true, 1000}, {4, 3, false, 0},  // the last tier
        {3, 2, false, 0},   {1, 0, false, 0},   {0, 0, false, 0},
        {5, 3, false, 0},  // a fifth tier in the file is never sold
        {4, -1, false, 0}, {4, 40, false, 0},  // counts from a damaged save
    };
    for (const Case& c : cases) {
        const FUNCTION_UPGRADE_DATA data = axisWithTiers(c.total);
        EXPECT_EQ(rules::canBuyTier(data, constants::kAxisDistance, c.bought), c.forSale) << c.total << "/" << c.bought;
        // The price is 0 in every case where the tier is not for sale, so a caller cannot pick up
        // a price for something canBuyTier() refuses.
        EXPECT_EQ(rules::nextTierPrice(data, constants::kAxisDistance, c.bought), c.price) << c.total << "/" << c.bought;
    }
    FUNCTION_UPGRADE_DATA unpriced = axisWithTiers(4);
    // With one tier bought the next one is at index 2, so this zero makes the tier unavailable. A
    // tier without a price is not given away.
    unpriced.prices[2] = 0;  // "tier3" has no price
    EXPECT_FALSE(rules::canBuyTier(unpriced, constants::kAxisDistance, 1));
    EXPECT_FALSE(rules::canBuyTier(axisWithTiers(4), constants::kAxisDuration, 0));  // that axis has no tiers
}

TEST(LoadoutRules, BoxesShowTheTiersBoughtAndTheTiersForSale) {
    using rules::TierBox;
    struct Case {
        int total, bought;
        // Box k stands for purchase k + 1. It is On when k is below the count bought, Off when
        // that tier can still be bought, and Hidden when the axis does not offer it.
        TierBox boxes[4];
    };
    // In {3, 1} box 0 is bought, box 1 stands for tier 3 and is still for sale, and box 2 would be
    // a fourth tier, so it is hidden. A total of 5 looks like a total of 4, because a fifth tier
    // is not offered. The count of 99 lights all four boxes and reads nothing beyond them.
    const Case cases[] = {
        {4, 0, {TierBox::Off, TierBox::Off, TierBox::Off, TierBox::Hidden}},
        {4, 3, {TierBox::On, TierBox::On, TierBox::On, TierBox::Hidden}},
        {3, 1, {TierBox::On, TierBox::Off, TierBox::Hidden, TierBox::Hidden}},
        {1, 0, {TierBox::Hidden, TierBox::Hidden, TierBox::Hidden, TierBox::Hidden}},
        {5, 0, {TierBox::Off, TierBox::Off, TierBox::Off, TierBox::Hidden}},
        {4, 99, {TierBox::On, TierBox::On, TierBox::On, TierBox::On}},
    };
    for (const Case& c : cases)
        for (int box = 0; box < 4; ++box)
            EXPECT_EQ(rules::tierBox(axisWithTiers(c.total), constants::kAxisDistance, c.bought, box), c.boxes[box])
                << c.total << "/" << c.bought << " box " << box;
}

TEST(LoadoutRules, TheDetailShowsTheNextValueOnlyWhenItCanBePlayed) {
    FUNCTION_UPGRADE_DATA data = axisWithTiers(3);
    data.distance[2] = 0;  // tiers 2, 3, 0
    struct Case {
        int bought, current, next;
    };
    // With nothing bought the detail shows 2 now and 3 next. With one bought, the next value in
    // the table is 0, which cannot be played, so the current 3 is shown again and the screen
    // promises no change.
    const Case cases[] = {{0, 2, 3}, {1, 3, 3}};
    for (const Case& c : cases) {
        const rules::AxisDetail detail = rules::axisDetail(data, constants::kAxisDistance, c.bought);
        EXPECT_EQ(detail.current, c.current) << c.bought;
        EXPECT_EQ(detail.next, c.next) << c.bought;
    }
    const FUNCTION_UPGRADE_DATA five = axisWithTiers(5);
    // Three purchases put the player at index 3, value 5. The table does hold a 6 after it, but
    // that tier cannot be bought, so the next value stays 5.
    EXPECT_EQ(rules::axisDetail(five, constants::kAxisDistance, 3).next, 5);  // tier 5 is not offered
    EXPECT_EQ(rules::axisDetail(five, constants::kAxisDistance, 1000).current, 6);  // a damaged count stays in the table
}

// ---- the upgrades file --------------------------------------------------------------------------

TEST(LoadoutRules, AFunctionWithoutAnElementKeepsThePreviousFunctionsValues) {
    // The second function has a distance element and nothing else, so its prices and its cooldown
    // must come from the function before it. Its distance replaces the earlier one as a whole,
    // which is why the missing tier3 becomes 0 and does not keep the 4.
    const std::vector<FUNCTION_UPGRADE_DATA> list = rules::readUpgrades(R"(<Upgrades>
        <Function><prices tier2="300"/><distance totalTiers="3" tier1="2" tier2="3" tier3="4"/>
                  <cooldown totalTiers="2" tier1="4" tier2="3"/></Function>
        <Function><distance totalTiers="4" tier1="1" tier2="99"/></Function>
      </Upgrades>)");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].prices[1], 300);
    EXPECT_EQ(list[1].totalTiers[constants::kAxisCooldown], 2);
    EXPECT_EQ(list[1].cooldown[0], 4);
    EXPECT_EQ(list[1].totalTiers[constants::kAxisDistance], 4);
    EXPECT_EQ(list[1].distance[1], profile_limits::kUpgradeAxisMax[constants::kAxisDistance]);  // clamped
    EXPECT_EQ(list[1].distance[2], 0);  // an absent attribute reads 0, even when the previous one had it
    // Fewer than six functions: the others have nothing for sale.
    const FUNCTION_UPGRADE_DATA missing = rules::upgradeData(list, 5);
    // Asks for function 5 from a list of two. upgradeData() must answer with a table that sells
    // nothing on any axis and must not index past the list.
    for (int axis = 0; axis < constants::kUpgradeAxisCount; ++axis) EXPECT_FALSE(rules::canBuyTier(missing, axis, 0));
}

TEST(LoadoutRules, TheShippedFileSellsTwoTiersOnEveryAxisWithTurns) {
    // Reading through FileUtils needs an app with the shipped content as its root, though no
    // screen is shown. It has to live until the file has been read.
    TestApp app(ZEMBRAK_ASSETS);
    const std::vector<FUNCTION_UPGRADE_DATA> list =
        rules::readUpgrades(engine::FileUtils::getInstance()->getStringFromFile(rules::kUpgradesFile));
    // Fatal on purpose, as the lines below index the list directly, the last one with the teleport
    // id.
    ASSERT_EQ(list.size(), 6u);
    EXPECT_EQ(rules::nextTierPrice(list[0], constants::kAxisDistance, 0), 300);
    EXPECT_EQ(rules::nextTierPrice(list[0], constants::kAxisDistance, 1), 600);
    // After the 300 and 600 purchases the axis is finished: three tiers, of which the first is
    // free.
    EXPECT_FALSE(rules::canBuyTier(list[0], constants::kAxisDistance, 2));
    EXPECT_FALSE(rules::canBuyTier(list[constants::kFunctionTeleport], constants::kAxisDuration, 0));
}

TEST(LoadoutRules, DamagedUpgradeFilesKeepEveryPurchaseInsideTheTable) {
    TestApp app(ZEMBRAK_ASSETS);
    const std::string original = engine::FileUtils::getInstance()->getStringFromFile(rules::kUpgradesFile);
    ASSERT_FALSE(original.empty());
    damage::Damager damager(original, "<Function>", 17);
    // Every damaged variant is allowed to lose functions or tiers. What must hold is that whatever
    // is still offered can be bought without leaving the table.
    for (int round = 0; round < 300; ++round) {
        const std::vector<FUNCTION_UPGRADE_DATA> list = rules::readUpgrades(damager.variant(round));
        ASSERT_LE(list.size(), 6u) << round;
        // Goes on to 6 and 7, ids beyond the six functions, so the lookup is also tried where the
        // list can have no entry.
        for (int function = 0; function < 8; ++function) {
            const FUNCTION_UPGRADE_DATA data = rules::upgradeData(list, function);
            for (int axis = 0; axis < constants::kUpgradeAxisCount; ++axis)
                for (int bought = 0; bought < 6; ++bought) {
                    // Tiers that are refused need no further check; the three limits below concern
                    // offered ones.
                    if (!rules::canBuyTier(data, axis, bought)) continue;
                    // bought + 1 is the index the purchase will use and store, so it must lie
                    // inside the profile's tiers. The price has to be above 0, since a negative
                    // one would add to the balance, and no more than kMaxTierPrice.
                    ASSERT_LT(bought + 1, profile_limits::kUpgradeTiers) << round;
                    ASSERT_GT(rules::nextTierPrice(data, axis, bought), 0) << round;
                    ASSERT_LE(rules::nextTierPrice(data, axis, bought), rules::kMaxTierPrice) << round;
                }
        }
    }
}

// ---- the three equipment slots -------------------------------------------------------------------

TEST(LoadoutRules, EquippingFillsTheFirstEmptySlotAndNeverTwiceTheSameFunction) {
    using rules::EquipOutcome;
    struct Step {
        int function, uses;
        EquipOutcome outcome;
        int slot;
        // The three slots expected after the step, with -1 for an empty one.
        int32_t after[3];
    };
    const Step steps[] = {
        {0, 2, EquipOutcome::Loaded, 0, {0, -1, -1}},
        {3, 0, EquipOutcome::NoUses, -1, {0, -1, -1}},
        {3, 1, EquipOutcome::Loaded, 1, {0, 3, -1}},
        {0, 2, EquipOutcome::Unloaded, 0, {-1, 3, -1}},  // touching an equipped function empties its slot
        {5, 1, EquipOutcome::Loaded, 0, {5, 3, -1}},     // the first empty slot, not the last
        {1, 1, EquipOutcome::Loaded, 2, {5, 3, 1}},
        {2, 9, EquipOutcome::NoSlot, -1, {5, 3, 1}},     // a fourth function
        {2, 0, EquipOutcome::NoSlot, -1, {5, 3, 1}},     // no slot is told before no uses
        {3, 0, EquipOutcome::Unloaded, 1, {5, -1, 1}},   // unloading needs no use
    };
    // The slots carry over from step to step, so the order of the rows matters: each one starts
    // from the `after` of the row above it, and a new row in the middle changes what follows.
    int32_t slots[3] = {-1, -1, -1};
    for (const Step& step : steps) {
        // Changes the array in place and returns what happened with the slot concerned, or -1 when
        // nothing was loaded or unloaded. The number of uses is passed by value, so equipping
        // cannot spend any.
        const rules::EquipResult result = rules::toggleEquipped(slots, step.function, step.uses);
        EXPECT_EQ(result.outcome, step.outcome) << "function " << step.function;
        EXPECT_EQ(result.slot, step.slot) << "function " << step.function;
        for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(slots[slot], step.after[slot]) << "function " << step.function;
    }
    int32_t damaged[3] = {77, 2, -5};  // ids from a damaged save count as empty
    // Of 77, 2 and -5 only 2 is a function id, so slot 0 is the first that can be filled. Testing
    // just for -1 would report the damaged slots as taken for good.
    EXPECT_EQ(rules::firstEmptySlot(damaged), 0);
}

// ---- the screens -------------------------------------------------------------------------------

class LoadoutScreensTest : public DesktopFixture {
protected:
    void SetUp() override { start(ZEMBRAK_ASSETS, "en"); }

    void start(const std::string& root, const std::string& language) { startApp(root, language); }
    // A missing label comes back as a text with its name in it, so the comparison in the test
    // fails with a readable message and no null pointer is used.
    std::string textOf(const std::string& name) const {
        auto* label = app_->find<engine::ui::Text>(name);
        return label ? label->getString() : "(missing " + name + ")";
    }
    static std::string lastSound() { return engine::AudioEngine::getInstance()->lastEffect(); }
    static std::string functionsText(const char* key) {
        return LocalizationManager::getInstance()->getStringForKey(LocalizationManager::kSectionFunctions, key);
    }
    /// The bitcoins field of the save file on disk.
    static int savedBitcoins() {
        const std::string bytes = readFile(UserProfile::saveFilePath());
        // The size is checked before the copy below, so a short or missing file cannot be read
        // past its end. INT_MIN is a balance no test here expects, so it shows up as a failed
        // comparison.
        if (bytes.size() != save_file::kSize) return INT_MIN;
        int32_t value = 0;
        // The header lies at the start of the file in its memory layout, so the field's offset in
        // the struct is its offset in the file. Copying bytes avoids reading an int32_t through a
        // char pointer that may not be aligned.
        std::memcpy(&value, bytes.data() + offsetof(PROFILE_HEADER, bitcoins), sizeof(value));
        return value;
    }

    // Removed with the fixture, so tests that trace into it must call trace::close() before they
    // read the file back and finish.
    TempDir traceDir_;
};

TEST_F(LoadoutScreensTest, BuyingAUseOfBlockWith160BitcoinsLeaves10AndASecondBuyIsRefused) {
    PROFILE_HEADER& header = UserProfile::getInstance()->header();
    // Unlocked before the scene is made, so that the shop opens with this function selected and
    // its price shown.
    header.functionUnlocked[constants::kFunctionBlock] = 1;
    header.bitcoins = 160;
    show(DebriefScreenFunctions::createScene());
    DebriefScreenFunctions* shop = first<DebriefScreenFunctions>();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(textOf("labelFunctionPrice"), "Price: $150");

    // The use costs 150, which leaves 160 - 150 = 10. The screen's labels, the profile in memory
    // and the file on disk are then checked separately, as each could be left behind by the
    // others.
    shop->onTouchButtonBuy();
    EXPECT_EQ(header.bitcoins, 10);
    EXPECT_EQ(header.functionUses[constants::kFunctionBlock], 1);
    EXPECT_EQ(textOf("labelBitcoins"), "CREDITS $10");
    auto* quantity = dynamic_cast<engine::ui::Text*>(
        app_->find("buttonFunction1")->getChildByName("labelQuantity"));
    ASSERT_NE(quantity, nullptr);
    EXPECT_EQ(quantity->getString(), "x1");
    EXPECT_EQ(savedBitcoins(), 10);  // the purchase is saved at once

    shop->onTouchButtonBuy();
    // With 10 left the second purchase is refused: the error sound plays, and neither the balance
    // nor the number of uses moves.
    EXPECT_EQ(lastSound(), constants::kSoundError1);
    EXPECT_EQ(header.bitcoins, 10);
    EXPECT_EQ(header.functionUses[constants::kFunctionBlock], 1);
}

TEST_F(LoadoutScreensTest, ALockedFunctionShowsNoPriceAndCannotBeBoughtOrCustomized) {
    PROFILE_HEADER& header = UserProfile::getInstance()->header();
    header.functionUnlocked[constants::kFunctionBlock] = 1;
    // More than any use costs, so the refusals below can come from the lock and from nothing else.
    header.bitcoins = 5000;
    show(DebriefScreenFunctions::createScene());
    DebriefScreenFunctions* shop = first<DebriefScreenFunctions>();
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(app_->find<engine::ui::Button>("buttonFunction1")->isHighlighted());
    // A locked function can be selected, which is how the player gets to read where it is found.
    // Selecting it takes the highlight off button 1 and puts it on no other button.
    shop->buttonFunctionSelected(constants::kFunctionPing);
    // The price label holds one space and not an empty text; a comparison with "" would fail.
    EXPECT_EQ(textOf("labelFunctionPrice"), " ");
    EXPECT_EQ(textOf("labelFunctionDescription"),
              "LOCKED: pick this function up in a level of the pack FIRST CONTACT to buy, upgrade and equip it.");
    EXPECT_EQ(app_->find("buttonFunction5")->getOpacity(), 102);
    for (int f = 0; f < 6; ++f) EXPECT_FALSE(app_->find<engine::ui::Button>("buttonFunction" + std::to_string(f + 1))->isHighlighted());
    shop->onTouchButtonBuy();
    EXPECT_EQ(lastSound(), constants::kSoundError1);
    EXPECT_EQ(header.bitcoins, 5000);
    EXPECT_EQ(header.functionUses[constants::kFunctionPing], 0);
    // The running scene is remembered because a refused customize leaves no other trace: after two
    // frames the same scene must still be running.
    engine::Scene* before = app_->director()->getRunningScene();
    shop->onTouchButtonCustomize();
    app_->advance(2);
    EXPECT_EQ(app_->director()->getRunningScene(), before);
}

// Neither screen may show a locked function as "x0": that reads as "none bought", so the player never
// learns that it must first be found. Both say "locked" and name the pack whose levels give it, in both
// languages, with texts that stay clear of the next button's.
TEST_F(LoadoutScreensTest, LockedFunctionsSayWhereTheyAreFoundOnBothScreens) {
    struct Language {
        const char* code;
        const char* locked;
        const char* packs[6];  // where each function id is found
    };
    const Language languages[] = {
        {"en", "LOCKED", {"in FIRST CONTACT", "in INJECTION", "in COLD STORAGE", "in SIDE CHANNELS", "in FIRST CONTACT",
                          "in SIDE CHANNELS"}},
        {"es", "BLOQUEADA", {"en PRIMER CONTACTO", "en INYECCIÓN", "en ALMACÉN EN FRÍO", "en CANALES LATERALES",
                             "en PRIMER CONTACTO", "en CANALES LATERALES"}},
    };
    // Lambdas without captures convert to plain function pointers, so both screens can go through
    // the same checks.
    engine::Scene* (*const screens[])() = {[] { return DebriefScreenFunctions::createScene(); },
                                           [] { return DebriefScreenSelectFunctions::createScene(); }};
    for (const Language& language : languages) {
        for (auto make : screens) {
            // SetUp has already started an app in English. It has to end before another starts,
            // because the language is chosen at the start.
            stopApp();
            start(ZEMBRAK_ASSETS, language.code);
            PROFILE_HEADER& header = UserProfile::getInstance()->header();
            // One function is unlocked as the counterpart: it must show "x3" and hide its pack
            // name, while the other five must do the opposite.
            header.functionUnlocked[constants::kFunctionCrash] = 1;
            header.functionUses[constants::kFunctionCrash] = 3;
            show(make());
            std::vector<engine::Rect> boxes;
            for (int f = 0; f < 6; ++f) {
                engine::Node* button = app_->find("buttonFunction" + std::to_string(f + 1));
                ASSERT_NE(button, nullptr);
                auto* quantity = dynamic_cast<engine::ui::Text*>(button->getChildByName("labelQuantity"));
                auto* found = dynamic_cast<engine::ui::Text*>(button->getChildByName("labelLocked"));
                ASSERT_TRUE(quantity && found) << language.code << " function " << f;
                if (f == constants::kFunctionCrash) {
                    EXPECT_EQ(quantity->getString(), "x3");
                    EXPECT_FALSE(found->isVisible());
                    continue;
                }
                EXPECT_EQ(quantity->getString(), language.locked) << language.code << " function " << f;
                EXPECT_TRUE(found->isVisible()) << language.code << " function " << f;
                EXPECT_EQ(found->getString(), language.packs[f]) << language.code << " function " << f;
                const engine::Rect box = found->getBoundingBox();
                // The label's box is given in its button's coordinates, where the labels of all
                // buttons would seem to lie in the same place. Moving the corner to world space
                // makes the boxes of different buttons comparable.
                const engine::Vec2 low = button->convertToWorldSpace(box.origin);
                boxes.push_back(engine::Rect(low.x, low.y, box.size.width, box.size.height));
            }
            // Compares every pair once, ten pairs for the five locked functions. The numbers in
            // the message are positions in `boxes`: the unlocked function 3 has no entry, so
            // position 3 is function 4.
            for (size_t a = 0; a < boxes.size(); ++a)
                for (size_t b = a + 1; b < boxes.size(); ++b)
                    EXPECT_FALSE(boxes[a].intersectsRect(boxes[b])) << language.code << ": pack names " << a << " and " << b << " overlap";
        }
    }
}

TEST_F(LoadoutScreensTest, WithNothingUnlockedBuyAndCustomizeAreDisabled) {
    show(DebriefScreenFunctions::createScene());
    for (const char* name : {"buttonBuy", "buttonCustomize"}) {
        auto* button = app_->find<engine::ui::Button>(name);
        ASSERT_NE(button, nullptr) << name;
        // Both the state and the dimming are checked, since a button that is merely dimmed would
        // still take touches.
        EXPECT_FALSE(button->isEnabled()) << name;
        EXPECT_EQ(button->getOpacity(), 100) << name;
    }
}

TEST_F(LoadoutScreensTest, TiersCostExactlyTheirPriceUntilTheLastOne) {
    UserProfile* profile = UserProfile::getInstance();
    PROFILE_HEADER& header = profile->header();
    header.functionUnlocked[constants::kFunctionBlock] = 1;
    header.bitcoins = 300;  // exactly tier 2
    // The screen is told its function when it is created and opens on the distance axis, which is
    // the one bought below without any selectUpgrade() call.
    show(DebriefScreenCustomize::createScene(constants::kFunctionBlock));
    DebriefScreenCustomize* screen = first<DebriefScreenCustomize>();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->upgrades().size(), 6u);
    EXPECT_EQ(textOf("labelPrice"), "$300");
    engine::Node* boxes = app_->find("nodeDistance");
    ASSERT_NE(boxes, nullptr);
    // The boxes are children tagged from 100 on, so tag 100 + k is the box of purchase k + 1. Tag
    // 102 is hidden because block has three distance tiers, which makes two purchases.
    EXPECT_TRUE(boxes->getChildByTag(100)->isVisible());
    EXPECT_TRUE(boxes->getChildByTag(101)->isVisible());
    EXPECT_FALSE(boxes->getChildByTag(102)->isVisible());  // three tiers: two purchases

    // A balance equal to the price is enough: 300 - 300 = 0. The next price then appears at once,
    // and the new balance is already in the save file.
    screen->onTouchButtonUpgrade();
    EXPECT_EQ(header.bitcoins, 0);
    EXPECT_EQ(profile->functionCurrentTier(constants::kFunctionBlock, constants::kAxisDistance), 1);
    EXPECT_EQ(textOf("labelPrice"), "$600");
    EXPECT_EQ(textOf("labelBitcoins"), "CREDITS $0");
    EXPECT_EQ(savedBitcoins(), 0);

    // Written straight into the profile while the screen is open. The purchase must read the
    // balance at that moment and not one remembered from when the screen was built.
    header.bitcoins = 599;  // one short of tier 3
    screen->onTouchButtonUpgrade();
    EXPECT_EQ(lastSound(), constants::kSoundError1);
    EXPECT_EQ(header.bitcoins, 599);
    EXPECT_EQ(profile->functionCurrentTier(constants::kFunctionBlock, constants::kAxisDistance), 1);

    header.bitcoins = 600;
    screen->onTouchButtonUpgrade();
    EXPECT_EQ(profile->functionCurrentTier(constants::kFunctionBlock, constants::kAxisDistance), 2);
    EXPECT_FALSE(app_->find("buttonUpgrade")->isVisible());  // the last tier is bought
    EXPECT_FALSE(app_->find("labelPrice")->isVisible());
    // Plenty of money, so the refusal that follows is due to the missing next tier. A purchase
    // that looked at the balance alone would charge here.
    header.bitcoins = 5000;
    screen->onTouchButtonUpgrade();  // nothing left to price: refused, nothing charged
    EXPECT_EQ(lastSound(), constants::kSoundError1);
    EXPECT_EQ(header.bitcoins, 5000);
    EXPECT_EQ(profile->functionCurrentTier(constants::kFunctionBlock, constants::kAxisDistance), 2);

    // Another axis with tiers left brings the upgrade button back. The button is shared by the
    // axes, so it also has to move to the height of the axis selected.
    screen->selectUpgrade(constants::kAxisDuration);
    EXPECT_TRUE(app_->find("buttonUpgrade")->isVisible());
    EXPECT_EQ(app_->find("buttonUpgrade")->getPositionY(), app_->find("buttonDuration")->getPositionY());
    // The detail lines are plain labels inside the list's inner container and not list items, so
    // getItems() would not find them.
    auto* detail = dynamic_cast<engine::Label*>(
        app_->find<engine::ui::ListView>("listViewCode")->getInnerContainer()->getChildByName("labelDistanceDetail"));
    ASSERT_NE(detail, nullptr);
    // Both purchases are made, so distance stands at 4 and, with no further tier, the next value
    // repeats it. The line stays up to date even though duration is the axis selected now.
    EXPECT_EQ(detail->getString(), "Distance       4        4");
}

TEST_F(LoadoutScreensTest, PurchasesAreTraced) {
    const fs::path file = fs::path(traceDir_.path()) / "trace.txt";
    // Opened before the purchases, because a line is written at the moment of buying.
    ASSERT_TRUE(trace::open(file.string()));
    PROFILE_HEADER& header = UserProfile::getInstance()->header();
    header.functionUnlocked[constants::kFunctionCrash] = 1;
    header.bitcoins = 1000;
    show(DebriefScreenFunctions::createScene());
    first<DebriefScreenFunctions>()->buttonFunctionSelected(constants::kFunctionCrash);
    first<DebriefScreenFunctions>()->onTouchButtonBuy();
    show(DebriefScreenCustomize::createScene(constants::kFunctionCrash));
    // The screen is looked up again after each show(), as the pointer from the earlier scene is no
    // longer valid.
    first<DebriefScreenCustomize>()->selectUpgrade(constants::kAxisCooldown);
    first<DebriefScreenCustomize>()->onTouchButtonUpgrade();
    // Closing comes before reading, so that no line is still waiting in a buffer.
    trace::close();
    const std::string lines = readFile(file);
    // The fields are the function id, the price and the balance left: 1000 - 250 = 750 for the
    // use, then 750 - 300 = 450 for the tier.
    EXPECT_NE(lines.find(" purchase charge 3 250 750\n"), std::string::npos) << lines;
    EXPECT_NE(lines.find(" purchase tier 3 300 450\n"), std::string::npos) << lines;
}

TEST_F(LoadoutScreensTest, EquippingPrintsWhyAFunctionCannotBeLoaded) {
    PROFILE_HEADER& header = UserProfile::getInstance()->header();
    // Sets up each reason for a refusal: delete is locked, ping is unlocked but has no use, and
    // functions 0 to 3 have one use each, one function more than there are slots.
    for (int f = 0; f < 6; ++f) header.functionUnlocked[f] = f != constants::kFunctionDelete;
    for (int f = 0; f < 4; ++f) header.functionUses[f] = 1;
    show(DebriefScreenSelectFunctions::createScene());
    DebriefScreenSelectFunctions* screen = first<DebriefScreenSelectFunctions>();
    ASSERT_NE(screen, nullptr);
    auto* list = app_->find<engine::ui::ListView>("listViewCode");
    ASSERT_NE(list, nullptr);
    // Looks up the last item on every call, so it follows the console as lines are added. An item
    // that is not a text gives an empty string.
    const auto lastLine = [list] {
        auto* line = dynamic_cast<engine::ui::Text*>(list->getItems().back());
        return line ? line->getString() : std::string();
    };
    EXPECT_EQ(lastLine(), functionsText("function_loader"));
    EXPECT_FALSE(app_->find<engine::ui::Button>("buttonFunction6")->isEnabled());  // locked
    EXPECT_EQ(textOf("labelEquipped1"), functionsText("function_select"));
    EXPECT_EQ(app_->find("labelEquipped1")->getOpacity(), 102);

    screen->buttonFunctionSelected(constants::kFunctionPing);  // no uses
    EXPECT_EQ(lastLine(), functionsText("function_no_uses"));
    EXPECT_EQ(lastSound(), constants::kSoundError2);
    // Fills the three slots in order. The console then names all loaded functions, each followed
    // by a space, which is why the expected line ends with one.
    for (int f : {0, 1, 2}) screen->buttonFunctionSelected(f);
    EXPECT_EQ(lastLine(), "block virus teleport ");
    EXPECT_EQ(textOf("labelEquipped3"), "teleport");
    EXPECT_EQ(app_->find("labelEquipped3")->getOpacity(), 255);
    screen->buttonFunctionSelected(constants::kFunctionCrash);  // a fourth
    EXPECT_EQ(lastLine(), functionsText("function_cant_load"));
    // A second touch on a loaded function empties its slot: virus was in slot 1, so that slot
    // becomes -1 and its label asks for a selection again. Block keeps both its place and its
    // highlight.
    screen->buttonFunctionSelected(constants::kFunctionVirus);  // unload
    EXPECT_EQ(header.equippedFunctions[1], -1);
    EXPECT_EQ(textOf("labelEquipped2"), functionsText("function_select"));
    EXPECT_FALSE(app_->find<engine::ui::Button>("buttonFunction2")->isHighlighted());
    EXPECT_TRUE(app_->find<engine::ui::Button>("buttonFunction1")->isHighlighted());
    for (int f = 0; f < 4; ++f) EXPECT_EQ(header.functionUses[f], 1) << "equipping spends no use";
    app_->advance(70);  // the console's lines have turned green
    EXPECT_EQ(list->getItems().back()->getColor(), constants::kColorGreen);
}

TEST_F(LoadoutScreensTest, TheSwitchesLeadThroughTheLoadoutScreens) {
    const fs::path file = fs::path(traceDir_.path()) / "trace.txt";
    // Opened before the first scene is shown, so that every change of scene below can leave its
    // line.
    ASSERT_TRUE(trace::open(file.string()));
    // Without an unlocked function the customize switch would do nothing and the walk would stop
    // at its first step.
    UserProfile::getInstance()->header().functionUnlocked[constants::kFunctionBlock] = 1;
    show(DebriefScreenFunctions::createScene());
    first<DebriefScreenFunctions>()->onTouchButtonCustomize();
    // Time for the change of scene to finish. The assertion that follows each wait is fatal
    // because the next call uses the pointer it looks up.
    app_->advance(70);
    ASSERT_NE(first<DebriefScreenCustomize>(), nullptr);
    first<DebriefScreenCustomize>()->onTouchButtonAccept();
    app_->advance(70);
    ASSERT_NE(first<DebriefScreenFunctions>(), nullptr);
    first<DebriefScreenFunctions>()->onTouchButtonContinue();
    app_->advance(20);
    ASSERT_NE(first<DebriefScreenSelectFunctions>(), nullptr);
    first<DebriefScreenSelectFunctions>()->onTouchButtonBack();
    app_->advance(20);
    ASSERT_NE(first<DebriefScreenFunctions>(), nullptr);
    trace::close();
    const std::string lines = readFile(file);
    EXPECT_NE(lines.find("scene DebriefScreenCustomize"), std::string::npos) << lines;
    EXPECT_NE(lines.find("scene DebriefScreenSelectFunctions"), std::string::npos) << lines;
}

// ---- damaged and missing upgrades files on the screen --------------------------------------------

class DamagedUpgradesFileTest : public LoadoutScreensTest {
protected:
    void SetUp() override {
        // Stops before the copying below if there is no scratch folder, since the paths would
        // otherwise be relative to the working directory.
        ASSERT_FALSE(scratch_.empty());
        const fs::path built = ZEMBRAK_ASSETS;
        for (const char* folder : {"strings", "fonts", "debriefing", "interfaces"})
            fs::copy(built / folder, scratch_ / folder, fs::copy_options::recursive);
        fs::create_directories(scratch_ / "levels/SD");
        start(scratch_.string(), "en");
    }
    // Declared before scratch_, which is initialised from it. It also owns the folder, so the copy
    // lasts as long as the fixture.
    TempDir scratchDir_;
    fs::path scratch_ = scratchDir_.path();
};

TEST_F(DamagedUpgradesFileTest, DamagedOrMissingFilesNeverStopTheUpgradeScreen) {
    const fs::path file = scratch_ / rules::kUpgradesFile;
    const std::string original = readFile(file);
    ASSERT_FALSE(original.empty());
    damage::Damager damager(original, "<Function>", 29);
    // Rounds 0 to 39 write a damaged variant and round 40 deletes the file. The deletion has to be
    // last, as it marks the round in which nothing may be sold.
    for (int round = 0; round < 41; ++round) {
        if (round == 40)
            fs::remove(file);
        else
            std::ofstream(file, std::ios::binary | std::ios::trunc) << damager.variant(round);
        UserProfile* profile = UserProfile::getInstance();
        // Clears the tiers bought in earlier rounds. Without this the axes would soon be full, and
        // later variants would be tried without a single purchase.
        profile->initData();
        profile->header().bitcoins = 100000;
        const int function = round % 6;
        show(DebriefScreenCustomize::createScene(function));
        DebriefScreenCustomize* screen = first<DebriefScreenCustomize>();
        ASSERT_NE(screen, nullptr) << round;
        for (int axis = 0; axis < 3; ++axis) {
            screen->selectUpgrade(axis);
            // Six attempts are more than any axis can sell, so each axis is pushed past its last
            // tier while the balance is high enough not to be the limit.
            for (int buy = 0; buy < 6; ++buy) screen->onTouchButtonUpgrade();
            // The count bought doubles as an index into the tier tables, so it has to stay below
            // kUpgradeTiers whatever the file claims.
            ASSERT_LT(profile->functionCurrentTier(function, axis), profile_limits::kUpgradeTiers) << round;
        }
        app_->advance(30);
        if (round == 40) {
            // No purchase on any of the three axes may have charged anything, so the balance is
            // still exactly what was set above.
            EXPECT_EQ(profile->header().bitcoins, 100000) << "nothing is priced without the file";
        }
    }
}

// ---- pictures -----------------------------------------------------------------------------------

class LoadoutPicturesTest : public LoadoutScreensTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {}  // each picture starts its own app
};

TEST_P(LoadoutPicturesTest, EachScreenIsDrawnWithItsTexts) {
    const char* language = GetParam();
    struct Screen {
        const char* name;
        engine::Scene* (*make)();
        // Optional input once the scene is running; null means the screen is drawn as it opens.
        void (*touch)(engine::Scene*);
    };
    const Screen screens[] = {
        {"shop", [] { return DebriefScreenFunctions::createScene(); }, nullptr},
        {"customize", [] { return DebriefScreenCustomize::createScene(constants::kFunctionVirus); },
         [](engine::Scene*) {}},
        {"selectfunctions", [] { return DebriefScreenSelectFunctions::createScene(); },
         [](engine::Scene* scene) {
             auto* screen = dynamic_cast<DebriefScreenSelectFunctions*>(scene->getChildren().front());
             // Functions 0, 4 and 1 have uses and fill the three slots. Function 3 then finds no
             // slot, so the picture also shows the console's refusal line.
             for (int f : {0, 4, 1, 3}) screen->buttonFunctionSelected(f);
         }},
    };
    for (const Screen& screen : screens) {
        start(ZEMBRAK_ASSETS, language);
        // Returns from the whole test when no renderer is available, which leaves out the
        // remaining screens as well.
        if (!app_->startRenderer(1136, 640)) GTEST_SKIP() << app_->error();
        PROFILE_HEADER& header = UserProfile::getInstance()->header();
        header.bitcoins = 1240;
        // Functions 2 and 5 stay locked, so the pictures show locked and unlocked buttons side by
        // side.
        for (int f : {0, 1, 3, 4}) header.functionUnlocked[f] = 1;
        header.functionUses[0] = 3;
        header.functionUses[1] = 1;
        header.functionUses[4] = 2;
        // Gives virus one bought distance tier, so the customize picture has a lit box beside an
        // unlit one. All of this has to be in the profile before the scene is built.
        UserProfile::getInstance()->increaseFunctionTierUpgrade(constants::kFunctionVirus, constants::kAxisDistance);
        show(screen.make());
        app_->advance(5);
        // Runs after five frames, when the scene is in place, and leaves 120 more for the
        // console's lines to appear before the picture.
        if (screen.touch) screen.touch(app_->scene());
        app_->advance(120);
        int w = 0, h = 0;
        const std::vector<uint8_t> rgba = app_->readPixels(w, h);
        // The prefix keeps these files apart from the other pictures in the same folder, as in
        // loadout_shop_en.png.
        const fs::path file = test_pictures::folder("zembrak-desktop-screens") / (std::string("loadout_") + screen.name + "_" + language + ".png");
        EXPECT_TRUE(engine::writePng(file.string(), rgba.data(), w, h)) << file;
        // Catches a screen whose labels exist but draw nothing, which the checks on nodes
        // elsewhere would not notice.
        EXPECT_GT(test_pictures::textPixels(rgba), 500) << screen.name << ": no text drawn";
        stopApp();
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, LoadoutPicturesTest, ::testing::Values("en", "es"));

}  // namespace
