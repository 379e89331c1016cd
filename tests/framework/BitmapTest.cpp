/*
 * Exercises OBitmap and the DibSection memory beneath it: row layout, creation, filling, blitting,
 * shared pixels and strips that hold several images side by side. Most tests build tiny images,
 * change a few pixels or the alpha plane, and read the result back with PixelAt as a 0xRRGGBB
 * number; the layout and strip tests also look at raw bytes. A strip is made with new and handed
 * over as a bare pointer. It counts its users and dies with the last one, so the tests do not
 * delete it and must not touch it afterwards.
 */
#include "PixelWrites.h"
#include "framework/image/DibSection.h"
#include "framework/image/OBitmap.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

using fixtures::Grey;
using fixtures::SetPixel;

// The null strip gives the image memory of its own. A failed Create is reported but does not stop
// the test, so the caller still gets an image, without pixels.
std::unique_ptr<OBitmap> Solid(int width, int height, int color) {
    auto image = std::make_unique<OBitmap>();
    EXPECT_TRUE(image->Create(width, height, color, nullptr));
    return image;
}

// Gives the image a plane of one constant value. The plane has one byte per pixel with no row
// padding, then a spare row and one more byte: a 1x1 image needs 1 + 1 + 1 = 3 bytes. The image
// must already have pixels, since the plane hangs on them.
void AttachPlane(OBitmap& image, std::uint8_t value) {
    const int w = image.Width();
    const int h = image.Height();
    image.pixels->alphaPlane.reset(new std::uint8_t[w * h + w + 1]);
    std::fill_n(image.pixels->alphaPlane.get(), w * h + w + 1, value);
}

// The stride is three bytes per pixel rounded up to a multiple of 4: width 5 gives 15 and becomes
// 16, while width 44 gives 132 and needs no padding.
TEST(BitmapLayout, RowsAreBottomUpWithPaddedStrideAndOneSpareRow) {
    const struct {
        int width, stride;
    } cases[] = {{1, 4}, {2, 8}, {3, 12}, {4, 12}, {5, 16}, {44, 132}, {800, 2400}};
    for (const auto& c : cases) {
        OBitmap image(c.width, 3, nullptr);
        ASSERT_TRUE(image.HasPixels());
        const DibSection& dib = *image.pixels->strip;
        EXPECT_EQ(dib.stride, c.stride) << c.width;
        // Three image rows plus the spare one make four strides.
        EXPECT_EQ(dib.bits.size(), static_cast<size_t>(c.stride * 4)) << c.width;
        EXPECT_EQ(image.Row(0), dib.bits.data() + 2 * c.stride) << "top row is highest";
        EXPECT_EQ(image.Row(2), dib.bits.data()) << "bottom row is lowest";
    }
}

TEST(BitmapLayout, PixelBytesAreBlueGreenRed) {
    OBitmap image(2, 2, nullptr);
    SetPixel(image, 1, 0, 0x123456);
    // Column 1 starts 3 bytes into the row. The lowest byte of the colour number, blue, comes
    // first in memory.
    const std::uint8_t* p = image.Row(0) + 3;
    EXPECT_EQ(p[0], 0x56);
    EXPECT_EQ(p[1], 0x34);
    EXPECT_EQ(p[2], 0x12);
    EXPECT_EQ(image.PixelAt(1, 0), 0x123456);
}

TEST(BitmapCreate, FillsWithFillColourAndKeepsItForMinusOne) {
    OBitmap fresh;
    // A colour of -1 means the image's present fillColor, which is white in a new image.
    ASSERT_TRUE(fresh.Create(3, 2, -1, nullptr));
    EXPECT_EQ(fresh.PixelAt(0, 0), 0xFFFFFF);
    EXPECT_EQ(fresh.PixelAt(2, 1), 0xFFFFFF);

    // A real colour is stored as well as painted, so the next Create with -1 picks it up although
    // the size changes.
    ASSERT_TRUE(fresh.Create(2, 2, 0x102030, nullptr));
    EXPECT_EQ(fresh.fillColor, 0x102030);
    ASSERT_TRUE(fresh.Create(4, 1, -1, nullptr));
    EXPECT_EQ(fresh.PixelAt(3, 0), 0x102030);
}

