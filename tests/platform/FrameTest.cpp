/*
 * Checks how a frame copies part of an image into itself and which areas it then reports as
 * changed. The tests compose a small image whose pixel values encode their own positions, so a
 * wrong offset or a flipped row shows as a wrong value. They then read pixels back and take the
 * dirty areas, which empties the list. Each test first takes and drops what a new frame reports,
 * so that only its own composes are counted.
 */
#include "platform/Frame.h"

#include <array>
#include <gtest/gtest.h>
#include <vector>

namespace {

using Box = std::array<int, 4>; // left, top, right, bottom

// Arrays compare and print as plain numbers in a failed check. The order is kept, so the tests pin
// the order of the areas as well as their edges.
std::vector<Box> boxes(const std::vector<platform::Rect>& rects) {
    std::vector<Box> result;
    for (const platform::Rect& rect : rects) {
        result.push_back({rect.left, rect.top, rect.right, rect.bottom});
    }
    return result;
}

// A 4 × 3 image stored bottom-up like the game's images, one 0xRRGGBB
// value per pixel: 0x0000yx.
struct BottomUpImage {
    static constexpr int kWidth = 4;
    static constexpr int kHeight = 3;
    // 4 pixels of 3 bytes, with no padding between rows.
    static constexpr int kStride = 12;
    std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(kStride * kHeight);

    BottomUpImage() {
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                // y counts from the top while the top row is last in memory: pixel (1, 0) starts
                // at byte 2 * 12 + 3 = 27.
                std::uint8_t* pixel = &bytes[(kHeight - 1 - y) * kStride + x * 3];
                pixel[0] = static_cast<std::uint8_t>(y * 16 + x); // blue
                // Keeps every pixel different from a black frame. Without it pixel (0, 0) would be
                // 0, and a copy that never happened could pass.
                pixel[1] = 0x80;                                  // green
                pixel[2] = 0;
            }
        }
    }

    platform::ConstPixelRows rows() {
        // Starts at the top row, byte 24, and steps back 12 bytes a row to 12 and 0. The view
        // points into this object's bytes, so the image must outlive it.
        return {&bytes[(kHeight - 1) * kStride], -kStride, kWidth, kHeight};
    }
    static std::uint32_t at(int x, int y) {
        // The value a frame should show for an image pixel: (2, 1) gives 0x8000 | 18 = 0x8012.
        return 0x8000u | static_cast<std::uint32_t>(y * 16 + x);
    }
};

TEST(Frame, ComposesTheSourceRectangleAtItsPlace) {
    platform::Frame frame(10, 8, 0x123456);
    frame.takeDirty();
    BottomUpImage image;
    // Right and bottom edges are exclusive: the source is 2 by 2 pixels and covers x 5 to 6 and y
    // 6 to 7 of the frame.
    frame.compose(image.rows(), {1, 1, 3, 3}, 5, 6);

    EXPECT_EQ(frame.pixel(5, 6), BottomUpImage::at(1, 1));
    EXPECT_EQ(frame.pixel(6, 7), BottomUpImage::at(2, 2));
    EXPECT_EQ(frame.pixel(4, 6), 0x123456u);
    EXPECT_EQ(frame.pixel(7, 6), 0x123456u);
    EXPECT_EQ(boxes(frame.takeDirty()), (std::vector<Box>{{5, 6, 7, 8}}));
    EXPECT_TRUE(frame.takeDirty().empty());
}

