/*
 * Checks what a window asks of its display and shell: creation and its failures, position,
 * clipboard, input state, minimising and the presenting of bitmaps. Settings made on the fake
 * display or shell stand for the outside world, calls go through the window, and the results are
 * read back from the fakes' logs and pixels or from the window's own fields. The tests that move,
 * show or paint the window create it first; the clipboard and input queries run without that.
 */
#include "framework/image/DibSection.h"
#include "framework/image/OBitmap.h"
#include "platform/Keys.h"
#include "support/HeadlessWindowFixture.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {

using test_support::HeadlessWindowFixture;

TEST(WindowCreate, CreatesTheBorderlessWindowWithItsClassTitleAndClientSize) {
    HeadlessWindowFixture f;
    ASSERT_TRUE(f.create());
    EXPECT_EQ(f.fake.display.className(), "OMainWindow");
    EXPECT_EQ(f.fake.display.title(), "Lumavale");
    EXPECT_STREQ(f.window.title, "Lumavale");
    EXPECT_FALSE(f.fake.display.style().caption);
    EXPECT_FALSE(f.fake.display.style().resizeFrame);
    EXPECT_EQ(f.fake.display.style().backgroundColor, 0);
    EXPECT_EQ(f.window.width, 800);
    EXPECT_EQ(f.window.height, 600);
    // Painting waits for ShowAndUpdate: until then the creation callback is the only one recorded.
    EXPECT_EQ(f.window.calls, std::vector<std::string>{"Create"});
    EXPECT_FALSE(f.fake.display.visible()) << "shown only by ShowAndUpdate";
    EXPECT_TRUE(f.fake.shell.boxes().empty());

    f.window.ShowAndUpdate();
    EXPECT_TRUE(f.fake.display.visible());
    EXPECT_EQ(f.window.calls.back(), "Paint");
}

TEST(WindowCreate, AMinimisedShowCommandShowsTheWindowMinimised) {
    HeadlessWindowFixture f;
    ASSERT_TRUE(f.window.Create("Lumavale", "OMainWindow", 800, 600, OWindow::kShowMinimized));
    f.window.ShowAndUpdate();
    EXPECT_TRUE(f.fake.display.visible());
    EXPECT_TRUE(f.fake.display.minimized());
}

