/*
 * Checks the fixed-point scaling code from the inside out: first the weight tables, then raw pixel
 * rows run through ShrinkPixels and StretchPixels, then whole images made by ScaleBitmap. Expected
 * greys are exact, so a change in how weights are cut to integers shows up here. ScaleBitmap's
 * result is two pixels wider and higher than the size asked for, because a border in the source's
 * fill colour surrounds the picture, and the tests index past that border.
 */
#include "PixelWrites.h"
#include "framework/image/DibSection.h"
#include "framework/image/OBitmap.h"
#include "framework/image/ScaleBitmap.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using fixtures::Grey;
using fixtures::SetPixel;

// Scales a one-row picture of greys and returns the grey values of the result.
std::vector<int> ScaleRow(const std::vector<int>& greys, int width) {
    // The size goes through a cast because OBitmap takes int. The source is one row high, so the
    // vertical direction has nothing to blend and the result shows the horizontal weights alone.
    OBitmap source(static_cast<int>(greys.size()), 1, nullptr);
    for (size_t i = 0; i < greys.size(); ++i) {
        SetPixel(source, static_cast<int>(i), 0, Grey(greys[i]));
    }
    OBitmap target(width, 1, nullptr);
    // Equal widths go to ShrinkPixels, so the four-to-four case in the table below tests shrinking
    // with whole weights, not stretching.
    if (width > source.Width()) {
        StretchPixels(source.GetBits(), source.Stride(), source.Width(), 1, target.GetBits(),
                      target.Stride(), width, 1);
    } else {
        ShrinkPixels(source.GetBits(), source.Stride(), source.Width(), 1, target.GetBits(),
                     target.Stride(), width, 1);
    }
    std::vector<int> result;
    for (int i = 0; i < width; ++i) {
        // The lowest channel stands for the grey; the check on the next line compares the whole
        // pixel, so a channel that drifts from the others is still caught. It has to be an EXPECT,
        // since ASSERT macros cannot be used in a function that returns a value.
        result.push_back(target.PixelAt(i, 0) & 0xFF);
        EXPECT_EQ(target.PixelAt(i, 0), Grey(result.back())) << "channels alike";
    }
    return result;
}

// Weights are parts of 4096, and the table has one entry per pixel of the longer side: the source
// when shrinking, the target when stretching. Shrinking 3 to 2 gives a source pixel 4096 * 2 / 3 =
// 2730 parts; the middle one straddles both targets and splits into 1365 and 1365. Stretching 2 to
// 3 puts the middle target halfway between the sources, 2048 each. A w1 of -1, unlike 0, stands in
// the last entry and wherever sizes match. A count of 0 gives an empty table.
TEST(ScaleWeights, TablesForShrinkingAndStretching) {
    const struct {
        int count, units;
        bool shrink;
        std::vector<ScaleWeight> expected;
    } cases[] = {
        {3, 2, true, {{2730, 0}, {1365, 1365}, {2730, -1}}},
        {3, 3, true, {{4096, -1}, {4096, -1}, {4096, -1}}},
        {3, 2, false, {{4096, 0}, {2048, 2048}, {4096, -1}}},
        {2, 1, false, {{4096, 0}, {4096, -1}}},
        {0, 3, true, {}},
    };
    for (const auto& c : cases) {
        const auto weights = MakeScaleWeights(c.count, c.units, c.shrink);
        // Must stop the test on a mismatch, because the loop below indexes both vectors by the
        // same i.
        ASSERT_EQ(weights.size(), c.expected.size());
        for (size_t i = 0; i < weights.size(); ++i) {
            EXPECT_EQ(weights[i].w0, c.expected[i].w0) << c.count << "/" << c.units << " " << i;
            EXPECT_EQ(weights[i].w1, c.expected[i].w1) << c.count << "/" << c.units << " " << i;
        }
    }
}

// Results are cut down, not rounded: 255 * 2048 / 4096 is 127.5 and gives 127, and 255 * 2730 /
// 4096 is 169.96 and gives 169. The 254s in the white row come from weights that add up to
// slightly less than 4096.
TEST(ScaleRows, ShrinkAndStretchValues) {
    const struct {
        std::vector<int> source;
        int width;
        std::vector<int> expected;
    } cases[] = {
        {{0, 255}, 3, {0, 127, 255}},
        {{255, 0, 0}, 2, {169, 0}},
        {{255, 255, 255}, 7, {255, 255, 254, 255, 254, 255, 255}},
        {{10, 20, 30, 40}, 4, {10, 20, 30, 40}},
        {{200, 100}, 1, {150}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ScaleRow(c.source, c.width), c.expected) << "to width " << c.width;
    }
}

// Along one axis the weights reaching a target pixel add up to 2730 + 1365 = 4095, one short of
// 4096, so full white lands just under 255 and is cut to 254.
TEST(ScaleRows, WhiteThreeByThreeShrinksToTwoFiftyFour) {
    OBitmap source(3, 3, nullptr);
    OBitmap target(2, 2, nullptr);
    ShrinkPixels(source.GetBits(), source.Stride(), 3, 3, target.GetBits(), target.Stride(), 2, 2);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(target.PixelAt(i % 2, i / 2), Grey(254));
    }
}

// Gives the pixels of these small images different colours, so a shifted, swapped or skipped pixel
// is noticed. The channels differ as well: row 0, column 1 yields 11 * 0x010203 = 0x0B1621. The
// product is taken before the mask, which drops what runs past 24 bits.
void PaintPattern(OBitmap& image) {
    for (int row = 0; row < image.Height(); ++row) {
        for (int column = 0; column < image.Width(); ++column) {
            SetPixel(image, column, row, (row * 37 + column * 11) * 0x010203 & 0xFFFFFF);
        }
    }
}

