// Where the desktop backend shows the frame, and how it draws it there:
// the picture built from partial presents must be the picture drawn whole,
// and the pointer must map to the frame pixel shown under it.

#include "platform/sdl/Letterbox.h"

#include "platform/sdl/FrameScaler.h"

#include <array>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

using platform::Frame;
using platform::FrameScaler;
using platform::Letterbox;
using platform::Point;
using platform::Rect;
using platform::Size;

using Box = std::array<int, 4>; // left, top, right, bottom

Box boxOf(const Rect& rect) {
    return {rect.left, rect.top, rect.right, rect.bottom};
}

constexpr Size kFrameSize{800, 600};

struct Placement {
    const char* name;
    Size target;
    bool fitted;
};

// The tests below pick entries by index, so the order matters: put a new one at the end.
const Placement Placements[] = {
    {"window", {800, 600}, false},
    {"window smaller than the frame", {640, 480}, false},
    {"window larger than the frame", {1000, 700}, false},
    {"full screen 1280 x 1024", {1280, 1024}, true},
    {"full screen 1920 x 1080", {1920, 1080}, true},
    {"full screen 1024 x 768", {1024, 768}, true},
    {"full screen 800 x 600", {800, 600}, true},
    {"full screen 1366 x 768", {1366, 768}, true},
};

TEST(Letterbox, PlacesTheFrameAtItsOwnSizeInAWindowAndFittedAndCentredInFullScreen) {
    struct Case {
        Placement placement;
        Box shown;
        Box frameArea;
        bool scaled;
    };
    // In a window the frame keeps its size at the top left and is cut off where the window is
    // smaller. In full screen the smaller ratio of the two sides decides: 1280 x 1024 gives 1.6 by
    // width and 1.71 by height, so the picture is 1280 x 960 and the 64 spare rows split into 32
    // above and 32 below. 1366 x 768 gives 1.28 by height, 1024 columns and 171 to the left. An
    // empty target shows nothing but still counts as scaled.
    const Case cases[] = {
        {Placements[0], {0, 0, 800, 600}, {0, 0, 800, 600}, false},
        {Placements[1], {0, 0, 640, 480}, {0, 0, 640, 480}, false},
        {Placements[2], {0, 0, 800, 600}, {0, 0, 800, 600}, false},
        {Placements[3], {0, 32, 1280, 992}, {0, 0, 800, 600}, true},
        {Placements[4], {240, 0, 1680, 1080}, {0, 0, 800, 600}, true},
        {Placements[5], {0, 0, 1024, 768}, {0, 0, 800, 600}, true},
        {Placements[6], {0, 0, 800, 600}, {0, 0, 800, 600}, false},
        {Placements[7], {171, 0, 1195, 768}, {0, 0, 800, 600}, true},
        {{"minimised", {0, 0}, true}, {0, 0, 0, 0}, {0, 0, 800, 600}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.placement.name);
        const Letterbox box(kFrameSize, c.placement.target, c.placement.fitted);
        EXPECT_EQ(boxOf(box.shown()), c.shown);
        EXPECT_EQ(boxOf(box.frameArea()), c.frameArea);
        EXPECT_EQ(box.scaled(), c.scaled);
    }
}

TEST(Letterbox, MapsTheWindowPixelToTheFramePixelUnderItsCentre) {
    struct Case {
        Placement placement;
        Point target;
        Point frame;
    };
    // The centre lies half a pixel in, and the result is rounded down: at 1.6, row 400 gives (400
    // - 32 + 0.5) / 1.6 = 230.3, hence 230. Points in the bars are not clamped, and rounding down
    // matters there: row 31 gives -0.31, which must become -1, since 0 would be a row of the
    // frame.
    const Case cases[] = {
        {Placements[0], {0, 0}, {0, 0}},
        {Placements[0], {799, 599}, {799, 599}},
        {Placements[0], {-3, 650}, {-3, 650}},
        // 1.6 times as large, 32 pixels down: window pixel 1278 has its
        // centre 799.06 frame pixels in.
        {Placements[3], {600, 400}, {375, 230}},
        {Placements[3], {640, 512}, {400, 300}},
        {Placements[3], {1278, 990}, {799, 599}},
        {Placements[3], {1, 33}, {0, 0}},
        {Placements[3], {2, 34}, {1, 1}},
        {Placements[3], {0, 31}, {0, -1}},
        {Placements[3], {0, 0}, {0, -20}},
        {Placements[3], {0, 992}, {0, 600}},
        {Placements[4], {240, 0}, {0, 0}},
        {Placements[4], {239, 0}, {-1, 0}},
        {Placements[4], {1679, 1079}, {799, 599}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.placement.name << " at " << c.target.x << ", " << c.target.y);
        const Point got =
            Letterbox(kFrameSize, c.placement.target, c.placement.fitted).toFrame(c.target);
        EXPECT_EQ(got.x, c.frame.x);
        EXPECT_EQ(got.y, c.frame.y);
    }
}

