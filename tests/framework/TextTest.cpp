/*
 * Checks how OBitmap draws and measures text using the global g_textStyle. The headless fonts draw
 * plain boxes of known size and record the style they were asked for, so positions can be checked
 * to the pixel; the last test swaps in FreeType to see real antialiased edges. The style is shared
 * by the whole program, so the fixture copies it before a test body runs and puts it back
 * afterwards.
 */
#include "framework/image/OBitmap.h"
#include "framework/image/TextStyle.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/sdl/FreeTypeFonts.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

using platform::HeadlessFonts;

class TextTest : public testing::Test {
protected:
    platform::HeadlessPlatform fake = platform::HeadlessPlatform::install();
    // Copied while the fixture is being built, before a test can call setStyle. The first test
    // reads the start values from this copy, which holds only as long as other tests restore the
    // style too.
    TextStyle saved = g_textStyle;

    ~TextTest() override { g_textStyle = saved; }

    // Leaves charset as it was. strncpy fills the rest of the buffer with zeros, so a short name
    // leaves no tail of a longer one; the final byte is not written and must already be zero.
    static void setStyle(int textColor, int backColor, int flags, int sizePt, const char* face) {
        g_textStyle.textColor = textColor;
        g_textStyle.backColor = backColor;
        g_textStyle.flags = flags;
        g_textStyle.sizePt = sizePt;
        std::strncpy(g_textStyle.face, face, sizeof g_textStyle.face - 1);
    }
};

TEST_F(TextTest, TheSharedStyleStartsAsTenPointBlackArialOnWhite) {
    EXPECT_EQ(saved.textColor, 0x000000);
    EXPECT_EQ(saved.backColor, 0xFFFFFF);
    EXPECT_EQ(saved.flags, 0);
    EXPECT_EQ(saved.charset, 1);
    EXPECT_EQ(saved.sizePt, 10);
    EXPECT_STREQ(saved.face, "Arial");
}

// The height is points times dots per inch over 72: 10 * 96 / 72 = 13.33 gives 13, and 10 * 120 /
// 72 = 16.67 gives 17. Negative sizes keep their sign and round by magnitude, so -10 gives -13.
TEST(FontPixelHeight, PointsBecomePixelsRoundedToTheNearest) {
    struct Case {
        int sizePt;
        int dotsPerInch;
        int pixels;
    };
    const Case cases[] = {
        {10, 96, 13}, {10, 120, 17}, {9, 96, 12}, {13, 96, 17},   {14, 96, 19},
        {16, 96, 21}, {3, 96, 4},    {0, 96, 0},  {-10, 96, -13},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FontPixelHeight(c.sizePt, c.dotsPerInch), c.pixels)
            << c.sizePt << " pt at " << c.dotsPerInch;
    }
}

TEST_F(TextTest, TheFontFollowsTheStyle) {
    struct Case {
        int flags;
        bool bold, italic, underline;
    };
    const Case cases[] = {
        {0, false, false, false},
        {TextBold | TextItalic, true, true, false},
        {TextUnderline, false, false, true},
        {8, false, false, false}, // no meaning
    };
    OBitmap image(100, 30, nullptr);
    for (const Case& c : cases) {
        // The style is read when text is drawn, so it must be set before DrawText. At 14 points
        // the expected height of 19 pixels matches 96 dots per inch.
        setStyle(0x102030, 0xF0F0F0, c.flags, 14, "times new roman");
        image.DrawText("x", 1, 2);
        const HeadlessFonts::Drawn& drawn = fake.fonts.drawn().back();
        EXPECT_EQ(drawn.font.face, "times new roman");
        EXPECT_EQ(drawn.font.pixelHeight, 19);
        EXPECT_EQ(drawn.font.bold, c.bold) << c.flags;
        EXPECT_EQ(drawn.font.italic, c.italic) << c.flags;
        EXPECT_EQ(drawn.font.underline, c.underline) << c.flags;
        EXPECT_EQ(drawn.textColor, 0x102030);
        EXPECT_EQ(drawn.backColor, 0xF0F0F0);
    }
}