TEST(ScaleBitmapTest, SameSizeCopiesInsideABorderOfTheFillColour) {
    OBitmap source(5, 4, nullptr);
    PaintPattern(source);
    // Set after painting, so it changes no source pixel, yet before scaling, which takes both the
    // border colour and the colour key from it.
    source.fillColor = 0x00FF00;
    auto scaled = ScaleBitmap(source, 5, 4, nullptr);
    ASSERT_TRUE(scaled);
    ASSERT_EQ(scaled->Width(), 7);
    ASSERT_EQ(scaled->Height(), 6);
    EXPECT_EQ(scaled->colorKey, 0x00FF00);
    for (int row = 0; row < 6; ++row) {
        for (int column = 0; column < 7; ++column) {
            const bool border = row == 0 || column == 0 || row == 5 || column == 6;
            const int expected = border ? 0x00FF00 : source.PixelAt(column - 1, row - 1);
            EXPECT_EQ(scaled->PixelAt(column, row), expected) << column << "," << row;
        }
    }
}

// The source keeps its default fill colour, and the test relies on that being white: the white
// pixel then equals the key and the blit skips it, just like the border.
TEST(ScaleBitmapTest, PixelsOfTheFillColourBecomeTransparentToo) {
    OBitmap source(2, 1, nullptr);
    SetPixel(source, 0, 0, 0xFFFFFF);
    SetPixel(source, 1, 0, 0x000080);
    auto scaled = ScaleBitmap(source, 2, 3, nullptr);
    ASSERT_TRUE(scaled);
    OBitmap target(4, 5, nullptr);
    target.fillColor = 0x333333;
    target.Fill(nullptr);
    target.Blit(scaled.get(), 0, 0, nullptr);
    EXPECT_EQ(target.PixelAt(0, 0), 0x333333) << "border";
    EXPECT_EQ(target.PixelAt(1, 2), 0x333333) << "white picture pixel";
    EXPECT_EQ(target.PixelAt(2, 2), 0x000080);
}

// Pixels inside a strip start at an offset and have the strip's row length, not their own. The
// neighbour takes the first 17 columns so that the offset is not zero. The sizes cover growing,
// shrinking and keeping a side, in mixed pairs.
TEST(ScaleBitmapTest, SourceStandingInAStripScalesLikeOneOfItsOwn) {
    auto* strip = new DibSection;
    ASSERT_TRUE(strip->Create(40, 9));
    OBitmap neighbour(17, 9, strip);
    OBitmap inStrip(6, 5, strip);
    OBitmap alone(6, 5, nullptr);
    PaintPattern(inStrip);
    PaintPattern(alone);
    const struct { int width, height; } sizes[] = {{6, 12}, {3, 2}, {9, 5}, {12, 3}};
    for (const auto& size : sizes) {
        auto a = ScaleBitmap(inStrip, size.width, size.height, nullptr);
        auto b = ScaleBitmap(alone, size.width, size.height, nullptr);
        ASSERT_TRUE(a && b);
        for (int row = 0; row < size.height + 2; ++row) {
            for (int column = 0; column < size.width + 2; ++column) {
                ASSERT_EQ(a->PixelAt(column, row), b->PixelAt(column, row))
                    << size.width << "x" << size.height << " at " << column << "," << row;
            }
        }
    }
}

TEST(ScaleBitmapTest, ResultCanStandInAStrip) {
    OBitmap source(4, 4, nullptr);
    auto* strip = new DibSection;
    ASSERT_TRUE(strip->Create(20, 8));
    // Takes columns 0 to 2, so the scaled image must start at 3. With its border it is 6 by 8 and
    // just fits the strip's height.
    OBitmap keeper(3, 8, strip);
    auto scaled = ScaleBitmap(source, 4, 6, strip);
    ASSERT_TRUE(scaled);
    EXPECT_EQ(scaled->pixels->strip, strip);
    EXPECT_EQ(scaled->pixels->stripX, 3);
}

TEST(ScaleBitmapTest, GrowingOneWayAndShrinkingTheOtherKeepsAFlatColourFlat) {
    OBitmap source(9, 2, nullptr);
    source.fillColor = 0x406080;
    source.Fill(nullptr);
    // Changed back after filling, so that the border and the key differ from the picture. Border
    // colour leaking into the inner pixels would then break the tolerance of 1, which is there for
    // the rounding loss.
    source.fillColor = 0xFFFFFF;
    for (const auto& size : {std::pair{3, 7}, std::pair{20, 1}}) {
        auto scaled = ScaleBitmap(source, size.first, size.second, nullptr);
        ASSERT_TRUE(scaled);
        for (int row = 1; row <= size.second; ++row) {
            for (int column = 1; column <= size.first; ++column) {
                const int pixel = scaled->PixelAt(column, row);
                EXPECT_NEAR(pixel >> 16, 0x40, 1);
                EXPECT_NEAR(pixel >> 8 & 0xFF, 0x60, 1);
                EXPECT_NEAR(pixel & 0xFF, 0x80, 1);
            }
        }
    }
}

// The result is null when either side is zero or negative, or when the source has no pixels, so
// callers have to test it before use.
TEST(ScaleBitmapTest, NoSizeOrNoSourcePixelsGiveNoImage) {
    OBitmap source(3, 3, nullptr);
    OBitmap empty;
    EXPECT_FALSE(ScaleBitmap(source, 0, 5, nullptr));
    EXPECT_FALSE(ScaleBitmap(source, 5, 0, nullptr));
    EXPECT_FALSE(ScaleBitmap(source, -4, 5, nullptr));
    EXPECT_FALSE(ScaleBitmap(empty, 5, 5, nullptr));
}

} // namespace
