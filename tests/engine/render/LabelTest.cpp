// Label layout with a real TrueType font (Debian's DejaVu Sans Mono: every glyph has the same advance).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/text/Label.h"
#include "support/TestApp.h"

using namespace engine;
using engine_test::TestApp;

namespace {

// Lays out short texts and checks line counts, letter positions, sizes and the glyph pages behind
// them. Before each test the fixture measures a single "M", and most expectations are multiples of
// that width and height, so no pixel sizes of the font are written down. This works because the
// font is monospaced: n letters on a line are n advances wide. Labels are added to the running
// scene, and letters are looked up by their index in the text, where spaces and line breaks count
// too.
const char* const kFontDir = "/usr/share/fonts/truetype/dejavu";
const char* const kFont = "DejaVuSansMono.ttf";
constexpr float kSize = 20.f;

// Holds the app, its scene and the two measured units. The app is given the font folder, which is
// why the tests can name fonts by file name alone.
class LabelTest : public ::testing::Test {
protected:
    // Skipping or failing here keeps the test body from running, so the bodies can rely on a scene
    // and on non-zero units.
    void SetUp() override {
        if (!std::filesystem::exists(std::string(kFontDir) + "/" + kFont)) GTEST_SKIP() << "no DejaVu fonts installed";
        scene = app.runScene();
        Label* probe = make("M");
        advance = probe->getContentSize().width;
        lineHeight = probe->getContentSize().height;
        ASSERT_GT(advance, 5.f);
        ASSERT_GT(lineHeight, advance);
    }

    // A box side of 0 sets no limit in that direction: the default box neither wraps nor aligns
    // within a width.
    Label* make(const std::string& text, Size box = Size(), TextHAlignment h = TextHAlignment::LEFT,
                TextVAlignment v = TextVAlignment::TOP) {
        Label* l = Label::createWithTTF(text, kFont, kSize, box, h, v);
        scene->addChild(l);
        return l;
    }

    /// The letter's left edge in the label's space.
    float leftOf(Label* l, int index) {
        // An index without a sprite, such as a space, gives -1, which lies outside the left edges
        // expected in these tests.
        Sprite* s = l->getLetter(index);
        return s ? s->getBoundingBox().getMinX() : -1.f;
    }

