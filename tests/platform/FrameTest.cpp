#include "platform/Frame.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// A 4 × 3 image stored bottom-up like the game's images, one 0xRRGGBB
// value per pixel: 0x0000yx.
struct BottomUpImage {
    static constexpr int width = 4;
    static constexpr int height = 3;
    static constexpr int stride = 12;
    std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(stride * height);

    BottomUpImage() {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                std::uint8_t* pixel = &bytes[(height - 1 - y) * stride + x * 3];
                pixel[0] = static_cast<std::uint8_t>(y * 16 + x); // blue
                pixel[1] = 0x80;                                  // green
                pixel[2] = 0;
            }
        }
    }

    platform::ConstPixelRows rows() { return {&bytes[(height - 1) * stride], -stride, width, height}; }
    static std::uint32_t at(int x, int y) {
        return 0x8000u | static_cast<std::uint32_t>(y * 16 + x);
    }
};

TEST(Frame, ComposesTheSourceRectangleAtItsPlace) {
    platform::Frame frame(10, 8, 0x123456);
    frame.takeDirty();
    BottomUpImage image;
    frame.compose(image.rows(), {1, 1, 3, 3}, 5, 6);

    EXPECT_EQ(frame.pixel(5, 6), BottomUpImage::at(1, 1));
    EXPECT_EQ(frame.pixel(6, 7), BottomUpImage::at(2, 2));
    EXPECT_EQ(frame.pixel(4, 6), 0x123456u);
    EXPECT_EQ(frame.pixel(7, 6), 0x123456u);
    const auto dirty = frame.takeDirty();
    ASSERT_TRUE(dirty);
    EXPECT_EQ(dirty->left, 5);
    EXPECT_EQ(dirty->top, 6);
    EXPECT_EQ(dirty->right, 7);
    EXPECT_EQ(dirty->bottom, 8);
    EXPECT_FALSE(frame.takeDirty());
}

TEST(Frame, ClipsToTheImageAndTheFrame) {
    struct Case {
        platform::Rect source;
        int x, y;
        int expectLeft, expectTop, expectRight, expectBottom; // dirty box, or all 0
    };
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
        const auto dirty = frame.takeDirty();
        if (c.expectRight == 0) {
            EXPECT_FALSE(dirty);
            continue;
        }
        ASSERT_TRUE(dirty);
        EXPECT_EQ(dirty->left, c.expectLeft);
        EXPECT_EQ(dirty->top, c.expectTop);
        EXPECT_EQ(dirty->right, c.expectRight);
        EXPECT_EQ(dirty->bottom, c.expectBottom);
        const int sx = dirty->left - c.x + c.source.left;
        const int sy = dirty->top - c.y + c.source.top;
        EXPECT_EQ(frame.pixel(dirty->left, dirty->top), BottomUpImage::at(sx, sy));
    }
}

} // namespace
