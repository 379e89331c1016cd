// The real fonts, on the Liberation families the game depends on. Widths are
// not pinned to numbers: they belong to the font files, not to our code.

#include "platform/sdl/FreeTypeFonts.h"

#include "platform/sdl/SdlShell.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <vector>

namespace {

using platform::Font;

// GoogleTest builds a new fixture for each test, so every test starts with its own fonts object
// and nothing carries over from the one before.
class FreeTypeFontsTest : public testing::Test {
protected:
    std::unique_ptr<platform::Fonts> fonts = platform::makeFreeTypeFonts();

    platform::Size measure(const Font& font, std::string_view text) {
        // A failed measurement is recorded as a test failure and replaced by a zero size, so
        // callers can use the result directly in an expression without checking it.
        const auto size = fonts->measure(font, text);
        EXPECT_TRUE(size) << font.face;
        return size.value_or(platform::Size{});
    }
};

Font font(const char* face, int pixelHeight, bool bold = false, bool italic = false) {
    Font f;
    f.face = face;
    f.pixelHeight = pixelHeight;
    f.bold = bold;
    f.italic = italic;
    return f;
}

TEST_F(FreeTypeFontsTest, WindowsFacesResolveToTheirLiberationFamiliesInAnyCase) {
    // Families are told apart by the width of this text, so it mixes many letters and digits to
    // make their differences add up.
    const char* const text = "The quick brown fox, 0123456789";
    struct Case {
        const char* face;
        const char* family;
    };
    const Case cases[] = {
        {"Arial", "Liberation Sans"},
        {"arial", "Liberation Sans"},
        {"Times New Roman", "Liberation Serif"},
        {"times new roman", "Liberation Serif"},
        {"Times new roman", "Liberation Serif"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        for (bool bold : {false, true}) {
            EXPECT_EQ(measure(font(c.face, 13, bold), text).width,
                      measure(font(c.family, 13, bold), text).width);
        }
    }
    // The equalities above would also hold if every face fell back to one font. These two checks
    // rule that out, and show that bold really selects a wider face.
    EXPECT_NE(measure(font("Arial", 13), text).width,
              measure(font("Times New Roman", 13), text).width);
    EXPECT_GT(measure(font("Arial", 13, true), text).width, measure(font("Arial", 13), text).width);
}

TEST_F(FreeTypeFontsTest, HeightIsTheScaledWindowsAscentPlusDescent) {
    // Liberation Sans: 1854 up and 434 down of 2048 units; Liberation Serif:
    // 1825 and 443. Each part is rounded to whole pixels on its own.
    struct Case {
        const char* face;
        int pixelHeight;
        int height;
    };
    // Arial at 12 is the case that proves the separate rounding: 10.86 and 2.54 give 11 + 3 = 14,
    // while their sum, 13.41, would round to 13. For the other sizes listed both ways agree.
    const Case cases[] = {
        {"Arial", 12, 11 + 3},           // 9 pt
        {"Arial", 13, 12 + 3},           // 10 pt: 11.77 + 2.75
        {"Arial", 21, 19 + 4},           // 16 pt
        {"Times New Roman", 17, 15 + 4}, // 13 pt: 15.15 + 3.68
        {"Times New Roman", 19, 17 + 4}, // 14 pt
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.face << " " << c.pixelHeight);
        EXPECT_EQ(measure(font(c.face, c.pixelHeight), "Wg").height, c.height);
        // The height belongs to the font and not to the text, so an empty string has the full
        // height, in bold italic too.
        EXPECT_EQ(measure(font(c.face, c.pixelHeight), "").height, c.height);
        EXPECT_EQ(measure(font(c.face, c.pixelHeight, true, true), "").height, c.height);
    }
}

TEST_F(FreeTypeFontsTest, WidthIsTheSumOfWholePixelAdvancesWithoutKerning) {
    const Font arial = font("Arial", 13);
    EXPECT_EQ(measure(arial, "").width, 0);
    // Pairs such as AV and To are ones that kerning would draw closer together, making the pair
    // narrower than its two letters measured alone.
    const char* const pairs[] = {"AV", "To", "Wa", "LT", "ij"};
    for (const char* pair : pairs) {
        SCOPED_TRACE(pair);
        const int first = measure(arial, std::string_view(pair, 1)).width;
        const int second = measure(arial, std::string_view(pair + 1, 1)).width;
        EXPECT_EQ(measure(arial, pair).width, first + second);
    }
    // Ten letters make rounding visible: an advance of 2.9 pixels kept as a fraction would give
    // 29, but rounded to 3 for each letter it gives 30.
    EXPECT_EQ(measure(arial, "iiiiiiiiii").width, 10 * measure(arial, "i").width);
    EXPECT_GT(measure(arial, "W").width, measure(arial, "i").width);
    // cp1252 bytes: 0xE9 is é, as wide as e in this family.
    EXPECT_EQ(measure(arial, "\xE9").width, measure(arial, "e").width);
}

// A small top-down picture, black at the start, for the fonts to draw on. The byte count repeats
// the numbers of width and height, so all three must change together.
struct Canvas {
    int width = 60;
    int height = 20;
    std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(60 * 20 * 3, 0x00);