    TestApp app{kFontDir};
    Scene* scene = nullptr;
    float advance = 0.f, lineHeight = 0.f;
};

TEST_F(LabelTest, LineCountFollowsBreaksAndWrapping) {
    struct Case {
        const char* text;
        float widthInAdvances;  // 0: no wrapping
        int lines;
    };
    // The half advances keep each limit clear of rounding. At 8.5, twenty letters break as 8, 8
    // and 4, giving three lines; at 10.5, "aaaa bbbb" takes 9 and the next word would need 14.
    const Case cases[] = {
        {"", 0, 0},
        {"abc", 0, 1},
        {"one\ntwo\nthree", 0, 3},
        {"ends with a break\n", 0, 2},
        {"aaaa bbbb cccc", 0, 1},
        {"aaaa bbbb cccc", 10.5f, 2},   // "aaaa bbbb" | "cccc"
        {"aaaa bbbb cccc", 4.5f, 3},    // one word a line
        {"abcdefghijklmnopqrst", 8.5f, 3},  // a word longer than the line breaks between letters
        {"aaaa     bbbb", 6.5f, 2},     // spaces at the break do not start the next line
        {"aa\n\nbb", 10.f, 3},
    };
    for (const Case& c : cases) {
        Label* l = make(c.text, Size(c.widthInAdvances * advance, 0.f));
        EXPECT_EQ(l->getLineCount(), c.lines) << '"' << c.text << "\" in " << c.widthInAdvances;
        if (c.lines > 0) {
            EXPECT_NEAR(l->getContentSize().height, lineHeight * float(c.lines), 0.01f) << c.text;
        }
    }
}

TEST_F(LabelTest, WrappedWordsStartTheNextLine) {
    Label* l = make("aaaa bbbb cccc", Size(10.5f * advance, 0.f));
    // Index 10 is the first c because the spaces at 4 and 9 are counted, even the one where the
    // line wraps.
    Sprite* firstC = l->getLetter(10);
    Sprite* firstA = l->getLetter(0);
    ASSERT_NE(firstC, nullptr);
    ASSERT_NE(firstA, nullptr);
    EXPECT_NEAR(leftOf(l, 10), leftOf(l, 0), 0.5f);
    // Y grows upwards, so the first line has the larger value.
    EXPECT_NEAR(firstA->getPositionY() - firstC->getPositionY(), lineHeight, 0.01f);
    EXPECT_NEAR(leftOf(l, 5) - leftOf(l, 0), 5.f * advance, 0.5f) << "b follows on the first line";
}

TEST_F(LabelTest, HorizontalAlignmentMovesTheLetters) {
    const float box = 20.f * advance;
    const float text = 4.f * advance;
    struct Case {
        TextHAlignment align;
        float left;
    };
    // With a box of 20 advances and a text of 4, the left edges are 0, 8 and 16 advances.
    const Case cases[] = {{TextHAlignment::LEFT, 0.f},
                          {TextHAlignment::CENTER, (box - text) * 0.5f},
                          {TextHAlignment::RIGHT, box - text}};
    for (const Case& c : cases) {
        Label* l = make("abcd\nxy", Size(box, 0.f), c.align);
        EXPECT_NEAR(leftOf(l, 0), c.left, 1.f) << int(c.align);
        EXPECT_NEAR(l->getContentSize().width, box, 0.01f);
    }
    // Each line is aligned on its own.
    Label* right = make("abcd\nxy", Size(box, 0.f), TextHAlignment::RIGHT);
    // Index 4 is the line break, so 5 is the x. Its line is two letters wide and starts at 18
    // advances, not at the 16 of the line above.
    EXPECT_NEAR(leftOf(right, 5), box - 2.f * advance, 1.f);
    // Changing the alignment later moves the existing text.
    Label* l = make("abcd", Size(box, 0.f));
    l->setHorizontalAlignment(TextHAlignment::RIGHT);
    EXPECT_NEAR(leftOf(l, 0), box - text, 1.f);
}

TEST_F(LabelTest, VerticalAlignmentInsideATallBox) {
    const float box = 5.f * lineHeight;
    // Gives the top edge of the first letter, measured from the bottom of the box. For one line in
    // a box five lines high that is 5 line heights at the top, (5 + 1) / 2 = 3 in the centre and 1
    // at the bottom.
    auto top = [&](TextVAlignment v) {
        Label* l = make("ab", Size(10.f * advance, box), TextHAlignment::LEFT, v);
        return l->getLetter(0)->getBoundingBox().getMaxY();
    };
    EXPECT_NEAR(top(TextVAlignment::TOP), box, 0.5f);
    EXPECT_NEAR(top(TextVAlignment::CENTER), (box + lineHeight) * 0.5f, 0.5f);
    EXPECT_NEAR(top(TextVAlignment::BOTTOM), lineHeight, 0.5f);
}

TEST_F(LabelTest, OneLetterPerCharacterWithNoneForBreaksAndSpaces) {
    Label* l = make("a b\n\xC3\xB1!");  // "a b", a break, "ñ!": 6 code points
    EXPECT_EQ(l->getStringLength(), 6);
    EXPECT_NE(l->getLetter(0), nullptr);
    EXPECT_EQ(l->getLetter(1), nullptr) << "space";
    EXPECT_NE(l->getLetter(2), nullptr);
    EXPECT_EQ(l->getLetter(3), nullptr) << "line break";
    EXPECT_NE(l->getLetter(4), nullptr) << "a two-byte character is one letter";
    EXPECT_NE(l->getLetter(5), nullptr);
    EXPECT_EQ(l->getLetter(6), nullptr);
    EXPECT_EQ(l->getLetter(-1), nullptr);
    EXPECT_NE(l->getLetter(0), l->getLetter(2));

    // Letters are children: they take the label's colour and opacity, and can be changed one by one.
    l->setOpacity(128);
    // Set after the opacity, so the 128 read back also shows that an opaque text colour does not
    // reset it.
    l->setTextColor(Color4B(27, 212, 103, 255));
    EXPECT_EQ(l->getLetter(0)->getDisplayedOpacity(), 128);
    EXPECT_EQ(l->getLetter(0)->getDisplayedColor(), Color3B(27, 212, 103));
    l->getLetter(2)->setVisible(false);
    EXPECT_TRUE(l->getLetter(0)->isVisible());
}

TEST_F(LabelTest, NewTextReplacesTheLettersAndTheSize) {
    Label* l = make("abc");
    // The same object through its base type: a size kept only in the label would not be seen by
    // code that handles plain nodes.
    Node* asNode = l;
    EXPECT_NEAR(asNode->getContentSize().width, 3.f * advance, 0.5f);
    l->setString("abcdef");
    EXPECT_NEAR(asNode->getContentSize().width, 6.f * advance, 0.5f) << "seen through the node too";
    EXPECT_NEAR(asNode->getBoundingBox().size.width, 6.f * advance, 0.5f);
    EXPECT_NE(l->getLetter(5), nullptr);
    size_t letters = 0;
    // Counts sprites among the children, so letters of the old text left behind would show as more
    // than six.
    for (Node* child : l->getChildren()) letters += dynamic_cast<Sprite*>(child) != nullptr;
    EXPECT_EQ(letters, 6u);
    l->setString("");
    EXPECT_EQ(l->getLineCount(), 0);
    EXPECT_EQ(l->getChildrenCount(), 0u);
}

// Every font and size draws into the same pages, filled to most of their area, and no two glyphs
// there overlap (a padding texel apart, so that sampling one never reads another): the alphabet in
// two fonts at nine sizes, where a page per font and size took eighteen.
TEST_F(LabelTest, GlyphsOfEveryFontAndSizeSharePagesWithoutOverlapping) {
    // 62 characters in two fonts at nine sizes make 1116 glyphs, whose labels all stay in the
    // scene while the pages are examined.
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    struct Placed {
        Texture2D* page;
        Rect rect;
    };
    std::vector<Placed> placed;
    for (const char* font : {kFont, "DejaVuSans.ttf"})
        for (float size = 12.f; size <= 44.f; size += 4.f) {
            Label* label = Label::createWithTTF(alphabet, font, size, Size(), TextHAlignment::LEFT, TextVAlignment::TOP);
            scene->addChild(label);
            for (int i = 0; i < int(alphabet.size()); ++i) {
                Sprite* letter = label->getLetter(i);
                ASSERT_NE(letter, nullptr) << font << " " << size << " " << alphabet[size_t(i)];
                placed.push_back({letter->getTexture(), letter->getTextureRect()});
            }
        }
    double area = 0.0;
    // Each glyph counts with one padding texel per axis, so a 9 x 14 glyph takes 10 x 15 = 150
    // texels.
    for (const Placed& glyph : placed) area += double(glyph.rect.size.width + 1.f) * double(glyph.rect.size.height + 1.f);
    constexpr double kPageArea = 512.0 * 512.0;
    ASSERT_GE(Label::glyphPageCount(), 1);
    // The page count is shared by all labels, so a page opened needlessly lowers the ratio: two
    // pages need about 314,573 texels of glyphs to pass.
    EXPECT_GE(area / (kPageArea * Label::glyphPageCount()), 0.6) << Label::glyphPageCount() << " pages";
    for (size_t a = 0; a < placed.size(); ++a)
        for (size_t b = a + 1; b < placed.size(); ++b) {
            if (placed[a].page != placed[b].page) continue;
            const Rect& p = placed[a].rect;
            const Rect& q = placed[b].rect;
            // One axis with a gap is enough. A glyph ending at x = 10 allows its neighbour to
            // start at 11 or later; touching edges count as overlapping.
            const bool apart = p.getMaxX() + 1.f <= q.getMinX() || q.getMaxX() + 1.f <= p.getMinX() ||
                               p.getMaxY() + 1.f <= q.getMinY() || q.getMaxY() + 1.f <= p.getMinY();
            ASSERT_TRUE(apart) << "glyphs " << a << " and " << b << " overlap";
        }
}

TEST_F(LabelTest, MissingOrRefusedFontGivesAnEmptyValidLabel) {
    // The last two names both lead to the very font the other tests load, so it is the form of the
    // name, climbing or absolute, that is refused and not a file that is absent.
    for (const char* font : {"missing.ttf", "../dejavu/DejaVuSansMono.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"}) {
        Label* l = Label::createWithTTF("hello", font, kSize);
        ASSERT_NE(l, nullptr) << font;
        scene->addChild(l);
        EXPECT_EQ(l->getLetter(0), nullptr) << font;
        EXPECT_EQ(l->getContentSize(), Size(0.f, 0.f)) << font;
        EXPECT_EQ(l->getString(), "hello");
    }
    // Runs two frames with these labels still in the scene, so the frame loop also meets labels
    // that have text but no letters.
    app.advance(2);
}

}  // namespace
