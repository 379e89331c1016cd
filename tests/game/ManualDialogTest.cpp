// The help over the running game, driven through the main window: the
// shipped document, where it starts, the keys, the arrow buttons, the thumb
// and the track, and a help file that cannot be read.

#include "framework/controls/OClipButton.h"
#include "framework/richtext/AFileView.h"
#include "framework/richtext/AScrollText.h"
#include "game/AManualWnd.h"
#include "game/BattleField.h"
#include "game/GameGlobals.h"
#include "game/OMainWindow.h"
#include "platform/Keys.h"
#include "store/EncryptedTextFile.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace gametest {
namespace {

namespace vk = platform::vk;

// Opens the help from the game screen and steers it with keys, buttons and drags sent to the main
// window, reading the result from the scroll position and the place of the thumb. Positions are
// pixels from the top of the text, from 0 to Range(), and the expected values are built from the
// step of an arrow button and from Page(). The fixture's tests share one open dialog per test,
// while the last test starts a separate application for each way of spoiling the help file.
constexpr int kStep = 15;

// Rebuilds each line of the scroll text as one string with single blanks between its words, so it
// can be compared with plain text. A line without words gives an empty string and still counts.
std::vector<std::string> Paragraphs(const AFileView& view) {
    std::vector<std::string> paragraphs;
    for (const AScrollString& line : view.view->lines) {
        std::string words;
        for (const AScrollWord& word : line.words)
            words += (words.empty() ? "" : " ") + word.text;
        paragraphs.push_back(words);
    }
    return paragraphs;
}

void OpenHelp(AppHarness& app) {
    app.ClickOn(app.game(), *app.game().helpButton);
    ASSERT_EQ(app.current(), g_manualWnd);
}

class HelpDialog : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(app.StartGame());
        app.Tick();
        OpenHelp(app);
        // The tests page down twice and expect exactly 2 * Page(), so the text must be long enough
        // that the end of the document never cuts a move short.
        ASSERT_GT(Range(), 4 * Page());
    }

    AManualWnd& dialog() const { return *g_manualWnd; }
    AFileView& view() const { return *dialog().textView; }
    int Position() const { return view().position; }
    int Page() const { return view().view->height; }
    // The largest scroll position: text 1000 pixels high in a view of 200 can move by 800, which
    // puts its last line at the bottom edge.
    int Range() const { return view().view->GetTextHeight() - view().view->height; }
    // The y just below the up button, in the dialog's coordinates. The thumb rests here when the
    // position is 0.
    int TrackTop() const { return static_cast<int>(view().upButton->y) + view().upButton->height; }

    // Window coordinates of the middle of a part of the dialog.
    std::pair<int, int> Middle(const OClip& part) const {
        // Parts are placed relative to the dialog but the mouse works in window coordinates, so
        // the dialog's corner is added.
        return {dialog().x + static_cast<int>(part.x) + part.width / 2,
                dialog().y + static_cast<int>(part.y) + part.height / 2};
    }

    void Ticks(int count) {
        for (int i = 0; i < count; ++i)
            app.Tick();
    }

    AppHarness app;
};

TEST_F(HelpDialog, TheShippedDocumentOpensAtItsTopAtEveryShowing) {
    // An unreadable file would show this text as its only paragraph.
    EXPECT_NE(Paragraphs(view()).front(), "Invalid file");
    EXPECT_EQ(Position(), 0);
    EXPECT_EQ(view().thumb->y, TrackTop());

    // Moves away from the top first, so that the second showing has a position to reset.
    app.Key(vk::Next);
    EXPECT_EQ(Position(), Page());
    EXPECT_GT(view().thumb->y, TrackTop());
    app.Key(vk::Return);
    EXPECT_EQ(app.current(), g_battleField);

    OpenHelp(app);
    EXPECT_EQ(Position(), 0);
    EXPECT_EQ(view().thumb->y, TrackTop());
}

TEST_F(HelpDialog, PageKeysPageAndTheArrowKeysAndEscLeaveTheDocumentWhereItIs) {
    app.Key(vk::Next);
    app.Key(vk::Next);
    // Standing one page down after the next key leaves room both ways, so a scroll up or down by
    // any of the keys below would show.
    ASSERT_EQ(Position(), 2 * Page());
    app.Key(vk::Prior);
    ASSERT_EQ(Position(), Page());

    for (int key : {vk::Up, vk::Down, vk::Left, vk::Right, vk::Escape, vk::Space}) {
        SCOPED_TRACE(key);
        // Held over several frames, then released.
        app.window().OnKeyDown(key, 0);
        Ticks(3);
        app.window().OnKeyUp(key, 0);
        Ticks(2);
        EXPECT_EQ(Position(), Page());
        EXPECT_EQ(app.current(), g_manualWnd);
    }

    app.Key(vk::Return);
    EXPECT_EQ(app.current(), g_battleField);
}