// A refused Create must leave an image on which later calls do nothing. The last case has sides
// below the refused 70000, but 30000 * 30000 * 3 bytes is 2.7 billion, more than a signed 32-bit
// int can hold.
TEST(BitmapCreate, RefusesAbsurdSizesAndStaysSafeToUse) {
    const struct {
        int width, height;
    } cases[] = {{0, 0}, {0, 5}, {-1, 5}, {5, -3}, {70000, 1}, {1, 70000}, {30000, 30000}};
    auto target = Solid(4, 4, 0);
    for (const auto& c : cases) {
        OBitmap image;
        EXPECT_FALSE(image.Create(c.width, c.height, 0xFF0000, nullptr))
            << c.width << "x" << c.height;
        EXPECT_FALSE(image.HasPixels());
        EXPECT_EQ(image.GetBits(), nullptr);
        image.Fill(nullptr);
        // With no top left pixel to read, -1 has to stay -1.
        image.SetColorKey(-1);
        EXPECT_EQ(image.colorKey, -1);
        // The image without pixels is tried as source and as target. PixelAt answers -1 where
        // there is no pixel, a value no colour can have.
        target->Blit(&image, 0, 0, nullptr);
        image.Blit(target.get(), 0, 0, nullptr);
        EXPECT_EQ(image.PixelAt(0, 0), -1);
    }
    EXPECT_EQ(target->PixelAt(0, 0), 0);
}

TEST(BitmapFill, ClipsTheRectangleToTheImage) {
    auto image = Solid(4, 3, 0);
    image->fillColor = 0xABCDEF;
    // The fields are left, top, right and bottom, with right and bottom exclusive. Clipped to the
    // 4x3 image this leaves columns 0 to 1 and rows 1 to 2.
    const Rect rect{-2, 1, 2, 10};
    image->Fill(&rect);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column) {
            const bool inside = row >= 1 && column < 2;
            EXPECT_EQ(image->PixelAt(column, row), inside ? 0xABCDEF : 0) << column << "," << row;
        }
    }
    // Left equals right, so no column is covered. The new fill colour would show at once if one
    // were painted.
    const Rect empty{3, 0, 3, 3};
    image->fillColor = 0x111111;
    image->Fill(&empty);
    EXPECT_EQ(image->PixelAt(3, 0), 0);
}

// Blend examples: a target weight t in 256ths mixes source s over target d as
// s + ((d - s) * t >> 8), the shift rounding toward minus infinity.
struct BlendCase {
    // The values belong to a single channel. The level weighs the target, so a larger level makes
    // the source fainter.
    int level, source, target, expected;
};
// In the first case the level 128 is the weight t: (0 - 255) * 128 >> 8 is -127.5 rounded down to
// -128, and 255 - 128 gives 127. With source and target swapped, 127.5 rounds down to 127, so both
// directions give the same number.
const BlendCase kBlendCases[] = {
    {128, 255, 0, 127}, {128, 0, 255, 127}, {1, 250, 10, 249},
    {1, 10, 250, 10},   {254, 0, 255, 253}, {64, 200, 100, 175},
};

TEST(BitmapBlit, AlphaLevelBlendsEveryChannel) {
    // Both images are rebuilt for each case because the blit overwrites the target.
    for (const auto& c : kBlendCases) {
        auto target = Solid(1, 1, Grey(c.target));
        auto source = Solid(1, 1, Grey(c.source));
        source->alphaLevel = c.level;
        target->Blit(source.get(), 0, 0, nullptr);
        EXPECT_EQ(target->PixelAt(0, 0), Grey(c.expected))
            << "level " << c.level << " source " << c.source << " target " << c.target;
    }
}

TEST(BitmapBlit, PlaneValueBlendsLikeAlphaLevel) {
    for (const auto& c : kBlendCases) {
        auto target = Solid(1, 1, Grey(c.target));
        auto source = Solid(1, 1, Grey(c.source));
        // The level keeps its initial value here, so the plane byte alone must produce the results
        // that the level produced from the same table.
        AttachPlane(*source, static_cast<std::uint8_t>(c.level));
        target->Blit(source.get(), 0, 0, nullptr);
        EXPECT_EQ(target->PixelAt(0, 0), Grey(c.expected)) << "plane " << c.level;
    }
}

