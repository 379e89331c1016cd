// Drawing laid-out lines into the canvas. Words are laid out in a style whose
// character cells are yellow and then drawn on a white canvas, so every word
// shows as a solid box whatever the glyphs look like.
#include "RichTextFixture.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace richtext;

namespace {

constexpr int kCell = 0xFFFF00;
constexpr int kShadow = 0x808080;
constexpr int kPicture = 0x00FF00;
// Text drawn at row y has its character cells' top one row higher: images
// keep a spare top row that text coordinates count from.
constexpr int kRise = 1;

struct Span {
    int start;
    int end; // exclusive
    bool operator==(const Span& other) const { return start == other.start && end == other.end; }
};

std::ostream& operator<<(std::ostream& out, const Span& run) {
    return out << "[" << run.start << "," << run.end << ")";
}

class RichTextRender : public RichTextTest {
protected:
    void SetUp() override {
        cells.backColor = kCell;
        cells.textColor = 0x0000FF;
        a = Measure(cells, " ").width;
        h = Measure(cells, "W").height;
        ASSERT_EQ(Measure(cells, "abcd").width, 4 * a) << "the test font has one advance";
    }

    // Lays the text out in the cell style, then draws it on white paper.
    void Show(const std::string& text, int mode, int width, int height, int position = 0,
              bool pixelMode = false) {
        view = std::make_unique<AScrollText>(&cells, 0, 0, width, height, "", mode, false, kShadow);
        for (auto& [name, picture] : pictures) {
            view->AddPicture(name, picture.get());
        }
        view->SetText(text, mode, false);
        view->SetBaseStyle(PlainStyle(10), kShadow);
        view->drawnRecord.wasVisible = true;
        view->Render(position, pixelMode);
    }

    void AddPicture(const std::string& name, int width, int height) {
        auto picture = std::make_unique<OBitmap>(width, height, nullptr);
        picture->fillColor = kPicture;
        picture->Fill(nullptr);
        pictures.emplace_back(name, std::move(picture));
    }

    int Pixel(int x, int y) const { return view->canvas->PixelAt(x, y); }

    // Runs of columns in row y that are not paper.
    std::vector<Span> RowRuns(int y) const {
        std::vector<Span> runs;
        for (int x = 0; x < view->canvas->Width(); ++x) {
            if (Pixel(x, y) == kPaper) {
                continue;
            }
            if (!runs.empty() && runs.back().end == x) {
                runs.back().end = x + 1;
            } else {
                runs.push_back({x, x + 1});
            }
        }
        return runs;
    }

    // Rows of column x whose pixel has the colour.
    Span ColumnRun(int x, int colour) const {
        Span run{-1, -1};
        for (int y = 0; y < view->canvas->Height(); ++y) {
            if (Pixel(x, y) == colour) {
                run.start = run.start < 0 ? y : run.start;
                run.end = y + 1;
            }
        }
        return run;
    }

    bool Blank() const {
        for (int y = 0; y < view->canvas->Height(); ++y) {
            if (!RowRuns(y).empty()) {
                return false;
            }
        }
        return true;
    }