TEST_F(HelpDialog, HoldingAnArrowButtonScrollsFifteenPixelsAFrame) {
    const auto [downX, downY] = Middle(*view().downButton);
    app.LeftDown(downX, downY);
    Ticks(4);
    // One step for each tick while held: 4 * 15 = 60. The release makes it 75, and the ticks after
    // that add nothing.
    EXPECT_EQ(Position(), 4 * kStep);
    // The release completes a click, which always scrolls one step more.
    app.LeftUp(downX, downY);
    EXPECT_EQ(Position(), 5 * kStep);
    Ticks(3);
    EXPECT_EQ(Position(), 5 * kStep);

    const auto [upX, upY] = Middle(*view().upButton);
    app.LeftDown(upX, upY);
    Ticks(2);
    // Two held ticks take 75 back to 45, and the release leaves 30.
    EXPECT_EQ(Position(), 3 * kStep);
    app.LeftUp(upX, upY);
    Ticks(3);
    EXPECT_EQ(Position(), 2 * kStep);
}

TEST_F(HelpDialog, AShortClickOnAnArrowButtonScrollsExactlyOneStep) {
    const auto [downX, downY] = Middle(*view().downButton);
    app.LeftClick(downX, downY);
    // No tick falls between press and release, so only the step of the completed click counts.
    EXPECT_EQ(Position(), kStep);
    app.LeftClick(downX, downY);
    Ticks(2);
    EXPECT_EQ(Position(), 2 * kStep);
    const auto [upX, upY] = Middle(*view().upButton);
    app.LeftClick(upX, upY);
    EXPECT_EQ(Position(), kStep);
    EXPECT_EQ(app.current(), g_manualWnd);
}

TEST_F(HelpDialog, TheThumbDragsTheDocumentAndTheTrackPagesIt) {
    const OClipButton& thumb = *view().thumb;
    const auto [thumbX, thumbY] = Middle(thumb);
    app.LeftDown(thumbX, thumbY);
    // Pulls the thumb far past the end of the track; it must stop against the down button, with
    // the text at its last position.
    app.MouseMove(thumbX, thumbY + 1000);
    app.Tick();
    EXPECT_EQ(thumb.y, view().downButton->y - thumb.height);
    EXPECT_EQ(Position(), Range());
    app.LeftUp(thumbX, thumbY + 1000);
    EXPECT_EQ(Position(), Range());

    // The thumb has moved, so its middle is worked out again; the old point would no longer hit
    // it.
    const auto [bottomX, bottomY] = Middle(thumb);
    app.LeftDown(bottomX, bottomY);
    app.MouseMove(bottomX, dialog().y);
    app.Tick();
    app.LeftUp(bottomX, dialog().y);
    EXPECT_EQ(Position(), 0);
    EXPECT_EQ(thumb.y, TrackTop());

    // A press on the track below the thumb pages down, above it up.
    const int trackX = dialog().x + static_cast<int>(thumb.x) + thumb.width / 2;
    // Five pixels above the down button, which is free track while the thumb is at the top.
    const int belowThumb = dialog().y + static_cast<int>(view().downButton->y) - 5;
    app.LeftClick(trackX, belowThumb);
    EXPECT_EQ(Position(), Page());
    const int aboveThumb = dialog().y + TrackTop() + 2;
    // After one page down the thumb must have left at least this much track above it, or the click
    // would land on the thumb instead.
    ASSERT_LT(aboveThumb, dialog().y + static_cast<int>(thumb.y));
    app.LeftClick(trackX, aboveThumb);
    EXPECT_EQ(Position(), 0);
}

TEST_F(HelpDialog, ItsOkButtonClosesIt) {
    app.ClickOn(dialog(), *dialog().okButton);
    EXPECT_EQ(app.current(), g_battleField);
}

TEST(HelpDialogFile, AMissingOrDamagedHelpFileShowsInvalidFileAndTheDialogStillWorks) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, as the lambdas below capture nothing.
        void (*spoil)(const ScratchGameDir& dir);
    };
    const Case cases[] = {
        {"missing", [](const ScratchGameDir& dir) { dir.Remove("help.dat"); }},
        {"damaged",
         [](const ScratchGameDir& dir) {
             std::string bytes = dir.Read("help.dat");
             // Flipping bits with a non-zero mask always changes the byte, while the file keeps
             // its length.
             bytes[bytes.size() / 2] ^= 0x21;
             dir.Write("help.dat", bytes);
         }},
        {"another key",
         [](const ScratchGameDir&) {
             // A complete, well-formed file, which fails only because it was written with a
             // different key.
             ASSERT_TRUE(SaveEncryptedFile("help.dat", "Rules.", "Otherkey", 8));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppHarness app;
        // Has to come after the harness has made its scratch folder and before the game starts, so
        // the game never sees the intact file.
        c.spoil(app.dir());
        ASSERT_TRUE(app.StartGame());
        app.Tick();

        OpenHelp(app);
        EXPECT_EQ(Paragraphs(*g_manualWnd->textView), std::vector<std::string>{"Invalid file"});
        app.Tick();
        // Paging a document of one line must do no harm, and Return must still close the dialog.
        app.Key(vk::Next);
        app.Key(vk::Return);
        EXPECT_EQ(app.current(), g_battleField);
        // The second showing checks the other way out, the OK button.
        OpenHelp(app);
        app.ClickOn(*g_manualWnd, *g_manualWnd->okButton);
        EXPECT_EQ(app.current(), g_battleField);
    }
}

} // namespace
} // namespace gametest