// Every frame pixel is shown, by a run of window pixels as even as whole
// pixels allow, in order.
TEST(Letterbox, ShowsEveryFramePixelInEvenRuns) {
    for (const Placement& placement : Placements) {
        SCOPED_TRACE(placement.name);
        const Letterbox box(kFrameSize, placement.target, placement.fitted);
        const Rect shown = box.shown();
        const Rect area = box.frameArea();
        // Counts the window columns that show each frame column. The index is the frame column
        // itself, which works as the area starts at 0 in all these placements.
        std::vector<int> runs(static_cast<std::size_t>(area.right), 0);
        int previous = box.frameColumn(shown.left) - 1;
        for (int x = shown.left; x < shown.right; ++x) {
            const int column = box.frameColumn(x);
            ASSERT_TRUE(column == previous || column == previous + 1) << "at window column " << x;
            ++runs[static_cast<std::size_t>(column)];
            previous = column;
        }
        // Steps of at most one that end at the last column have passed through every column
        // between.
        EXPECT_EQ(previous, area.right - 1);
        const auto [shortest, longest] = std::minmax_element(runs.begin(), runs.end());
        EXPECT_GE(*shortest, 1);
        // At 1.6 times the size the runs are one or two pixels long; unscaled, each is exactly
        // one.
        EXPECT_LE(*longest - *shortest, 1);
    }
}

// A partial present sends exactly the window pixels that show the changed
// frame pixels: fewer would leave old pixels, more would cost for nothing.
TEST(Letterbox, TheTargetOfAnAreaIsExactlyTheWindowPixelsShowingIt) {
    std::mt19937 random(20);
    for (const Placement& placement : Placements) {
        SCOPED_TRACE(placement.name);
        const Letterbox box(kFrameSize, placement.target, placement.fitted);
        for (int trial = 0; trial < 200; ++trial) {
            // The ranges reach past the frame on every side and allow a width or height of 0, so
            // some areas are cut off, empty or wholly outside.
            const int left = std::uniform_int_distribution<int>(-10, 800)(random);
            const int top = std::uniform_int_distribution<int>(-10, 600)(random);
            const Rect area{left, top, left + std::uniform_int_distribution<int>(0, 90)(random),
                            top + std::uniform_int_distribution<int>(0, 90)(random)};
            const Rect target = box.targetOf(area);
            // The window columns showing the area's columns, and the rows
            // showing its rows.
            std::vector<int> columns;
            // Walks through the shown pixels one by one and asks frameColumn about each, so the
            // expected rectangle is found by search and not by inverting the scale.
            for (int x = box.shown().left; x < box.shown().right; ++x) {
                const int column = box.frameColumn(x);
                if (column >= area.left && column < area.right) {
                    columns.push_back(x);
                }
            }
            std::vector<int> rows;
            for (int y = box.shown().top; y < box.shown().bottom; ++y) {
                const int row = box.frameRow(y);
                if (row >= area.top && row < area.bottom) {
                    rows.push_back(y);
                }
            }
            // If either list is empty no pixel shows the area, and the answer must be exactly
            // Rect{}, not just some rectangle without surface. Otherwise the right and bottom
            // edges are exclusive, hence the + 1.
            const Rect expected =
                columns.empty() || rows.empty()
                    ? Rect{}
                    : Rect{columns.front(), rows.front(), columns.back() + 1, rows.back() + 1};
            ASSERT_EQ(boxOf(target), boxOf(expected))
                << "frame area " << area.left << ", " << area.top << ", " << area.right << ", "
                << area.bottom;
        }
    }
}