    TextStyle cells = PlainStyle(10);
    std::vector<std::pair<std::string, std::unique_ptr<OBitmap>>> pictures;
    std::unique_ptr<AScrollText> view;
    int a = 0;
    int h = 0;
};

TEST_F(RichTextRender, EachAlignmentPlacesTheLineFromItsLaidOutWidth) {
    // "abc de" is 7 blanks wide with the blank after each word.
    struct AlignCase {
        int mode;
        int start;
    };
    const int room = 60 * a - 7 * a;
    const AlignCase cases[] = {{0, 0}, {1, 0}, {2, room / 2}, {3, 0}, {4, room}, {5, room}};
    for (const AlignCase& c : cases) {
        Show("abc de", c.mode, 60 * a, 3 * h);
        EXPECT_EQ(RowRuns(h / 2), (std::vector<Span>{{c.start, c.start + 3 * a},
                                                     {c.start + 4 * a, c.start + 6 * a}}))
            << "mode " << c.mode;
    }
}

TEST_F(RichTextRender, LinesWiderThanTheViewStartAtTheLeftOrLeftOfItWhenCentred) {
    // A clip-mode paragraph keeps every word on one line; a mode tag at its
    // end decides how that line is placed.
    const std::string words = "aaaa bbbb cccc dddd eeee";
    Show(words, 5, 20 * a, 3 * h);
    EXPECT_EQ(RowRuns(h / 2),
              (std::vector<Span>{{0, 4 * a}, {5 * a, 9 * a}, {10 * a, 14 * a}, {15 * a, 19 * a}}));
    Show(words + " <center>", 5, 20 * a, 3 * h);
    const int x = (20 * a - 25 * a) / 2;
    std::vector<Span> expected;
    for (int i = 0; i < 5; ++i) {
        const Span run{std::max(x + 5 * a * i, 0), std::min(x + 5 * a * i + 4 * a, 20 * a)};
        if (run.start < run.end) {
            expected.push_back(run);
        }
    }
    EXPECT_EQ(RowRuns(h / 2), expected);
}

TEST_F(RichTextRender, IndentsTabsAndStretchedGapsMoveTheWords) {
    Show("a <tab>b", 1, 60 * a, 3 * h);
    EXPECT_EQ(RowRuns(h / 2), (std::vector<Span>{{0, a}, {7 * a, 8 * a}}));

    // Justified: four words of 8 in 40, spacing (40 - 36) / 3 + 1 blanks.
    Show("aaaaaaaa bbbbbbbb cccccccc dddddddd eeeeeeee", 1, 40 * a, 4 * h);
    const int step = 8 * a + (4 * a) / 3 + a;
    EXPECT_EQ(RowRuns(h / 2), (std::vector<Span>{{0, 8 * a},
                                                 {step, step + 8 * a},
                                                 {2 * step, 2 * step + 8 * a},
                                                 {3 * step, 3 * step + 8 * a}}));

    // A picture opening a wrapped line indents the later lines.
    AddPicture("p", 10 * a - 5, h);
    Show("aaaaaaaaaaaa <pic_up_p> bb cc dd ee ff gg hh", 1, 20 * a, 6 * h);
    const int third = 2 * (h + 2) + h / 2;
    ASSERT_FALSE(RowRuns(third).empty());
    EXPECT_EQ(RowRuns(third).front().start, 10 * a);
    EXPECT_EQ(view->lines[1].indent, 0);
}

TEST_F(RichTextRender, TextIsCentredInItsLineUnlessAPictureIsTheSmallerPart) {
    // Without a picture a paragraph's words are centred vertically.
    Show("x <font_size_30>Y", 1, 40 * a, 200);
    const int tall = view->lines[0].height;
    const int small = Measure(cells, "x").height;
    EXPECT_EQ(ColumnRun(a / 2, kCell).start, (tall - small) / 2 - kRise);

    // A picture taller than the text: the text moves, the picture stays up.
    AddPicture("big", 2 * a, 100);
    Show("<pic_down_big> x", 1, 40 * a, 200);
    // The empty word before the picture has no width and no gap after it.
    EXPECT_EQ(ColumnRun(a, kPicture), (Span{0, 100}));
    const int xStart = 3 * a;
    EXPECT_EQ(ColumnRun(xStart, kCell).start, 100 - small - kRise);
    Show("<pic_up_big> x", 1, 40 * a, 200);
    EXPECT_EQ(ColumnRun(xStart, kCell).start, 0);

    // Text taller than the picture: the picture moves, the text stays up.
    AddPicture("dot", 2 * a, 4);
    Show("<pic_down_dot> x", 1, 40 * a, 200);
    EXPECT_TRUE(view->lines[0].tallerThanPicture);
    EXPECT_EQ(ColumnRun(a, kPicture), (Span{h - 4, h}));
    EXPECT_EQ(ColumnRun(xStart, kCell).start, 0);
    Show("<pic_center_dot> x", 1, 40 * a, 200);
    EXPECT_EQ(ColumnRun(a, kPicture).start, (h - 4) / 2);
}

TEST_F(RichTextRender, AShadowShowsOnlyWhereTheWordsGlyphsAreNot) {
    const std::string text = "<inverse><inverse>Mw";
    Show(text, 1, 20 * a, 2 * h);
    const std::unique_ptr<AScrollText> plain = std::move(view);
    cells.backColor = kPaper;
    Show("<sh>Mw", 1, 20 * a, 2 * h);
    const std::unique_ptr<AScrollText> shadowed = std::move(view);
    Show("Mw", 1, 20 * a, 2 * h);
    const std::unique_ptr<AScrollText> word = std::move(view);

    int shadowPixels = 0;
    for (int y = 1; y < 2 * h; ++y) {
        for (int x = 1; x < 20 * a; ++x) {
            const int glyph = word->canvas->PixelAt(x, y);
            const int drawn = shadowed->canvas->PixelAt(x, y);
            if (glyph != kPaper) {
                EXPECT_EQ(drawn, glyph) << x << "," << y;
            } else if (word->canvas->PixelAt(x - 1, y - 1) != kPaper) {
                EXPECT_NE(drawn, kPaper) << x << "," << y;
                ++shadowPixels;
            } else {
                EXPECT_EQ(drawn, kPaper) << x << "," << y;
            }
        }
    }
    EXPECT_GT(shadowPixels, 0);
    EXPECT_FALSE(plain->lines.empty());
}

class RichTextRenderLines : public RichTextRender {
protected:
    // Six lines, line i holding one word i + 1 blanks wide.
    void ShowLines(int position, bool pixelMode) {
        Show("a<br>bb<br>ccc<br>dddd<br>eeeee<br>ffffff", 3, 20 * a, 5 * h, position, pixelMode);
    }

