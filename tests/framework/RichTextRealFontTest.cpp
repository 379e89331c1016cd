// A justified paragraph in the real Arial-compatible font: every line fits
// the view, the stretched lines reach close to its right edge, and nothing
// is cut off at the edges.
#include "RichTextFixture.h"
#include "platform/sdl/FreeTypeFonts.h"

#include <gtest/gtest.h>

using namespace richtext;

namespace {

class RichTextRealFont : public RichTextTest {
protected:
    void SetUp() override { platform::installFonts(platform::makeFreeTypeFonts()); }
    void TearDown() override { platform::HeadlessPlatform::install(); }
};

TEST_F(RichTextRealFont, AJustifiedParagraphIsLaidOutInsideItsBox) {
    constexpr int kWidth = 320;
    constexpr int kHeight = 240;
    const std::string paragraph =
        "Swap two neighbouring pieces to line up three or more of one colour. Matched "
        "pieces fly away, the pieces below move up into the gaps and new ones rise from "
        "the bottom; every cascade of further matches scores more. Jokers match any "
        "colour, and the special collect pieces never match at all.";
    TextStyle style = PlainStyle(12);
    auto view = std::make_unique<AScrollText>(&style, 0, 0, kWidth, kHeight, "", 1, false, 0);
    view->SetText(paragraph, 1, false);
    view->Render(0, false);

    const int blank = Measure(style, " ").width;
    ASSERT_GT(blank, 0);
    ASSERT_GE(view->lines.size(), 4u);
    ASSERT_LT(view->GetTextHeight(), kHeight);
    int top = 0;
    for (size_t i = 0; i < view->lines.size(); ++i) {
        const AScrollString& line = view->lines[i];
        int natural = 0;
        for (const AScrollWord& word : line.words) {
            natural += word.width + blank;
        }
        EXPECT_LE(natural - blank, kWidth) << "line " << i;
        // Ink of this line, one row of rise allowed at its top.
        int left = kWidth;
        int right = -1;
        for (int y = std::max(top - 1, 0); y < top + line.height; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                if (view->canvas->PixelAt(x, y) != kPaper) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        ASSERT_GE(right, 0) << "line " << i << " shows nothing";
        EXPECT_LT(left, blank) << "line " << i;
        EXPECT_LT(right, kWidth - 1) << "line " << i << " is cut at the right edge";
        if (i + 1 < view->lines.size()) {
            EXPECT_GE(right, kWidth - 3 * blank) << "line " << i << " is not stretched";
        }
        top += line.height + view->lineGap;
    }
    // Below the text the canvas is empty.
    for (int y = top; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            ASSERT_EQ(view->canvas->PixelAt(x, y), kPaper) << x << "," << y;
        }
    }
}

} // namespace
