// The typewriter label: characters appear one per interval, then the follow-up runs; misuse logs one
// line; texts ending in a line break run no follow-up; a missing font gives no label.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WidgetFixture.h"
#include "engine/actions/Action.h"
#include "engine/render/Sprite.h"
#include "game/widgets/LabelAnimated.h"

using widgettest::kFontName;
using widgettest::WidgetSceneTest;

namespace {

class LabelAnimatedTest : public WidgetSceneTest {
protected:
    void SetUp() override {
        WidgetSceneTest::SetUp();
        if (widgettest::systemFont().empty()) GTEST_SKIP() << "no TrueType font installed";
    }
    LabelAnimated* makeLabel(const std::string& text) {
        LabelAnimated* label = LabelAnimated::createWithTTF(text, kFontName, 24.f);
        if (label) scene->addChild(label);
        return label;
    }
    /// A follow-up that writes `mark` into the log.
    engine::CallFunc* marker(const std::string& mark) {
        return engine::CallFunc::create([this, mark] { log.push_back(mark + "@" + std::to_string(frame)); });
    }
    /// Runs frames until `done` holds (at most `limit`); the frame counter says how many it took.
    template <typename F>
    void runUntil(F done, int limit = 120) {
        for (int i = 0; i < limit && !done(); ++i) {
            ++frame;
            advance(1);
        }
    }
    static bool shown(LabelAnimated* label, int i) { return label->getLetter(i)->getScaleX() == 1.f; }

    std::vector<std::string> log;
    int frame = 0;
};

}  // namespace

TEST_F(LabelAnimatedTest, TwoLettersAppearOneIntervalApartThenTheFollowUpRuns) {
    LabelAnimated* label = makeLabel("ab");
    ASSERT_NE(label, nullptr);
    ASSERT_NE(label->getLetter(0), nullptr);
    ASSERT_NE(label->getLetter(1), nullptr);
    label->animateInTypewriter(0.1f, marker("done"));
    EXPECT_EQ(label->getLetter(0)->getScaleX(), 0.f);
    EXPECT_EQ(label->getLetter(1)->getScaleX(), 0.f);

    runUntil([&] { return shown(label, 0); });
    const int first = frame;
    EXPECT_LE(first, 2) << "the first letter shows at once";
    EXPECT_FALSE(shown(label, 1));
    EXPECT_TRUE(log.empty());

    runUntil([&] { return shown(label, 1); });
    // The typing's first step showed letter 0; letter 1 comes on the step where 0.1 s have elapsed (the
    // sixth step of 1/60 s), five frames later.
    EXPECT_EQ(frame - first, 5) << "0.1 s later";
    EXPECT_EQ(log, std::vector<std::string>{"done@" + std::to_string(frame)}) << "with the last letter";
    advance(60);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(LabelAnimatedTest, LineBreaksCountAsAStepAndATrailingOneRunsNoFollowUp) {
    LabelAnimated* label = makeLabel("a\nb");
    ASSERT_NE(label, nullptr);
    label->animateInTypewriter(0.1f, marker("done"));
    runUntil([&] { return shown(label, 0); });
    const int first = frame;
    runUntil([&] { return shown(label, 2); });
    EXPECT_EQ(frame - first, 11);  // index 2: two intervals, elapsed on the twelfth step
    EXPECT_EQ(log.size(), 1u);

    LabelAnimated* trailing = makeLabel("ab\n");
    ASSERT_NE(trailing, nullptr);
    log.clear();
    trailing->animateInTypewriter(0.1f, marker("done"));
    advance(60);
    EXPECT_TRUE(shown(trailing, 0));
    EXPECT_TRUE(shown(trailing, 1));
    EXPECT_TRUE(log.empty());
}

TEST_F(LabelAnimatedTest, TextsOfOneCharacterOrNoneLogAndStayHidden) {
    for (const char* text : {"a", ""}) {
        LabelAnimated* label = makeLabel(text);
        ASSERT_NE(label, nullptr);
        log.clear();
        testing::internal::CaptureStderr();
        label->animateInTypewriter(0.1f, marker("done"));
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err,
                  "LabelAnimated - runActionOnAllSpritesSequentially() requires at least 2 children to operate\n")
            << '"' << text << '"';
        advance(60);
        if (label->getLetter(0)) {
            EXPECT_EQ(label->getLetter(0)->getScaleX(), 0.f);
        }
        EXPECT_TRUE(log.empty());
    }
}

TEST_F(LabelAnimatedTest, FollowUpsRunInOrderAfterTheLastCharacter) {
    LabelAnimated* label = makeLabel("xy");
    ASSERT_NE(label, nullptr);
    label->animateInTypewriter(0.05f, marker("pending"));
    // A new text drops the letters (and the typing on them); the pending follow-up stays.
    label->setString("abc");
    label->setAllCharsScale(0.f);
    label->runActionOnAllSpritesSequentially(engine::ScaleTo::create(0.f, 1.f), 0.05f, true, marker("given"));
    runUntil([&] { return log.size() >= 2; });
    const std::string at = "@" + std::to_string(frame);
    EXPECT_EQ(log, (std::vector<std::string>{"given" + at, "pending" + at}));
    EXPECT_TRUE(shown(label, 2));

    // A new typewriter replaces the pending follow-up; none at all clears it.
    engine::CallFunc* other = marker("other");
    label->animateInTypewriter(0.05f, other);
    EXPECT_EQ(label->getPendingFollowUp(), other);
    label->animateInTypewriter(0.05f, nullptr);
    EXPECT_EQ(label->getPendingFollowUp(), nullptr);
}

TEST_F(LabelAnimatedTest, TextEndingInABlankStillRunsTheFollowUp) {
    LabelAnimated* label = makeLabel("ab ");
    ASSERT_NE(label, nullptr);
    // The space has no sprite to carry the follow-up; the label carries it instead.
    label->animateInTypewriter(0.1f, marker("done"));
    runUntil([&] { return !log.empty(); });
    EXPECT_EQ(log.size(), 1u);
    EXPECT_TRUE(shown(label, 1));
}

TEST_F(LabelAnimatedTest, CharsScaleSkipsLineBreaks) {
    LabelAnimated* label = makeLabel("ab\ncd");
    ASSERT_NE(label, nullptr);
    label->setAllCharsScale(0.5f);
    for (int i : {0, 1, 3, 4}) EXPECT_EQ(label->getLetter(i)->getScaleX(), 0.5f) << i;
    EXPECT_EQ(label->getLetter(2), nullptr);
}

TEST_F(LabelAnimatedTest, MissingFontGivesNoLabel) {
    EXPECT_EQ(LabelAnimated::createWithTTF("text", "fonts/none.ttf", 24.f), nullptr);
    EXPECT_EQ(LabelAnimated::createWithTTF("text", widgettest::systemFont(), 24.f), nullptr);  // absolute
    LabelAnimated* label = LabelAnimated::createWithTTF("text", kFontName, 30.f, engine::Size(200.f, 50.f),
                                                        engine::TextHAlignment::CENTER, engine::TextVAlignment::BOTTOM);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "text");
    EXPECT_EQ(label->getTTFConfig().fontFilePath, kFontName);
    EXPECT_FLOAT_EQ(label->getFontSize(), 30.f);
    EXPECT_EQ(label->getDimensions(), engine::Size(200.f, 50.f));
    EXPECT_EQ(label->getHorizontalAlignment(), engine::TextHAlignment::CENTER);
    EXPECT_EQ(label->getVerticalAlignment(), engine::TextVAlignment::BOTTOM);
}