    // Which line each canvas row shows, told by its box's width; -1 blank.
    std::vector<int> ObservedRows() const {
        std::vector<int> rows;
        for (int y = 0; y < 5 * h; ++y) {
            const std::vector<Span> runs = RowRuns(y);
            rows.push_back(runs.empty() ? -1 : runs.front().end / a - 1);
        }
        return rows;
    }

    // The rows when line `start` begins at `top`.
    std::vector<int> ExpectedRows(int start, int top) const {
        std::vector<int> rows(5 * h, -1);
        for (int line = start, y = top - kRise; line < 6; ++line, y += h + 2) {
            for (int r = std::max(y, 0); r < std::min(y + h, 5 * h); ++r) {
                rows[r] = line;
            }
        }
        return rows;
    }
};

TEST_F(RichTextRenderLines, LineModeStartsAtTheGivenLine) {
    ShowLines(0, false);
    EXPECT_EQ(ObservedRows(), ExpectedRows(0, 0));
    EXPECT_FALSE(view->drawnRecord.wasVisible);
    ShowLines(4, false);
    EXPECT_EQ(ObservedRows(), ExpectedRows(4, 0));
    // From the number of lines on nothing is drawn and the sprite is not
    // marked for redrawing.
    ShowLines(6, false);
    EXPECT_TRUE(Blank());
    EXPECT_TRUE(view->drawnRecord.wasVisible);
}

TEST_F(RichTextRenderLines, PixelModeStartsPartWayIntoALine) {
    const int pitch = h + 2;
    struct PixelCase {
        int position;
        int start;
        int top;
    };
    const PixelCase cases[] = {
        {0, 0, 0},          {-7, 0, 0},         {h / 2, 0, -(h / 2)},
        {pitch, 0, -pitch}, {pitch + 8, 1, -8}, {3 * pitch + 1, 3, -1},
    };
    for (const PixelCase& c : cases) {
        ShowLines(c.position, true);
        EXPECT_EQ(ObservedRows(), ExpectedRows(c.start, c.top)) << "position " << c.position;
    }
    // Beyond the end the last line lies above the canvas.
    ShowLines(6 * pitch + 50, true);
    EXPECT_TRUE(Blank());
    EXPECT_FALSE(view->drawnRecord.wasVisible);
}

TEST_F(RichTextRenderLines, FittingLinesAndTextHeight) {
    ShowLines(0, false);
    ASSERT_EQ(view->lines.size(), 6u);
    EXPECT_EQ(view->CountFittingLines(0), 4);
    EXPECT_EQ(view->CountFittingLines(4), 1);
    EXPECT_EQ(view->CountFittingLines(5), 0);
    EXPECT_EQ(view->CountFittingLines(6), 0);
    EXPECT_EQ(view->GetTextHeight(), 6 * (h + 2));
    view->DeleteLines();
    EXPECT_EQ(view->GetTextHeight(), 0);
}

TEST_F(RichTextRender, TextAfterALineOfTagsOnlyIsStillDrawn) {
    Show("aaaa bbbb cccc dddd</b><br>more", 1, 20 * a, 4 * h);
    EXPECT_EQ(RowRuns(h + 2 + h / 2), (std::vector<Span>{{0, 4 * a}}));
}

TEST_F(RichTextRender, APictureRemovedFromTheViewKeepsItsPlaceButIsNotDrawn) {
    AddPicture("p", 3 * a, h);
    Show("x <pic_up_p> y", 1, 20 * a, 2 * h);
    const std::vector<Span> before = RowRuns(h / 2);
    ASSERT_EQ(before.size(), 3u);
    view->ClearPictures();
    view->Render(0, false);
    EXPECT_EQ(RowRuns(h / 2), (std::vector<Span>{before[0], before[2]}));
}

} // namespace
