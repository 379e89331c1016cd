// Packing words into lines: breaks, gaps, indents beside pictures, heights.
// The test font has one advance for every character, so every width here is
// a multiple of the blank's width `a`.
#include "RichTextFixture.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <gtest/gtest.h>
#include <thread>

using namespace richtext;

namespace {

struct ExpectedLine {
    std::string words; // word texts joined by '|'
    int width;
    int spacing;
    int indent = 0;
};

std::string Joined(const AScrollString& line) {
    std::string joined;
    for (size_t i = 0; i < line.words.size(); ++i) {
        joined += (i ? "|" : "") + line.words[i].text;
    }
    return joined;
}

class RichTextLayout : public RichTextTest {
protected:
    void SetUp() override {
        a = Measure(base, " ").width;
        h = Measure(base, "W").height;
        ASSERT_GT(a, 0);
        ASSERT_EQ(Measure(base, "abcd").width, 4 * a) << "the test font has one advance";
    }

    // n copies of the letter c: a word n * a wide.
    static std::string Word(int n, char c = 'x') { return std::string(n, c); }

    static std::string Words(int count, int n) {
        std::string text;
        for (int i = 0; i < count; ++i) {
            text += (i ? " " : "") + Word(n, static_cast<char>('a' + i % 26));
        }
        return text;
    }

    void LayOut(const std::string& text, int viewWidth, int mode = 1) {
        view = MakeView(base, viewWidth);
        view->SetText(text, mode, false);
    }

    void ExpectLines(const std::vector<ExpectedLine>& expected, const std::string& label) {
        ASSERT_EQ(view->lines.size(), expected.size()) << label;
        for (size_t i = 0; i < expected.size(); ++i) {
            const AScrollString& line = view->lines[i];
            EXPECT_EQ(Joined(line), expected[i].words) << label << " line " << i;
            EXPECT_EQ(line.width, expected[i].width) << label << " line " << i;
            EXPECT_EQ(line.spacing, expected[i].spacing) << label << " line " << i;
            EXPECT_EQ(line.indent, expected[i].indent) << label << " line " << i;
        }
    }