TEST(WindowCreate, FailuresShowTheirMessageAndReturnFalse) {
    struct Case {
        const char* name;
        bool failRegister;
        bool failCreate;
        bool onCreate;
        const char* box; // null: no message
        std::vector<std::string> calls;
    };
    // The first two failures come before the window's own creation callback, so nothing is
    // recorded. In the third the callback itself refuses: the window already exists by then and is
    // destroyed again, without a message box.
    const Case cases[] = {
        {"class", true, false, true, "Can't register window class", {}},
        {"window", false, true, true, "Can't create window", {}},
        {"OnCreate", false, false, false, nullptr, {"Create", "Destroy"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fixture for each case keeps the boxes and calls of one failure out of the next.
        HeadlessWindowFixture f;
        f.fake.display.failRegisterClass(c.failRegister);
        f.fake.display.failCreateWindow(c.failCreate);
        f.window.createResult = c.onCreate;
        EXPECT_FALSE(f.create());
        EXPECT_EQ(f.window.calls, c.calls);
        if (c.box == nullptr) {
            EXPECT_TRUE(f.fake.shell.boxes().empty());
            continue;
        }
        ASSERT_EQ(f.fake.shell.boxes().size(), 1u);
        EXPECT_EQ(f.fake.shell.boxes()[0].caption, "Error");
        EXPECT_EQ(f.fake.shell.boxes()[0].text, c.box);
    }
}

TEST(WindowCreate, TheTitleKeepsAtMost1023Characters) {
    HeadlessWindowFixture f;
    const std::string longTitle(1500, 'L');
    ASSERT_TRUE(f.window.Create(longTitle.c_str(), "OMainWindow", 800, 600, OWindow::kShowNormal));
    // The text is longer than the limit, so it is cut; strlen leaves out the terminator, which
    // takes a 1024th byte.
    EXPECT_EQ(std::strlen(f.window.title), 1023u);
}

TEST(WindowServices, SetPositionWithZeroSizeKeepsTheStoredSize) {
    HeadlessWindowFixture f;
    ASSERT_TRUE(f.create());
    f.window.SetPosition(312, 284, 400, 400);
    f.window.SetPosition(100, 50, 0, 0);
    // Width and height are judged separately: 800 replaces the stored width, while the zero height
    // keeps the 400 stored by the first call.
    f.window.SetPosition(10, 20, 800, 0);
    const auto& bounds = f.fake.display.boundsLog();
    // Creating the window adds no entry to this log, so index 0 is the first SetPosition call.
    ASSERT_EQ(bounds.size(), 3u);
    EXPECT_EQ((std::vector<int>{bounds[1].x, bounds[1].y, bounds[1].width, bounds[1].height}),
              (std::vector<int>{100, 50, 400, 400}));
    EXPECT_EQ((std::vector<int>{bounds[2].x, bounds[2].y, bounds[2].width, bounds[2].height}),
              (std::vector<int>{10, 20, 800, 400}));
    EXPECT_EQ(f.window.x, 10);
    EXPECT_EQ(f.window.width, 800);
    EXPECT_EQ(f.window.height, 400);
}

TEST(WindowServices, ClipboardTextIsCutAtMaxCharactersAndTerminated) {
    struct Case {
        std::optional<std::string> clipboard;
        int max;
        std::string expected;
    };
    const Case cases[] = {
        {std::string(150, 'c'), 99, std::string(99, 'c')},
        {std::string("abc"), 99, "abc"},
        {std::string(99, 'n'), 99, std::string(99, 'n')},
        {std::string("\x82t\xE9"), 99, "\x82t\xE9"}, // OEM bytes pass unchanged
        {std::string("abc"), 0, ""},
        {std::string(""), 99, ""},
        {std::nullopt, 99, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        HeadlessWindowFixture f;
        f.fake.display.setClipboard(c.clipboard);
        // Room for 99 characters, the terminator and one guard byte. The terminator may go as far
        // as index max, so the byte at max + 1 must still hold its 'x': index 100 for a max of 99,
        // index 1 for a max of 0.
        char buffer[101];
        std::memset(buffer, 'x', sizeof buffer);
        f.window.GetClipboardText(buffer, c.max);
        EXPECT_EQ(std::string(buffer), c.expected);
        EXPECT_EQ(buffer[c.max + 1], 'x') << "nothing written past max + 1 bytes";
    }
}

TEST(WindowServices, CursorScreenModifiersAndFocusComeFromTheDisplay) {
    HeadlessWindowFixture f;
    // A negative coordinate must come through with its sign.
    f.fake.display.setCursor({-5, 640});
    f.fake.display.setScreenSize({1280, 1024});
    f.fake.display.setModifiers(platform::ModShift | platform::ModCtrl);
    f.fake.display.setLeftButtonDown(true);
    int x = 0;
    int y = 0;
    f.window.GetCursorPos(&x, &y);
    EXPECT_EQ(x, -5);
    EXPECT_EQ(y, 640);
    f.window.GetScreenSize(&x, &y);
    EXPECT_EQ(x, 1280);
    EXPECT_EQ(y, 1024);
    EXPECT_EQ(f.window.GetModifiers(), 3);
    EXPECT_TRUE(f.window.IsLeftButtonDown());
    EXPECT_TRUE(f.window.IsForeground());
    f.fake.display.setForeground(false);
    EXPECT_FALSE(f.window.IsForeground());
}

TEST(WindowServices, MinimiseAndRestore) {
    HeadlessWindowFixture f;
    ASSERT_TRUE(f.create());
    f.window.RestoreOrMinimize(false);
    EXPECT_TRUE(f.fake.display.minimized());
    f.window.RestoreOrMinimize(true);
    EXPECT_FALSE(f.fake.display.minimized());
}

// A back buffer whose pixel (x, y) is 0x00yyxx.
struct Picture {
    OBitmap image;
    Picture(int width, int height) : image(width, height, nullptr) {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // Pixels take three bytes, the lowest colour byte first, so x lands in bits 0 to 7
                // and y in bits 8 to 15. Pixel (10, 5) reads back as 0x050A. Each pixel has its
                // own colour as long as both sides stay within 256.
                std::uint8_t* pixel = image.Row(y) + x * 3;
                pixel[0] = static_cast<std::uint8_t>(x);
                pixel[1] = static_cast<std::uint8_t>(y);
                pixel[2] = 0;
            }
        }
    }
    static std::uint32_t at(int x, int y) { return static_cast<std::uint32_t>(y << 8 | x); }
};

TEST(WindowServices, BlitBitmapPresentsTheRectangleAtItsOwnPlaceInTheWindow) {
    HeadlessWindowFixture f;
    ASSERT_TRUE(f.create());
    Picture picture(40, 30);
    const Rect dirty{10, 5, 20, 12};
    f.window.BlitBitmap(&picture.image, 60, 100, &dirty);

    ASSERT_EQ(f.fake.display.presents().size(), 1u);
    // The rectangle's left and top are added to the given position: 60 + 10 = 70 and 100 + 5 =
    // 105. Its last pixel (19, 11) therefore lands on (79, 111).
    EXPECT_EQ(f.fake.display.presents()[0].x, 70);
    EXPECT_EQ(f.fake.display.presents()[0].y, 105);
    EXPECT_EQ(f.fake.display.pixel(70, 105), Picture::at(10, 5));
    EXPECT_EQ(f.fake.display.pixel(79, 111), Picture::at(19, 11));
    EXPECT_EQ(f.fake.display.pixel(80, 111), 0u) << "right edge exclusive";
    EXPECT_EQ(f.fake.display.pixel(79, 112), 0u) << "bottom edge exclusive";

    // Without a rectangle the whole image is presented, up to its last pixel (39, 29).
    f.window.BlitBitmap(&picture.image, 0, 0, nullptr);
    EXPECT_EQ(f.fake.display.pixel(0, 0), Picture::at(0, 0));
    EXPECT_EQ(f.fake.display.pixel(39, 29), Picture::at(39, 29));
}

TEST(WindowServices, BlitBitmapTakesAReversedRectangleAsItsSizeFromItsLeftAndTop) {
    HeadlessWindowFixture f;
    ASSERT_TRUE(f.create());
    Picture picture(40, 30);
    const Rect reversed{10, 8, 6, 5}; // 4 × 3 from (10, 8)
    f.window.BlitBitmap(&picture.image, 0, 0, &reversed);
    // Swapping the edges into order would give (6, 5) to (10, 8), which does not contain this
    // pixel. The size is 10 - 6 = 4 by 8 - 5 = 3, so the last pixel shown is (13, 10).
    EXPECT_EQ(f.fake.display.pixel(10, 8), Picture::at(10, 8));
    EXPECT_EQ(f.fake.display.pixel(13, 10), Picture::at(13, 10));
    EXPECT_EQ(f.fake.display.pixel(14, 10), 0u);
    EXPECT_EQ(f.fake.display.pixel(9, 8), 0u);
}

TEST(WindowServices, BlitBitmapOfAnImageInAStripPresentsThatImageOnly) {
    HeadlessWindowFixture f;
    ASSERT_TRUE(f.create());
    auto* strip = new DibSection;
    ASSERT_TRUE(strip->Create(100, 5));
    OBitmap left(30, 5, strip);
    OBitmap right(40, 3, strip);
    // Two colours tell the images apart, so pixels taken from the wrong part of the strip would
    // show up as 0x111111.
    left.fillColor = 0x111111;
    left.Fill(nullptr);
    right.fillColor = 0x222222;
    right.Fill(nullptr);
    // Only the lowest byte changes. Column 39 and row 2 are shown at 5 + 39 = 44 and 7 + 2 = 9,
    // which checks the row offset as well as the column.
    right.Row(2)[39 * 3] = 0x33; // bottom-right pixel: 0x222233

    f.window.BlitBitmap(&right, 5, 7, nullptr);
    EXPECT_EQ(f.fake.display.pixel(5, 7), 0x222222u);
    EXPECT_EQ(f.fake.display.pixel(44, 9), 0x222233u);
    EXPECT_EQ(f.fake.display.pixel(45, 9), 0u);
    // Row 10 is the first one below the image's three rows; the strip is five rows high, but its
    // height must not be used here.
    EXPECT_EQ(f.fake.display.pixel(5, 10), 0u);
}

TEST(WindowServices, BlitBitmapWithoutPixelsPresentsNothing) {
    HeadlessWindowFixture f;
    ASSERT_TRUE(f.create());
    // Neither an image without pixels nor a null image may reach the display, not even as an empty
    // present.
    OBitmap empty;
    f.window.BlitBitmap(&empty, 0, 0, nullptr);
    f.window.BlitBitmap(nullptr, 0, 0, nullptr);
    EXPECT_TRUE(f.fake.display.presents().empty());
}

} // namespace