// Plane value and level are added into one weight. A sum of 0 copies, 255 or more draws nothing,
// and a sum between them blends: 100 + 28 = 128 takes red from 0x20 halfway to 0xA0, which is
// 0x60.
TEST(BitmapBlit, PlaneAndLevelDecideCopyBlendOrNothing) {
    const int source = 0x204060;
    const int target = 0xA0C0E0;
    const struct {
        int plane, level, expected;
        const char* what;
    } cases[] = {
        {0, 0, source, "opaque plane copies"},
        {255, 0, target, "invisible plane keeps the target"},
        {200, 55, target, "plane plus level reaching 255 draws nothing"},
        {0, 255, target, "level alone reaching 255 draws nothing"},
        {0, 128, 0x6080A0, "level blends an opaque plane"},
        {100, 28, 0x6080A0, "plane and level add up"},
    };
    for (const auto& c : cases) {
        auto to = Solid(1, 1, target);
        auto from = Solid(1, 1, source);
        AttachPlane(*from, static_cast<std::uint8_t>(c.plane));
        from->alphaLevel = c.level;
        from->colorKey = source; // a plane overrides the key
        to->Blit(from.get(), 0, 0, nullptr);
        EXPECT_EQ(to->PixelAt(0, 0), c.expected) << c.what;
    }
}

// The third pixel has the key colour and keeps the target's 0x808080, even while its neighbours
// blend. At level 128 white over 0x80 is 255 + (-127 * 128 >> 8) = 255 - 64 = 0xBF.
TEST(BitmapBlit, ColourKeySkipsMatchingPixelsOnly) {
    const int colours[] = {0xFFFFFF, 0x000000, 0x00FF00, 0x123456};
    const struct {
        int key, level;
        std::vector<int> expected;
        const char* what;
    } cases[] = {
        {-1, 0, {0xFFFFFF, 0x000000, 0x00FF00, 0x123456}, "no key copies white and black too"},
        {0x00FF00, 0, {0xFFFFFF, 0x000000, 0x808080, 0x123456}, "key pixels are skipped"},
        {0x00FF00, 128, {0xBFBFBF, 0x404040, 0x808080, 0x495A6B}, "key applies while blending"},
        {-2, 0, {0xFFFFFF, 0x000000, 0x00FF00, 0x123456}, "another negative key matches nothing"},
    };
    for (const auto& c : cases) {
        auto target = Solid(4, 1, 0x808080);
        auto source = Solid(4, 1, 0);
        for (int i = 0; i < 4; ++i) {
            SetPixel(*source, i, 0, colours[i]);
        }
        // The key is assigned directly because SetColorKey(-1) would replace -1 with the colour of
        // the top left pixel, and the case without a key could not be tested.
        source->colorKey = c.key;
        source->alphaLevel = c.level;
        target->Blit(source.get(), 0, 0, nullptr);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(target->PixelAt(i, 0), c.expected[i]) << c.what << ", pixel " << i;
        }
    }
}

TEST(BitmapBlit, SetColorKeyMinusOneTakesTheTopLeftPixel) {
    auto source = Solid(2, 2, 0x00FF00);
    SetPixel(*source, 1, 1, 0x0000FF);
    // The key becomes the real colour found there, so the three green pixels are skipped and the
    // blue one is drawn.
    source->SetColorKey(-1);
    EXPECT_EQ(source->colorKey, 0x00FF00);

    auto target = Solid(2, 2, 0x777777);
    target->Blit(source.get(), 0, 0, nullptr);
    EXPECT_EQ(target->PixelAt(0, 0), 0x777777);
    EXPECT_EQ(target->PixelAt(1, 0), 0x777777);
    EXPECT_EQ(target->PixelAt(1, 1), 0x0000FF);
}