    platform::PixelRows rows() { return {bytes.data(), width * 3, width, height}; }
    int at(int x, int y) const {
        const std::uint8_t* p = &bytes[(y * width + x) * 3];
        // Puts the first byte lowest, so a stored FF 00 00 reads as 0x0000FF, the form in which
        // the tests write their colours.
        return p[0] | p[1] << 8 | p[2] << 16;
    }
};

TEST_F(FreeTypeFontsTest, DrawingFillsTheCellsAndAntialiasesTheGlyphs) {
    Canvas canvas;
    const Font arial = font("Arial", 13);
    const platform::Size size = measure(arial, "Ho");
    // White behind the text differs from the black canvas, so the filled cell can be told from
    // what was never touched.
    ASSERT_TRUE(fonts->draw(canvas.rows(), arial, 0x000000, 0xFFFFFF, 2, 1, "Ho"));

    int text = 0;
    int back = 0;
    int between = 0;
    for (int y = 0; y < canvas.height; ++y) {
        for (int x = 0; x < canvas.width; ++x) {
            // The cell starts at the drawing position, (2, 1), and is exactly as large as
            // measured. A pixel changed outside it means that drawing and measuring disagree.
            const bool inCell = x >= 2 && x < 2 + size.width && y >= 1 && y < 1 + size.height;
            const int pixel = canvas.at(x, y);
            if (!inCell) {
                EXPECT_EQ(pixel, 0) << x << "," << y;
                continue;
            }
            // Each comparison adds 0 or 1, so every pixel of the cell falls into exactly one of
            // the three counts.
            text += pixel == 0x000000;
            back += pixel == 0xFFFFFF;
            between += pixel != 0x000000 && pixel != 0xFFFFFF;
        }
    }
    EXPECT_GT(text, 4);
    // Undrawn pixels are black like the text and would be counted as text. Requiring more white
    // than black makes a cell that was never filled fail.
    EXPECT_GT(back, text);
    EXPECT_GT(between, 0) << "glyph edges are antialiased";
}

TEST_F(FreeTypeFontsTest, UnderlineRunsUnderTheWholeTextInsideTheCell) {
    Canvas canvas;
    Font arial = font("Arial", 13);
    arial.underline = true;
    // Dots leave gaps in every row they touch, so only the underline can fill a row from edge to
    // edge.
    const platform::Size size = measure(arial, "..");
    ASSERT_TRUE(fonts->draw(canvas.rows(), arial, 0x0000FF, 0xFFFFFF, 0, 0, ".."));
    int underlineRows = 0;
    for (int y = 0; y < size.height; ++y) {
        bool full = true;
        for (int x = 0; x < size.width; ++x) {
            // One pixel of another colour rules the row out, so a line that stops short of the
            // text's full width is not counted.
            full = full && canvas.at(x, y) == 0x0000FF;
        }
        underlineRows += full;
    }
    EXPECT_GE(underlineRows, 1);
    for (int x = 0; x < canvas.width; ++x) {
        // The cell starts at row 0, so row size.height is the first one beneath it. It must still
        // have the canvas's black.
        EXPECT_EQ(canvas.at(x, size.height), 0) << "nothing below the cell";
    }
}

// Uses no fixture, since the fixture would create its fonts before the statement below has changed
// the environment.
TEST(FreeTypeFontsMissing, AMissingLiberationFamilyIsAFatalErrorNamingThePackage) {
    // In this style the child runs the test program afresh instead of continuing a copy of this
    // process, so no font setup from earlier tests is carried into it.
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    // The block runs only in the child, so its environment changes and its shell do not reach the
    // other tests. The pattern is matched against the child's standard error, and the exit code
    // must be 255 as well.
    EXPECT_EXIT(
        {
            // A fontconfig setup that knows no fonts at all, read in the
            // fresh child before anything has initialised fontconfig.
            const std::string config = testing::TempDir() + "empty-fonts.conf";
            std::ofstream(config) << "<?xml version=\"1.0\"?><fontconfig></fontconfig>\n";
            setenv("FONTCONFIG_FILE", config.c_str(), 1);
            setenv("SDL_VIDEODRIVER", "dummy", 1);
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
            // The error is reported through the real shell's message box.
            platform::installShell(platform::makeSdlShell());
            platform::makeFreeTypeFonts()->measure(font("Arial", 13), "x");
        },
        testing::ExitedWithCode(255), "Liberation Sans.*\"Arial\".*fonts-liberation2");
}

} // namespace