TEST(Frame, ClipsToTheImageAndTheFrame) {
    struct Case {
        platform::Rect source;
        int x, y;
        int expectLeft, expectTop, expectRight, expectBottom; // dirty box, or all 0
    };
    // In the first case the image starts at (-2, -1), so only its columns 2 and 3 and rows 1 and 2
    // land on the frame, as the box 0, 0, 2, 2.
    const Case cases[] = {
        {{0, 0, 4, 3}, -2, -1, 0, 0, 2, 2},     // hangs over the top-left corner
        {{0, 0, 4, 3}, 8, 6, 8, 6, 10, 8},      // hangs over the bottom-right corner
        {{-5, -5, 50, 50}, -5, -5, 0, 0, 4, 3}, // source larger than the image
        {{2, 0, 2, 3}, 0, 0, 0, 0, 0, 0},       // empty
        {{0, 0, 4, 3}, 10, 0, 0, 0, 0, 0},      // entirely right of the frame
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        platform::Frame frame(10, 8, 0);
        frame.takeDirty();
        BottomUpImage image;
        frame.compose(image.rows(), c.source, c.x, c.y);
        const std::vector<platform::Rect> dirty = frame.takeDirty();
        // A visible box has a right edge of at least 1, so 0 can mark the cases where nothing is
        // drawn.
        if (c.expectRight == 0) {
            EXPECT_TRUE(dirty.empty());
            continue;
        }
        ASSERT_EQ(boxes(dirty),
                  (std::vector<Box>{{c.expectLeft, c.expectTop, c.expectRight, c.expectBottom}}));
        // Traces the box's first pixel back to the image. In the first case 0 - (-2) + 0 = 2 and 0
        // - (-1) + 0 = 1, so the frame's corner must show image pixel (2, 1).
        const int sx = c.expectLeft - c.x + c.source.left;
        const int sy = c.expectTop - c.y + c.source.top;
        EXPECT_EQ(frame.pixel(c.expectLeft, c.expectTop), BottomUpImage::at(sx, sy));
    }
}

// Separate changes stay separate, so showing them costs what they cover;
// overlapping ones become one area.
TEST(Frame, KeepsSeparateChangesApartAndMergesOverlappingOnes) {
    struct Case {
        const char* name;
        std::vector<Box> presents; // destination boxes of 4 x 3 presents
        std::vector<Box> expected;
    };
    // In the last case the fourth box joins the first as 0, 0, 7, 4. The fifth meets that area and
    // the second box, giving 0, 0, 13, 4. The merged area comes after the one that was left alone.
    const Case cases[] = {
        {"apart", {{0, 0, 4, 3}, {20, 10, 24, 13}}, {{0, 0, 4, 3}, {20, 10, 24, 13}}},
        {"touching edges stay apart", {{0, 0, 4, 3}, {4, 0, 8, 3}}, {{0, 0, 4, 3}, {4, 0, 8, 3}}},
        {"overlapping", {{0, 0, 4, 3}, {2, 1, 6, 4}}, {{0, 0, 6, 4}}},
        {"the same place twice", {{8, 8, 12, 11}, {8, 8, 12, 11}}, {{8, 8, 12, 11}}},
        {"a merge absorbs every area it meets",
         {{0, 0, 4, 3}, {9, 0, 13, 3}, {30, 30, 34, 33}, {3, 1, 7, 4}, {6, 1, 10, 4}},
         {{30, 30, 34, 33}, {0, 0, 13, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::Frame frame(40, 40, 0);
        frame.takeDirty();
        BottomUpImage image;
        for (const Box& box : c.presents) {
            frame.compose(image.rows(), {0, 0, 4, 3}, box[0], box[1]);
        }
        EXPECT_EQ(boxes(frame.takeDirty()), c.expected);
    }
}

TEST(Frame, TooManySeparateChangesBecomeTheirBoundingBox) {
    platform::Frame frame(800, 600, 0);
    frame.takeDirty();
    BottomUpImage image;
    const int count = static_cast<int>(platform::Frame::MaxDirtyAreas);
    // Each step goes 10 right and 5 down, more than the 4 by 3 image, so no two areas meet and the
    // list is filled exactly to its limit.
    for (int i = 0; i < count; ++i) {
        frame.compose(image.rows(), {0, 0, 4, 3}, 10 * i, 5 * i);
    }
    EXPECT_EQ(frame.takeDirty().size(), platform::Frame::MaxDirtyAreas);
    // One more than the limit. The expected box needs the last image to lie wholly on the frame:
    // 10 * count + 4 must not pass 800, so the limit can be at most 79 here.
    for (int i = 0; i <= count; ++i) {
        frame.compose(image.rows(), {0, 0, 4, 3}, 10 * i, 5 * i);
    }
    EXPECT_EQ(boxes(frame.takeDirty()), (std::vector<Box>{{0, 0, 10 * count + 4, 5 * count + 3}}));
}

} // namespace
