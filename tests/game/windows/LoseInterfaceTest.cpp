// The defeat window: the cause typed in the middle of the screen, one character per 0.1 s, then the
// deleted sound and finished; and a defeat that finishes even when it has nothing to type.

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/scene/Director.h"
#include "game/core/Constants.h"
#include "game/widgets/LabelAnimated.h"
#include "game/windows/LoseInterface.h"
#include "WindowsFixture.h"

namespace {

class LoseInterfaceTest : public WindowsFixture {
protected:
    LoseInterface* show(int type) {
        window = LoseInterface::create();
        scene->addChild(window);
        window->loseType(type);
        window->showLose();
        return window;
    }
    static std::string lastEffect() { return engine::AudioEngine::getInstance()->lastEffect(); }

    LoseInterface* window = nullptr;
};

TEST_F(LoseInterfaceTest, TypesTheCauseThenPlaysTheDeletedSoundAndFinishes) {
    struct Case {
        int type;
        const char* text;
    };
    for (const Case c : {Case{0, "AVATAR DELETED\nCONNECTION LOST"}, Case{1, "INTRUSION DETECTED\nSYSTEM SHUTDOWN"}}) {
        SCOPED_TRACE(c.type);
        show(c.type);
        EXPECT_TRUE(window->isVisible());
        LabelAnimated* label = window->label();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), c.text);
        const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
        EXPECT_EQ(label->getDimensions().width, screen.width);
        EXPECT_EQ(label->getPosition(), engine::Vec2(screen.width * 0.5f, screen.height * 0.5f));
        EXPECT_EQ(label->getColor(), constants::kColorPaleCyan);

        // The first character shows at once, the last (L - 1) x 0.1 s later; the window finishes with it
        // (on the fixed clock, within a frame of that time).
        const int typing = (label->getStringLength() - 1) * kFramesPerSecond / 10;
        advance(2);
        EXPECT_EQ(label->getLetter(0)->getScaleX(), 1.f);
        EXPECT_EQ(label->getLetter(label->getStringLength() - 1)->getScaleX(), 0.f);
        window->showLose();  // shown once: the typing goes on
        const int effectsBefore = engine::AudioEngine::getInstance()->effectsPlayed();
        advance(typing - 3);
        EXPECT_FALSE(window->finish());
        EXPECT_EQ(engine::AudioEngine::getInstance()->effectsPlayed(), effectsBefore);
        advance(2);
        EXPECT_TRUE(window->finish());
        EXPECT_EQ(engine::AudioEngine::getInstance()->effectsPlayed(), effectsBefore + 1);
        EXPECT_EQ(lastEffect(), constants::kSoundSystemDeleted);
        EXPECT_EQ(label->getLetter(label->getStringLength() - 1)->getScaleX(), 1.f);
        window->removeFromParent();
    }
}

// Without the strings and fonts (a resource root that holds neither), there is nothing to type: the
// defeat still finishes, so the level starts again.
TEST_F(LoseInterfaceTest, WithoutItsTextOrFontTheDefeatStillFinishes) {
    useLevels(LevelFiles::World);
    show(1);
    EXPECT_EQ(window->label(), nullptr);
    ASSERT_LE(framesUntil([&] { return window->finish(); }, 5), 5);
    EXPECT_EQ(lastEffect(), constants::kSoundSystemDeleted);
}

}  // namespace