// A frame whose pixels all differ, changed in `patch` to other values.
Frame patternFrame(const Rect& patch = {}) {
    Frame frame(kFrameSize.width, kFrameSize.height, 0);
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(kFrameSize.width) * kFrameSize.height *
                                   3);
    for (int y = 0; y < kFrameSize.height; ++y) {
        for (int x = 0; x < kFrameSize.width; ++x) {
            const bool patched =
                x >= patch.left && x < patch.right && y >= patch.top && y < patch.bottom;
            // The pixel's number in the frame is its colour: at (1, 1) it is 801, and the last is
            // 479999, which fits in 24 bits, so no two are alike. Flipping all 24 bits gives at
            // least 0xF8AD00, above any unflipped value, so a patched pixel matches no old one
            // either.
            const std::uint32_t color =
                static_cast<std::uint32_t>(y * kFrameSize.width + x) ^ (patched ? 0xFFFFFFu : 0u);
            std::uint8_t* pixel = &rows[(static_cast<std::size_t>(y) * kFrameSize.width + x) * 3];
            pixel[0] = static_cast<std::uint8_t>(color);
            pixel[1] = static_cast<std::uint8_t>(color >> 8);
            pixel[2] = static_cast<std::uint8_t>(color >> 16);
        }
    }
    frame.compose({rows.data(), kFrameSize.width * 3, kFrameSize.width, kFrameSize.height},
                  {0, 0, kFrameSize.width, kFrameSize.height}, 0, 0);
    return frame;
}

// Window pixels with a spare column per row, so a row's end is not its pitch.
struct Target {
    static constexpr std::uint32_t Untouched = 0xDEADBEEF;
    explicit Target(Size size)
        : width(size.width + 1), pixels(static_cast<std::size_t>(width) * size.height, Untouched) {}
    std::uint32_t* data() { return pixels.data(); }
    std::ptrdiff_t pitch() const { return width * 4; }
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    // Must stay declared before pixels, whose initialiser reads it; members are initialised in
    // order of declaration.
    int width;
    std::vector<std::uint32_t> pixels;
};

TEST(FrameScaler, DrawsEachWindowPixelFromTheFramePixelItShowsAndNothingElse) {
    const Frame frame = patternFrame();
    for (const Placement& placement : Placements) {
        SCOPED_TRACE(placement.name);
        const Letterbox box(kFrameSize, placement.target, placement.fitted);
        Target target(placement.target);
        FrameScaler(box).draw(frame, {0, 0, placement.target.width, placement.target.height},
                              target.data(), target.pitch());
        const Rect shown = box.shown();
        for (int y = 0; y < placement.target.height; ++y) {
            for (int x = 0; x < placement.target.width; ++x) {
                const bool inside =
                    x >= shown.left && x < shown.right && y >= shown.top && y < shown.bottom;
                const Point at = box.toFrame({x, y});
                // Outside the shown area the frame is not asked, since toFrame gives points beyond
                // its edges there. Those pixels must keep the fill value: draw leaves them alone
                // even when the area passed covers the whole target.
                const std::uint32_t expected = inside ? frame.pixel(at.x, at.y) : Target::Untouched;
                ASSERT_EQ(target.at(x, y), expected) << "at " << x << ", " << y;
            }
        }
    }
}

TEST(FrameScaler, APartialDrawAfterAChangeGivesThePictureDrawnWhole) {
    // An area inside the frame, a single corner pixel, the last column, the last row and a narrow
    // strip: edges and one-pixel widths are where a rounding slip would leave old pixels.
    const Rect patches[] = {{101, 203, 145, 247},
                            {0, 0, 1, 1},
                            {799, 0, 800, 600},
                            {0, 599, 800, 600},
                            {333, 77, 334, 500}};
    for (const Placement& placement : Placements) {
        for (const Rect& patch : patches) {
            SCOPED_TRACE(testing::Message()
                         << placement.name << ", patch at " << patch.left << ", " << patch.top);
            const Letterbox box(kFrameSize, placement.target, placement.fitted);
            const FrameScaler scaler(box);
            const Rect all{0, 0, placement.target.width, placement.target.height};
            Target pieces(placement.target);
            scaler.draw(patternFrame(), all, pieces.data(), pieces.pitch());
            // Only the patch's own target is redrawn here, over the picture of the unchanged
            // frame, so a targetOf that is too small leaves old colours that the comparison finds.
            scaler.draw(patternFrame(patch), box.targetOf(patch), pieces.data(), pieces.pitch());
            Target whole(placement.target);
            scaler.draw(patternFrame(patch), all, whole.data(), whole.pitch());
            // Compares the whole buffers, spare column included, so a write past a row's end in
            // one drawing alone would show too.
            ASSERT_EQ(pieces.pixels, whole.pixels);
        }
    }
}

} // namespace