// Blits a 3x2 source whose every pixel is distinct into a 4x3 target and
// checks every target pixel against where the source pixel should land.
TEST(BitmapBlit, ClipsAtNegativeAndPartialPositions) {
    struct Case {
        // x and y say where the source's own top left corner lands. Without a rectangle the blit
        // gets null, which stands for the whole source.
        int x, y;
        bool withRect;
        Rect rect;
        const char* what;
    };
    // A source rectangle selects pixels but does not move them: with position 1,1 and the
    // rectangle {1, 0, 3, 1}, source pixel 1,0 lands on target pixel 2,1, not on 1,1.
    const Case cases[] = {
        {0, 0, false, {}, "inside"},
        {-1, 0, false, {}, "left edge cut"},
        {2, 2, false, {}, "bottom right corner"},
        {-2, -1, false, {}, "top left corner"},
        {-3, 0, false, {}, "wholly left"},
        {4, 0, false, {}, "at the right edge"},
        {0, 3, false, {}, "at the bottom edge"},
        {1, 1, true, {1, 0, 3, 1}, "source rectangle"},
        {0, 0, true, {-5, -5, 2, 9}, "source rectangle beyond the source"},
        {0, 0, true, {2, 0, 2, 2}, "right equals left"},
        {0, 0, true, {2, 0, 1, 2}, "right below left"},
    };
    for (const auto& c : cases) {
        auto target = Solid(4, 3, 0x010101);
        auto source = Solid(3, 2, 0);
        for (int row = 0; row < 2; ++row) {
            for (int column = 0; column < 3; ++column) {
                // Each pixel spells its own position, row in green and column in blue: column 2 of
                // row 1 is 0x100102. The 0x10 in red sets it apart from the 0x010101 background.
                SetPixel(*source, column, row, 0x100000 + row * 0x100 + column);
            }
        }
        target->Blit(source.get(), c.x, c.y, c.withRect ? &c.rect : nullptr);
        const Rect area = c.withRect ? c.rect : Rect{0, 0, 3, 2};
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 4; ++column) {
                // Works backwards from the target pixel to the source pixel that would land on it,
                // then asks whether that one lies inside the rectangle cut down to the 3x2 source.
                const int sx = column - c.x;
                const int sy = row - c.y;
                const bool drawn = sx >= std::max(area.left, 0) && sx < std::min(area.right, 3) &&
                                   sy >= std::max(area.top, 0) && sy < std::min(area.bottom, 2);
                const int expected = drawn ? 0x100000 + sy * 0x100 + sx : 0x010101;
                EXPECT_EQ(target->PixelAt(column, row), expected)
                    << c.what << " at " << column << "," << row;
            }
        }
    }
}

TEST(BitmapBlit, NullSourceAndFarPositionsDrawNothing) {
    auto target = Solid(2, 2, 0);
    auto source = Solid(2, 2, 0xFFFFFF);
    target->Blit(nullptr, 0, 0, nullptr);
    target->Blit(source.get(), 2, 0, nullptr);
    target->Blit(source.get(), 0, 2, nullptr);
    target->Blit(source.get(), -2000000000, -2000000000, nullptr);
    target->Blit(source.get(), 2000000000, 0, nullptr);
    // The smallest int is written as a subtraction because its plain literal would not fit an int.
    // The width of this rectangle, right minus left, does not fit one either.
    const Rect huge{-2147483647 - 1, -2147483647 - 1, 2147483647, 2147483647};
    target->Blit(source.get(), -2147483647, 0, &huge);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(target->PixelAt(i % 2, i / 2), 0);
    }
}

TEST(BitmapShare, SharedPixelsLiveUntilTheLastUserGoes) {
    // The strip has room for both images below, five of its ten columns.
    DibSection* strip = new DibSection;
    ASSERT_TRUE(strip->Create(10, 2));
    auto keeper = std::make_unique<OBitmap>(2, 2, strip); // keeps the strip alive
    auto first = std::make_unique<OBitmap>(3, 2, strip);
    SetPixel(*first, 2, 1, 0x445566);
    first->offsetX = 7;
    first->offsetY = -3;
    first->alphaLevel = 40;
    first->colorKey = 0x010203;
    first->fillColor = 0x111111;
    first->action = 3;

    auto second = std::make_unique<OBitmap>();
    second->fillColor = 0x222222;
    second->action = 5;
    // Sharing takes over the pixels, offsets, level and key, but leaves the fill colour and the
    // action as they were.
    ASSERT_TRUE(second->ShareFrom(first.get()));
    EXPECT_EQ(second->pixels, first->pixels);
    // The count holds the users beyond the first, so two bitmaps on one set of pixels give 1.
    EXPECT_EQ(first->pixels->extraRefs, 1);
    EXPECT_EQ(second->offsetX, 7);
    EXPECT_EQ(second->offsetY, -3);
    EXPECT_EQ(second->alphaLevel, 40);
    EXPECT_EQ(second->colorKey, 0x010203);
    EXPECT_EQ(second->fillColor, 0x222222) << "own fill colour";
    EXPECT_EQ(second->action, 5) << "own action";
    // The strip counts sets of pixels, not bitmaps: one for keeper and one for first and second
    // together. That is why the number stays at 2 when first goes.
    EXPECT_EQ(strip->users, 2);

    first.reset();
    EXPECT_EQ(second->PixelAt(2, 1), 0x445566);
    EXPECT_EQ(strip->users, 2);
    second.reset();
    // This read depends on keeper. Without it the strip would already have been freed.
    EXPECT_EQ(strip->users, 1);

    // Sharing from null or from itself is refused and leaves the count untouched.
    EXPECT_FALSE(keeper->ShareFrom(nullptr));
    EXPECT_FALSE(keeper->ShareFrom(keeper.get()));
    EXPECT_EQ(keeper->pixels->extraRefs, 0);
    OBitmap copy(keeper.get());
    EXPECT_EQ(copy.pixels, keeper->pixels);
}

