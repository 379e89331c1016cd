// The scrolling text box: its parts on the owner screen, clamped scrolling
// in both modes, the thumb's place, dragging, arrows, track paging and keys.
#include "RichTextFixture.h"
#include "framework/controls/OClipButton.h"
#include "framework/richtext/ATextBox.h"
#include "framework/screen/OEngine.h"
#include "framework/window/OWindow.h"
#include "platform/Keys.h"
#include "platform/headless/HeadlessPlatform.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace richtext;

namespace {

// Screen, box and bar geometry used throughout: the owner stands at
// (100, 50) on the window; the box at (10, 20) is 300 wide; the track is
// 200 high between 20-pixel buttons, so it runs from y 40 to the down button
// at 240, and the 30-pixel thumb travels 170 pixels.
constexpr int kOwnerX = 100;
constexpr int kOwnerY = 50;
constexpr int kBoxX = 10;
constexpr int kBoxY = 20;
constexpr int kTrackTop = 40;
constexpr int kTravel = 170;

std::unique_ptr<OClip> Template(int width, int height) {
    auto sprite = std::make_unique<OClip>();
    sprite->AddFrame(new OBitmap(width, height, nullptr));
    return sprite;
}

class TextBox : public ::testing::Test {
protected:
    void SetUp() override {
        h = Measure(style, "W").height;
        screen.x = kOwnerX;
        screen.y = kOwnerY;
    }

    // A box whose view is 200 high (margins 20 top, 20 bottom).
    std::unique_ptr<ATextBox> MakeBox(const std::string& text, bool pixelMode, bool between = true,
                                      bool withFrame = true) {
        auto box = std::make_unique<ATextBox>(
            &screen, kBoxX, kBoxY, 0, 300, up.get(), down.get(), thumb.get(), bar.get(),
            withFrame ? frame.get() : nullptr, text, &style, 3, false, 0, 20, 4, 20, 4, between);
        box->pixelMode = pixelMode;
        return box;
    }

    // n one-word lines.
    static std::string Lines(int n) {
        std::string text;
        for (int i = 0; i < n; ++i) {
            text += (i ? "<br>line" : "line") + std::to_string(i);
        }
        return text;
    }

    // Puts the cursor at (x, y) of the owner screen.
    void Cursor(int x, int y) { platform.display.setCursor({kOwnerX + x, kOwnerY + y}); }

    int ThumbY(const ATextBox& box) const { return static_cast<int>(box.thumb->y); }

