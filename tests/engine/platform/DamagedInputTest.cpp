// Damaged copies of the platform's own text files. An input script is either refused with one line
// naming the first bad line, or read into events that are in frame order and survive a write-and-read-back
// unchanged. The key-value store reads what it can and keeps it when it writes itself through.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "support/TempDir.h"
#include "engine/input/InputScript.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "support/Damage.h"

namespace {

using engine::InputEvent;

// Mixes a comment line, a trailing comment, a blank line, fractions and a negative coordinate, so
// that damage can hit different parts of the syntax.
const char* const kRecording =
    "# frame  event   args\n"
    "30      tap     568 320          # down and up on the same frame pair\n"
    "90      down    500 300\n"
    "95      move    560.25 280.5\n"
    "100     up      600 -250\n"
    "120     key     Escape\n"
    "121     key     Left\n"
    "\n"
    "4000    tap     0.001 639.999\n";

// One more than the number of newlines, so the empty rest after a final newline counts as a line:
// "a\nb\n" gives 3. That makes it an upper bound for a reported line number.
int lineCount(const std::string& text) { return 1 + int(std::count(text.begin(), text.end(), '\n')); }

// Order counts, and the sizes are compared first so that b[i] stays in range.
bool sameEvents(const std::vector<InputEvent>& a, const std::vector<InputEvent>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].frame != b[i].frame || a[i].kind != b[i].kind || a[i].key != b[i].key ||
            !(a[i].point == b[i].point))
            return false;
    }
    return true;
}

TEST(DamagedInputScript, EveryCopyIsRefusedOnOneLineOrReadsBackTheSame) {
    damage::Damager damager(kRecording, "#", 2024);
    // Both outcomes are counted, because each round accepts either one and the totals have to show
    // that both branches ran.
    int read = 0, refused = 0;
    for (int round = 0; round < 700; ++round) {
        const std::string text = damager.variant(round);
        const engine::InputScriptResult result = engine::parseInputScript(text);
        if (!result.ok) {
            ++refused;
            EXPECT_TRUE(result.events.empty());
            EXPECT_GE(result.errorLine, 1);
            EXPECT_LE(result.errorLine, lineCount(text));
            EXPECT_EQ(result.error.rfind("line " + std::to_string(result.errorLine) + ": ", 0), 0u) << result.error;
            EXPECT_EQ(result.error.find('\n'), std::string::npos);
            continue;
        }
        ++read;
        // The script is rebuilt from the events alone, so the second parse sees just what
        // formatInputEvent writes, without the comments and blank lines of the damaged text.
        std::string written;
        for (size_t i = 0; i < result.events.size(); ++i) {
            const InputEvent& e = result.events[i];
            EXPECT_GE(e.frame, 0);
            if (i > 0) {
                // Equal frames are allowed, since several events may share one.
                EXPECT_LE(result.events[i - 1].frame, e.frame) << "round " << round;
            }
            // A NaN would not equal itself, so it could not pass the round trip below.
            EXPECT_TRUE(std::isfinite(e.point.x) && std::isfinite(e.point.y));
            written += engine::formatInputEvent(e) + "\n";
        }
        const engine::InputScriptResult again = engine::parseInputScript(written);
        ASSERT_TRUE(again.ok) << "round " << round << ": " << again.error;
        EXPECT_TRUE(sameEvents(again.events, result.events)) << "round " << round;
    }
    // Without these two checks the test would still pass if every copy were refused, or none.
    EXPECT_GT(read, 0);
    EXPECT_GT(refused, 0);
}

const char* const kStore =
    "savedBitcoins 250\n"
    "negative -2147483648\n"
    "musicVolume 7\n"
    "\n"
    "lastLevel 12\n";
const char* const kStoreKeys[] = {"savedBitcoins", "negative", "musicVolume", "lastLevel"};
// 24301, a value that is not in the stored text. A key the damage made unreadable reads as this
// both times, so a key that vanishes or appears after the write shows up as a difference.
constexpr int kAbsent = 0x5eed;

TEST(DamagedStore, WhatADamagedStoreHoldsSurvivesItsNextWrite) {
    TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    // Has to come before the first store is created, so that it reads the UserDefault.txt written
    // into this folder.
    engine::FileUtils::getInstance()->setWritablePath(dir.path());
    damage::Damager damager(kStore, "savedBitcoins ", 77);
    for (int round = 0; round < 300; ++round) {
        dir.write("UserDefault.txt", damager.variant(round));
        // The next getInstance builds a new store that reads the damaged file. A store kept from
        // the previous round would answer with old values.
        engine::UserDefault::destroyInstance();
        engine::UserDefault* store = engine::UserDefault::getInstance();
        int before[4];
        // Taken before the write, as these values are what the write has to preserve.
        for (int k = 0; k < 4; ++k) before[k] = store->getIntegerForKey(kStoreKeys[k], kAbsent);
        store->setIntegerForKey("written", round);

        engine::UserDefault::destroyInstance();
        store = engine::UserDefault::getInstance();
        for (int k = 0; k < 4; ++k) EXPECT_EQ(store->getIntegerForKey(kStoreKeys[k], kAbsent), before[k]) << round;
        // The default of -1 is never a round number, so a match proves that the new value reached
        // the file.
        EXPECT_EQ(store->getIntegerForKey("written", -1), round);
    }
    // Both singletons outlive the test and would go on using its temporary folder.
    engine::UserDefault::destroyInstance();
    engine::FileUtils::destroyInstance();
}

}  // namespace