TEST_F(TextTest, TextPlacedAtARowHasItsTopOneRowAboveIt) {
    // Headless font at 10 pt: 13-pixel characters in cells 6 wide and 16
    // high; a glyph is its cell less one column at each side and two rows at
    // the top and bottom.
    setStyle(0x000000, 0xFF0000, 0, 10, "Arial");
    OBitmap image(20, 20, nullptr);
    image.fillColor = 0xFFFFFF;
    image.Fill(nullptr);
    image.DrawText("A", 2, 0);

    // The cell covers rows -1 … 14 of the image: its first row is in the
    // spare row above the image.
    EXPECT_EQ(image.PixelAt(2, 0), 0xFF0000) << "second cell row: back colour";
    EXPECT_EQ(image.PixelAt(3, 0), 0xFF0000);
    // The cell starts at row -1, so its third row is image row 1. The glyph then fills rows 1 to
    // 12 and columns 3 to 6, which is why row 13 and column 7 show the back colour again.
    EXPECT_EQ(image.PixelAt(3, 1), 0x000000) << "glyph from the cell's third row";
    EXPECT_EQ(image.PixelAt(3, 12), 0x000000);
    EXPECT_EQ(image.PixelAt(3, 13), 0xFF0000);
    EXPECT_EQ(image.PixelAt(3, 14), 0xFF0000) << "last cell row";
    EXPECT_EQ(image.PixelAt(3, 15), 0xFFFFFF) << "below the cell";
    EXPECT_EQ(image.PixelAt(1, 5), 0xFFFFFF) << "left of the cell";
    EXPECT_EQ(image.PixelAt(7, 5), 0xFF0000);
    EXPECT_EQ(image.PixelAt(8, 5), 0xFFFFFF) << "right of the cell";
}

TEST_F(TextTest, TextIsClippedToTheImage) {
    setStyle(0x000000, 0xFF0000, 0, 10, "Arial");
    OBitmap image(10, 10, nullptr);
    image.fillColor = 0xFFFFFF;
    image.Fill(nullptr);
    // Cells are 6 wide, so from x -3 they cover columns -3 to 2, 3 to 8 and 9 to 14. Column 5 lies
    // inside the second glyph, while column 9 is the blank first column of the third cell.
    image.DrawText("WWWWWWWW", -3, 5);
    EXPECT_EQ(image.PixelAt(0, 5), 0xFF0000);
    EXPECT_EQ(image.PixelAt(5, 9), 0x000000);
    EXPECT_EQ(image.PixelAt(9, 9), 0xFF0000) << "first column of the third cell";
    // Text wholly outside the image, on either side, just has to return without harm.
    image.DrawText("W", 100, 100);
    image.DrawText("W", -100, -100);
}

TEST_F(TextTest, MeasuringGivesTheFontsSizeAndFailsWithoutPixelsKeepingTheOutputs) {
    setStyle(0, 0xFFFFFF, TextBold, 10, "Arial");
    OBitmap image(10, 10, nullptr);
    int width = -1;
    int height = -1;
    EXPECT_TRUE(image.GetTextExtent("abc", &width, &height));
    // Bold cells are 7 pixels wide instead of 6. Empty text has no width but keeps the full line
    // height.
    EXPECT_EQ(width, 3 * 7);
    EXPECT_EQ(height, 16);
    EXPECT_TRUE(image.GetTextExtent("", &width, &height));
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 16);

    OBitmap noPixels;
    // Marker values that must survive the three failing calls below: no pixels, a zero-wide image,
    // and no fonts.
    width = 41;
    height = 42;
    EXPECT_FALSE(noPixels.GetTextExtent("abc", &width, &height));
    noPixels.DrawText("abc", 0, 0);
    OBitmap failed(0, 5, nullptr);
    EXPECT_FALSE(failed.GetTextExtent("abc", &width, &height));
    // Comes last because measuring fails from here on, even for an image that has pixels.
    fake.fonts.setAvailable(false);
    EXPECT_FALSE(image.GetTextExtent("abc", &width, &height));
    EXPECT_EQ(width, 41);
    EXPECT_EQ(height, 42);
    // Measuring records no drawing, and DrawText on the image without pixels must not reach the
    // fonts.
    EXPECT_TRUE(fake.fonts.drawn().empty());
}

TEST_F(TextTest, RealGlyphsOnAKeyedLayerLeaveOnlyTheirOwnPixels) {
    platform::installFonts(platform::makeFreeTypeFonts());
    setStyle(0x000000, 0xFFFFFF, 0, 16, "Arial");
    OBitmap layer(60, 30, nullptr);
    layer.fillColor = 0xFFFFFF;
    layer.Fill(nullptr);
    // Row 1 puts the top of the cell at image row 0, since text starts one row above the row
    // given.
    layer.DrawText("Hi", 0, 1);
    layer.SetColorKey(0xFFFFFF);

    OBitmap target(60, 30, nullptr);
    target.fillColor = 0x00FF00;
    target.Fill(nullptr);
    target.Blit(&layer, 0, 0, nullptr);

    int glyph = 0;
    int edge = 0;
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 60; ++x) {
            const int pixel = target.PixelAt(x, y);
            const int under = layer.PixelAt(x, y);
            // The layer decides what to expect: a pixel of exactly the key colour must leave the
            // green beneath it, and anything else must arrive unchanged, blended edge pixels
            // included.
            if (under == 0xFFFFFF) {
                EXPECT_EQ(pixel, 0x00FF00);
                continue;
            }
            EXPECT_EQ(pixel, under);
            glyph += pixel == 0x000000;
            edge += pixel != 0x000000;
        }
    }
    EXPECT_GT(glyph, 10);
    EXPECT_GT(edge, 0) << "antialiased edge pixels are not exactly white and stay";
}

} // namespace
