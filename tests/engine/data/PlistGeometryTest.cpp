// The brace strings of sprite sheets: good forms read, everything else refused without a change.

#include <gtest/gtest.h>

#include "engine/data/PlistGeometry.h"

using engine::Rect;
using engine::Size;
using engine::Vec2;

// Feeds text to the three brace-string parsers and checks both outcomes. Good forms must give
// exact numbers, with spaces and exponents accepted, and bad forms must return false. Outputs hold
// a known value before a refused parse, so a half-finished write, such as x stored before y fails,
// shows up.
TEST(PlistGeometry, ReadsPointsSizesAndRects) {
    Vec2 p;
    ASSERT_TRUE(engine::parsePlistPoint("{-1,3.5}", p));
    EXPECT_EQ(p, Vec2(-1.f, 3.5f));
    ASSERT_TRUE(engine::parsePlistPoint(" { 2 , -0.25 } ", p));
    EXPECT_EQ(p, Vec2(2.f, -0.25f));
    Size s;
    ASSERT_TRUE(engine::parsePlistSize("{72,88}", s));
    EXPECT_EQ(s, Size(72.f, 88.f));
    Rect r;
    ASSERT_TRUE(engine::parsePlistRect("{{2,4},{64,80}}", r));
    EXPECT_EQ(r, Rect(2.f, 4.f, 64.f, 80.f));
    ASSERT_TRUE(engine::parsePlistRect("{ {0, 0}, {1e1, 5} }", r));
    EXPECT_EQ(r, Rect(0.f, 0.f, 10.f, 5.f));
}

TEST(PlistGeometry, BadTextIsRefusedAndLeavesTheOutput) {
    // Points and sizes share this list because both are one pair of numbers. Besides broken braces
    // it holds numbers without a finite value: 1e999 is too large for a float, and nan and inf are
    // words that C number readers accept.
    const char* const badPairs[] = {"", "{}", "{1}", "{1,}", "{,2}", "{1,2,3}", "{1,2", "1,2}", "{1;2}",
                                    "{a,b}", "{1,2}x", "{{1,2}}", "{1e999,2}", "{nan,1}", "{inf,1}", "{1 2,3}"};
    for (const char* text : badPairs) {
        SCOPED_TRACE(text);
        Vec2 p(7.f, 7.f);
        EXPECT_FALSE(engine::parsePlistPoint(text, p));
        EXPECT_EQ(p, Vec2(7.f, 7.f));
        Size s(7.f, 7.f);
        EXPECT_FALSE(engine::parsePlistSize(text, s));
        EXPECT_EQ(s, Size(7.f, 7.f));
    }
    const char* const badRects[] = {"{1,2,3,4}", "{{1,2},{3}}", "{{1,2}{3,4}}", "{{1,2},{3,4}", "{{1,2},{3,4}}}",
                                    "{1,2},{3,4}", "{{1,2},{3,x}}"};
    for (const char* text : badRects) {
        SCOPED_TRACE(text);
        Rect r(1, 1, 1, 1);
        EXPECT_FALSE(engine::parsePlistRect(text, r));
        EXPECT_EQ(r, Rect(1, 1, 1, 1));
    }
}