    platform::HeadlessPlatform platform = platform::HeadlessPlatform::install();
    OWindow window;
    OEngine screen{&window, 0, 0, 800, 600};
    TextStyle style = PlainStyle(10);
    int h = 0;
    std::unique_ptr<OClip> up = Template(16, 20);
    std::unique_ptr<OClip> down = Template(16, 20);
    std::unique_ptr<OClip> thumb = Template(12, 30);
    std::unique_ptr<OClip> bar = Template(16, 200);
    std::unique_ptr<OClip> frame = Template(300, 240);
};

TEST_F(TextBox, BuildsItsPartsAroundTheTrackAndHandsThemToTheOwner) {
    struct Layout {
        bool between;
        int barY;
        int downY;
        int height;
    };
    for (const Layout& layout : {Layout{true, 40, 240, 240}, Layout{false, 20, 200, 200}}) {
        std::unique_ptr<ATextBox> box = MakeBox("text", false, layout.between);
        EXPECT_EQ(box->bar->x, 300 + kBoxX - 16 - 1);
        EXPECT_EQ(box->bar->y, layout.barY);
        EXPECT_EQ(box->downButton->y, layout.downY);
        EXPECT_EQ(box->upButton->y, kBoxY);
        EXPECT_EQ(box->thumb->x, box->bar->x + 2);
        EXPECT_EQ(box->height, layout.height);
        EXPECT_EQ(box->view->x, kBoxX + 4);
        EXPECT_EQ(box->view->y, kBoxY + 20);
        EXPECT_EQ(box->view->width, 300 - 16 - 4 - 4);
        EXPECT_EQ(box->view->height, layout.height - 40);
        // Deepest first; equal depths keep the order they were handed over in.
        EXPECT_EQ(screen.clips, (std::vector<OClip*>{box->bar, box->frame, box->upButton,
                                                     box->downButton, box->view, box->thumb}));
        EXPECT_EQ(screen.controls.size(), 3u);
        box.reset();
        EXPECT_TRUE(screen.clips.empty());
        EXPECT_TRUE(screen.controls.empty());
    }
    std::unique_ptr<ATextBox> plain = MakeBox("text", false, true, false);
    EXPECT_EQ(plain->frame, nullptr);
    EXPECT_EQ(screen.clips.size(), 5u);
}

TEST_F(TextBox, ScrollToClampsToTheTextAndPlacesTheThumb) {
    // Pixel mode: 30 lines against a 200-pixel view.
    std::unique_ptr<ATextBox> box = MakeBox(Lines(30), true);
    const int range = 30 * (h + 2) - 200;
    ASSERT_GT(range, 0);
    struct Case {
        int request;
        int position;
    };
    for (const Case& c : {Case{-5, 0}, Case{0, 0}, Case{range / 3, range / 3}, Case{range, range},
                          Case{range + 100, range}}) {
        box->ScrollTo(c.request);
        EXPECT_EQ(box->position, c.position) << c.request;
        EXPECT_EQ(ThumbY(*box),
                  kTrackTop + static_cast<int>(kTravel * c.position / static_cast<double>(range)))
            << c.request;
        EXPECT_EQ(box->thumb->depth, -2);
    }

    // A text shorter than the view: the position is the negative range, the
    // text is drawn from the top and the thumb sits at the bottom.
    box->SetText("short", &style, 1, false, 0);
    EXPECT_EQ(box->position, (h + 2) - 200);
    EXPECT_EQ(ThumbY(*box), kTrackTop + kTravel);
    EXPECT_NE(box->view->canvas->PixelAt(2, h / 2), kPaper);
}

TEST_F(TextBox, LineModeScrollsByLinesThatFitFromTheTop) {
    std::unique_ptr<ATextBox> box = MakeBox(Lines(30), false);
    const int fit = box->view->CountFittingLines(0);
    box->ScrollTo(1000);
    EXPECT_EQ(box->position, 30 - fit);
    box->ScrollTo(3);
    EXPECT_EQ(box->position, 3);

    // Three lines that all fit still leave one line to scroll.
    box->SetText(Lines(3), &style, 1, false, 0);
    EXPECT_EQ(box->view->CountFittingLines(0), 2);
    box->ScrollTo(5);
    EXPECT_EQ(box->position, 1);

    // No lines: nothing to scroll, the thumb stays at the top.
    box->SetText("", &style, 1, false, 0);
    box->ScrollTo(5);
    EXPECT_EQ(box->position, 0);
    EXPECT_EQ(ThumbY(*box), kTrackTop);
}

TEST_F(TextBox, ArrowsAndArrowKeysScrollByAStepEveryUpdateUntilReleased) {
    std::unique_ptr<ATextBox> box = MakeBox(Lines(30), true);
    box->step = 15;
    box->OnControlDown(box->downButton);
    box->Update();
    box->Update();
    EXPECT_EQ(box->position, 30);
    box->OnControlUp(box->downButton);
    box->Update();
    EXPECT_EQ(box->position, 30);

    box->OnControlDown(box->upButton);
    box->Update();
    EXPECT_EQ(box->position, 15);
    box->Update();
    box->Update();
    EXPECT_EQ(box->position, 0);
    box->OnControlUp(nullptr);

    box->OnKeyDown(platform::vk::Down, 0);
    box->Update();
    EXPECT_EQ(box->position, 15);
    box->OnKeyUp();
    box->OnKeyDown(platform::vk::Up, platform::ModShift);
    box->Update();
    EXPECT_EQ(box->position, 0);
    box->OnKeyUp();
    box->OnKeyDown('A', 0);
    box->Update();
    EXPECT_EQ(box->position, 0);
}

TEST_F(TextBox, PageKeysPageByTheViewOrByTheLinesThatFitFromHere) {
    std::unique_ptr<ATextBox> pixels = MakeBox(Lines(30), true);
    pixels->OnKeyDown(platform::vk::Next, 0);
    EXPECT_EQ(pixels->position, 200);
    pixels->OnKeyDown(platform::vk::Prior, 0);
    EXPECT_EQ(pixels->position, 0);
    pixels.reset();

    std::unique_ptr<ATextBox> lines = MakeBox(Lines(30), false);
    lines->ScrollTo(15);
    const int page = lines->view->CountFittingLines(15);
    ASSERT_GT(page, 1);
    lines->OnKeyDown(platform::vk::Prior, 0);
    EXPECT_EQ(lines->position, 15 - page);
    lines->OnKeyDown(platform::vk::Next, 0);
    EXPECT_EQ(lines->position, 15 - page + lines->view->CountFittingLines(15 - page));
}

TEST_F(TextBox, APressOnTheTrackPagesTowardsIt) {
    std::unique_ptr<ATextBox> box = MakeBox(Lines(30), true);
    box->ScrollTo(100);
    const int thumbLeft = static_cast<int>(box->thumb->x);
    const int thumbTop = ThumbY(*box);
    struct Case {
        int x;
        int y;
        int position;
    };
    const Case cases[] = {
        {thumbLeft + 12 + 20, thumbTop + 40, 300}, // below, at the far edge
        {thumbLeft, thumbTop, -100},               // at the thumb's top
        {thumbLeft + 12 + 21, thumbTop + 40, 100}, // too far right
        {thumbLeft - 1, thumbTop + 40, 100},       // left of the thumb
        {thumbLeft, kTrackTop - 1, 100},           // over the up button
        {thumbLeft, 240, 100},                     // on the down button
    };
    for (const Case& c : cases) {
        box->ScrollTo(100);
        Cursor(c.x, c.y);
        box->OnControlDown(nullptr);
        EXPECT_EQ(box->position, std::max(c.position, 0)) << c.x << "," << c.y;
    }
}

TEST_F(TextBox, TheThumbFollowsADragInsideTheTrackAndCommitsOnRelease) {
    std::unique_ptr<ATextBox> box = MakeBox(Lines(30), true);
    const int range = box->view->GetTextHeight() - 200;
    const int column = static_cast<int>(box->thumb->x);
    box->OnControlDown(box->thumb);
    EXPECT_TRUE(box->dragging);

    Cursor(column, kTrackTop + 85);
    box->Update();
    EXPECT_EQ(ThumbY(*box), kTrackTop + 85);
    EXPECT_EQ(box->position, static_cast<int>(85.0 / kTravel * range));

    // Beyond the ends the thumb stops at the track's ends.
    Cursor(column, 1000);
    box->Update();
    EXPECT_EQ(ThumbY(*box), kTrackTop + kTravel);
    EXPECT_EQ(box->position, range);
    Cursor(column, -50);
    box->Update();
    EXPECT_EQ(ThumbY(*box), kTrackTop);
    EXPECT_EQ(box->position, 0);

    // Far to the side of the bar the thumb stays where it is.
    Cursor(column - 300, kTrackTop + 100);
    box->Update();
    EXPECT_EQ(ThumbY(*box), kTrackTop);

    Cursor(column, kTrackTop + 17);
    box->Update();
    box->OnControlUp(box->thumb);
    EXPECT_FALSE(box->dragging);
    EXPECT_EQ(box->position, static_cast<int>(17.0 / kTravel * range));
    // Without a drag the thumb follows the position.
    box->ScrollTo(range);
    box->Update();
    EXPECT_EQ(ThumbY(*box), kTrackTop + kTravel);
}

} // namespace