TEST(BitmapStrip, ImagesArePlacedSideBySideBottomAligned) {
    auto* strip = new DibSection;
    ASSERT_TRUE(strip->Create(100, 5));
    OBitmap a(30, 5, strip);
    OBitmap b(40, 3, strip);
    EXPECT_EQ(a.pixels->stripX, 0);
    EXPECT_EQ(b.pixels->stripX, 30);
    // The next free column is the sum of the widths so far, 30 + 40.
    EXPECT_EQ(strip->nextX, 70);
    EXPECT_EQ(strip->users, 2);

    SetPixel(b, 0, 0, 0xC0FFEE);
    // Image row 0 of a 3-row image in a 5-row strip is memory row 2.
    const std::uint8_t* p = strip->bits.data() + 2 * strip->stride + 30 * 3;
    EXPECT_EQ(p[0] | p[1] << 8 | p[2] << 16, 0xC0FFEE);
    // GetBits gives the start of the image's lowest row: memory row 0, 30 columns or 90 bytes in.
    EXPECT_EQ(b.GetBits(), strip->bits.data() + 90);
    // This pixel lies directly left of the one just written, in memory row 5 - 1 - 2 = 2, and
    // still has its white fill.
    EXPECT_EQ(a.PixelAt(29, 2), 0xFFFFFF) << "neighbour untouched";
}

TEST(BitmapStrip, RegionThatDoesNotFitGetsNoPixels) {
    auto* strip = new DibSection;
    ASSERT_TRUE(strip->Create(50, 4));
    // Ten of the 50 columns stay free. A width of 11 misses by one column and a height of 5 by one
    // row. The refused requests must not use up columns or count as users, or the last image would
    // no longer fit exactly.
    OBitmap first(40, 4, strip);
    OBitmap tooWide;
    EXPECT_FALSE(tooWide.Create(11, 4, -1, strip));
    EXPECT_FALSE(tooWide.HasPixels());
    EXPECT_EQ(tooWide.Width(), 11) << "the size is kept";
    OBitmap tooHigh;
    EXPECT_FALSE(tooHigh.Create(5, 5, -1, strip));
    OBitmap fits(10, 4, strip);
    EXPECT_TRUE(fits.HasPixels());
    EXPECT_EQ(strip->users, 2);
}

TEST(BitmapStrip, StripDiesWithItsLastImage) {
    auto* strip = new DibSection;
    ASSERT_TRUE(strip->Create(20, 2));
    auto a = std::make_unique<OBitmap>(10, 2, strip);
    auto b = std::make_unique<OBitmap>(10, 2, strip);
    a.reset();
    EXPECT_EQ(strip->users, 1);
    b.reset(); // frees the strip; the sanitizer build reports a leak or a double free
}

TEST(BitmapStrip, RecreatingAnImageMovesItOutOfItsStrip) {
    auto* strip = new DibSection;
    ASSERT_TRUE(strip->Create(20, 2));
    // Keeps the strip alive after the other image leaves, so that its user count can still be
    // read.
    OBitmap keeper(10, 2, strip);
    OBitmap image(10, 2, strip);
    EXPECT_EQ(strip->users, 2);
    // Create gives up the old place before it takes new memory, here outside the strip because
    // none is passed.
    ASSERT_TRUE(image.Create(3, 3, -1, nullptr));
    EXPECT_EQ(strip->users, 1);
    EXPECT_NE(image.pixels->strip, strip);
}

} // namespace