    TextStyle base = PlainStyle(10);
    std::unique_ptr<AScrollText> view;
    int a = 0;
    int h = 0;
};

TEST_F(RichTextLayout, WrappedLinesAreStretchedAndAParagraphsLastLineIsNot) {
    // Six words 8 blanks wide in a view 40 blanks wide: four fit (36 blanks
    // with a blank after each), the fifth would need 44.
    const std::string six = Words(6, 8);
    for (int mode : {0, 1}) {
        LayOut(six, 40 * a, mode);
        ExpectLines({{"aaaaaaaa|bbbbbbbb|cccccccc|dddddddd", 36 * a, (40 * a - 36 * a) / 3 + a},
                     {"eeeeeeee|ffffffff", 18 * a, a}},
                    "mode " + std::to_string(mode));
        EXPECT_EQ(view->lines[0].align, static_cast<TextAlign>(mode));
    }
    // Centred and right-aligned lines are offset by their unstretched width
    // when drawn, so they keep natural gaps.
    for (int mode : {2, 4}) {
        LayOut(six, 40 * a, mode);
        ExpectLines(
            {{"aaaaaaaa|bbbbbbbb|cccccccc|dddddddd", 36 * a, a}, {"eeeeeeee|ffffffff", 18 * a, a}},
            "mode " + std::to_string(mode));
    }
    // One word alone on a closed line takes the whole slack after it.
    LayOut(Words(2, 30), 40 * a);
    ExpectLines({{Word(30, 'a'), 31 * a, 9 * a + a}, {Word(30, 'b'), 31 * a, a}}, "single");
}

TEST_F(RichTextLayout, StretchedSpacingTruncatesTowardZeroWhenTheLineRunsOver) {
    // m one-letter words fill a view (2m - 1) blanks wide exactly, so the line
    // ends one blank over the view; with a + 1 gaps the slack -a / (a + 1) is
    // 0 truncated toward zero (floor would make it -1).
    const int m = a + 2;
    LayOut(Words(m + 1, 1), (2 * m - 1) * a);
    ASSERT_EQ(view->lines.size(), 2u);
    EXPECT_EQ(view->lines[0].words.size(), static_cast<size_t>(m));
    EXPECT_EQ(view->lines[0].width, 2 * m * a);
    EXPECT_EQ(view->lines[0].spacing, a);
}

TEST_F(RichTextLayout, ClipModesKeepAParagraphOnOneLine) {
    for (int mode : {3, 5}) {
        LayOut(Words(20, 10) + "<br>" + Words(2, 3), 40 * a, mode);
        ExpectLines({{Joined(view->lines[0]), 220 * a, a}, {"aaa|bbb", 8 * a, a}},
                    "mode " + std::to_string(mode));
        EXPECT_EQ(view->lines[0].words.size(), 20u);
    }
}

TEST_F(RichTextLayout, AWordWiderThanTheViewGetsALineOfItsOwn) {
    // The words before it form a line whose slack is divided by their count.
    LayOut("xxx yyyy " + Word(50, 'w') + " zz", 40 * a);
    ExpectLines({{"xxx|yyyy", 9 * a, (40 * a - 9 * a) / 2 + a},
                 {Word(50, 'w'), 50 * a, a},
                 {"zz", 3 * a, a}},
                "after words");
    // First on its line, no line is closed before it.
    LayOut(Word(50, 'w') + " zz", 40 * a);
    ExpectLines({{Word(50, 'w'), 50 * a, a}, {"zz", 3 * a, a}}, "first");
}

TEST_F(RichTextLayout, APictureOpeningAWrappedLineIndentsTheRestOfItsParagraph) {
    // The picture does not fit after nine words; it opens the next line, which
    // starts at 0 with the picture and then its text after the picture and a
    // 5-pixel gap; later lines start at the picture's width + 5.
    OBitmap picture(20 * a - 5, 100, nullptr);
    view = MakeView(base, 100 * a);
    view->AddPicture("p", &picture);
    view->SetText(Words(9, 10) + " <pic_up_p> " + Words(9, 10), 1, false);
    const std::string seven =
        "aaaaaaaaaa|bbbbbbbbbb|cccccccccc|dddddddddd|eeeeeeeeee|ffffffffff|gggggggggg";
    ExpectLines({{seven + "|hhhhhhhhhh|iiiiiiiiii", 99 * a, a / 8 + a},
                 {"p|" + seven, 98 * a, 2 * a / 7 + a, 0},
                 {"hhhhhhhhhh|iiiiiiiiii", 20 * a + 22 * a, a, 20 * a}},
                "indent");
    // The picture does not raise the line it opens.
    EXPECT_EQ(view->lines[1].height, h);
    EXPECT_FALSE(view->lines[1].tallerThanPicture);
}

TEST_F(RichTextLayout, APictureAtTheStartOfAParagraphFollowsItsEmptyWord) {
    OBitmap tall(30, 100, nullptr);
    OBitmap small(30, 4, nullptr);
    view = MakeView(base, 100 * a);
    view->AddPicture("tall", &tall);
    view->AddPicture("small", &small);
    view->SetText("<pic_down_tall> x<br><pic_center_small> y", 1, false);
    ASSERT_EQ(view->lines.size(), 2u);
    const AScrollString& first = view->lines[0];
    EXPECT_EQ(Joined(first), "|tall|x");
    EXPECT_EQ(first.indent, 0);
    EXPECT_EQ(first.width, a + 30 + a + a + a);
    EXPECT_EQ(first.height, 100);
    EXPECT_EQ(first.picturePlace, PicturePlace::Down);
    EXPECT_FALSE(first.tallerThanPicture);
    const AScrollString& second = view->lines[1];
    EXPECT_EQ(second.height, h);
    EXPECT_EQ(second.picturePlace, PicturePlace::Center);
    EXPECT_TRUE(second.tallerThanPicture);
}

TEST_F(RichTextLayout, AClosedLineMakesTheNextAtLeastAsTallAsAWInTheStyleThen) {
    const TextStyle big = PlainStyle(30);
    const int bigA = Measure(big, " ").width;
    const int bigH = Measure(big, "W").height;
    ASSERT_GT(bigH, h);
    view = MakeView(big, 4 * bigA);
    // Two big words fill the first line; the second line's words are small.
    view->SetText("x x <font_size_10>y y", 1, false);
    ASSERT_EQ(view->lines.size(), 2u);
    EXPECT_EQ(Joined(view->lines[1]), "y|y");
    EXPECT_EQ(view->lines[1].height, bigH);
    // A paragraph's first line has only its own words' height.
    view->SetText("<font_size_10>y", 1, false);
    EXPECT_EQ(view->lines[0].height, bigH) << "the empty word is in the big style";
    view->SetText("y", 1, false);
    EXPECT_EQ(view->lines[0].height, bigH);
    view->SetText("y<font_size_10>", 1, true);
    EXPECT_EQ(view->lines.size(), 2u);
}

// The layout used to run for ever on some texts; should that come back, the
// test program ends with a failure instead of hanging.
void SetTextOrEnd(AScrollText& view, const std::string& text) {
    std::promise<void> done;
    std::future<void> finished = done.get_future();
    std::thread worker([&] {
        view.SetText(text, 1, false);
        done.set_value();
    });
    if (finished.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
        std::fprintf(stderr, "the layout of \"%s\" did not end\n", text.c_str());
        std::_Exit(EXIT_FAILURE);
    }
    worker.join();
}

// Regressions: items that could never be placed used to be handed back for
// ever, each turn starting a new line.
TEST_F(RichTextLayout, ItemsWithoutRoomOnAnyLineAreSetApartAndTheLayoutEnds) {
    // A word narrower than the view but wider than the room the picture's
    // indent leaves.
    OBitmap picture(20 * a - 5, 100, nullptr);
    view = MakeView(base, 100 * a);
    view->AddPicture("p", &picture);
    SetTextOrEnd(*view, Words(9, 10) + " <pic_up_p> " + Word(85, 'w') + " " + Word(85, 'v'));
    ExpectLines({{Joined(view->lines[0]), 99 * a, a / 8 + a},
                 {"p", 21 * a, 100 * a - 21 * a + a, 0},
                 {Word(85, 'w'), 85 * a, a, 20 * a},
                 {Word(85, 'v'), 85 * a, a, 20 * a}},
                "indent");

    // A picture between the view width - 5 and the view width: opening a
    // line it counts 5 pixels in front of itself, and its indent leaves no
    // room at all for the words after it.
    OBitmap wide(40 * a - 2, 10, nullptr);
    view = MakeView(base, 40 * a);
    view->AddPicture("w", &wide);
    SetTextOrEnd(*view, "<pic_up_w> xx yy");
    ASSERT_EQ(view->lines.size(), 4u);
    EXPECT_EQ(Joined(view->lines[0]), "");
    EXPECT_EQ(Joined(view->lines[1]), "w");
    EXPECT_EQ(Joined(view->lines[2]), "xx");
    EXPECT_EQ(Joined(view->lines[3]), "yy");
    EXPECT_EQ(view->lines[3].indent, 40 * a + 3);
}

// Regression: a line left with only tags to read used to be kept without
// words and ended the drawing of everything after it.
TEST_F(RichTextLayout, ALineOfTagsOnlyIsNotKept) {
    LayOut(Words(4, 4) + "</b><br>more", 20 * a);
    ASSERT_EQ(view->lines.size(), 2u);
    EXPECT_EQ(Joined(view->lines[0]), "aaaa|bbbb|cccc|dddd");
    EXPECT_EQ(Joined(view->lines[1]), "more");
}

} // namespace
